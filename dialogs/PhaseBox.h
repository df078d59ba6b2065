#pragma once
// The phase dialog "PhaseBox": the define page with the list of phases and the
// three phasing tables. The widget shows a PhaseBoxState and hands it the user's
// picks; OK applies the state to the document through one edit.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/DialogContext.h"
#include "dialogs/HelpBox.h"
#include "dialogs/PhaseBoxLogic.h"

class QTableWidget;

namespace Ui {
class PhaseBox;
}

namespace kelvor {

class Document;

// A table handed to printing: its name and its text, line 0 the column titles
// and column 0 the row titles.
struct PrintedTable {
    std::string Name;
    std::vector<std::vector<std::string>> Lines;
};

// Prints tables or saves them as text; destination "PRINTER" prints. The
// phase columns are titled with the time ranges of `phaseEndTimes` (one end per
// phase): the phases the tables were filled for, which need not be the
// document's yet. The phase dialog's print buttons call it with one table each.
using PrintTableFn =
    std::function<void(const std::vector<PrintedTable>& tables,
                       const std::vector<double>& phaseEndTimes, const std::string& destination)>;

// The help topic of the phase dialog's help button.
inline constexpr int PhaseBoxHelpTopic = 960;

class PhaseBoxObj : public HelpBoxObj {
    Q_OBJECT
public:
    PhaseBoxObj(const DialogContext& ctx, const Document& doc, PrintTableFn printTable = {});
    ~PhaseBoxObj() override;

    PhaseBoxState& State() { return state_; }
    Ui::PhaseBox& Form() { return *ui_; }

    // Shows the state in every control.
    void ShowState();

private:
    void PickDefine(int id);
    void FocusEndTime();
    void PickPhasing(PhasingKind kind, int id);
    void ReadChoices();
    void ShowErrors();
    void FillTable(QTableWidget& table, PhasingKind kind);

    DialogContext ctx_;
    PrintTableFn printTable_;
    PhaseBoxState state_;
    std::unique_ptr<Ui::PhaseBox> ui_;
    bool showing_ = false;
};

// The Phases command's dialog: runs it modally over ctx.Parent; OK writes the
// phases and every phased element's values into the document (one edit), Cancel
// only gives phased elements without values their defaults. Returns true for OK.
bool ShowPhases(const DialogContext& ctx, Document& doc, const PrintTableFn& printTable = {});

// A phasing table as the dialog would show it for the document, built without a
// dialog (for the print sections dialog).
PrintedTable PhasingTableForPrint(const Document& doc, PhasingKind kind);

} // namespace kelvor
