#pragma once
// The print sections dialog: which tables of the model (tables view, results,
// phasing tables) go to the printer or into text files, and whether the
// diagram is printed or shown by the viewer. The logic (which choices apply,
// the reactions to picks, the output) is apart from the widget.

#include <QDialog>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dialogs/PrintSections.h"
#include "print/PrintTable.h"
#include "print/ViewerHandOff.h"

class QAbstractButton;
class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QRadioButton;

namespace kelvor {

class Document;
class TextTable;
struct DialogContext;

// The record of the dialog: the controls by reference name.
struct PrintSectionsRecord {
    bool ToPrinter = true; // "PrintRadBox": 1001 the printer, 1002 a text file
    std::map<std::string, bool> Checked;  // check boxes by name
    std::map<std::string, bool> Enabled;  // every control by name
    double NumPages = 1.0;

    bool IsChecked(const std::string& name) const;
    bool IsEnabled(const std::string& name) const;
};

// The record as the dialog opens: the form's choices (printer, nothing
// checked, one page) with the choices that cannot apply to the model disabled.
PrintSectionsRecord LoadPrintSections(const Document& doc, bool resultsAvailable);

// The reactions to a pick of "PrintRadBox" or "RBDBox".
void PrintSectionsPicked(PrintSectionsRecord& record, const std::string& control);

// What the output needs besides the document.
struct PrintSectionsServices {
    PrintTableContext Tables;
    ViewerContext Viewer;
    const TextTable* FinalResults = nullptr; // null: no results
    int NumPools = 0;
    // Fills the phasing tables as the phase dialog does (its Setup); empty: none.
    std::function<PhasePrintTables(Document&)> PhaseTables;
};

// The output of OK: the chosen tables to PrintTable, then the diagram to the
// viewer. Returns the page count handed to the viewer (0 when the diagram was
// not printed).
int PrintSections(const PrintSectionsServices& services, Document& doc,
                  const PrintSectionsRecord& record);

// The dialog's widget over the record.
class PrintBoxObj : public QDialog {
    Q_OBJECT
public:
    // Modal over ctx.Parent; its help opens through ctx, which must outlive it.
    PrintBoxObj(const DialogContext& ctx, PrintSectionsRecord record);
    const PrintSectionsRecord& Record() const { return record_; }
    QAbstractButton* Control(const std::string& name) const;
    QDoubleSpinBox* NumPagesBox() const { return numPages_; }

private:
    void Show();
    void Read();
    PrintSectionsRecord record_;
    std::map<std::string, QAbstractButton*> controls_;
    QDoubleSpinBox* numPages_ = nullptr;
    QLabel* pageText_ = nullptr;
};

// The help topic of the print sections dialog.
inline constexpr const char* PrintSectionsHelpTopic = "971";

// Opens the dialog over ctx.Parent and, on OK, does the output. Returns the
// page count handed to the viewer (0 when none).
int ChoosePrintSections(const DialogContext& ctx, Document& doc,
                        const PrintSectionsServices& services);

} // namespace kelvor
