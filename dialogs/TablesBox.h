#pragma once
// The tables view's widget: six tab pages over the TablesView logic, the sort
// combos, the distribution editor and the print buttons. The table controls
// read the logic's tables as they draw (no widget item per cell), and the
// memory of a large view goes back to the system when it closes.

#include <QDialog>

#include <array>
#include <memory>
#include <string>

#include "dialogs/TablesView.h"
#include "print/PrintTable.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kelvor {

struct DialogContext;
class CellTableView;

// The help topic of the tables view.
inline constexpr const char* TablesViewHelpTopic = "970";

class TablesBoxObj : public QDialog {
    Q_OBJECT
public:
    TablesBoxObj(const DialogContext& ctx, Document& doc, const PrintTableContext& printing,
                 const TextTable* finalResults = nullptr, int numPools = 0,
                 QWidget* parent = nullptr);
    ~TablesBoxObj() override;

    TablesView& View() { return view_; }
    QTabWidget* Tabs() const { return tabs_; }
    CellTableView* Table(const std::string& name) const;
    QComboBox* Combo(const std::string& name) const;
    QLineEdit* ValueBox(int i) const { return values_[static_cast<std::size_t>(i - 1)]; }
    QLabel* ParamLabel(int i) const { return labels_[static_cast<std::size_t>(i - 1)]; }
    QPushButton* ApplyButton() const { return apply_; }
    QPushButton* PrintButton(int id) const;

    // Shows the logic's tables in the widgets.
    void ShowTables();
    // The distribution editor offers the values of line `row` (1-based).
    void SelectDistRow(int row);
    // The table's current line (1-based; 0 when none): the one Apply acts on.
    int CurrentDistRow() const;
    // The editor's values into the block of the current line.
    void Apply();
    void Print(int id);

private:
    void ShowDistEditor(const TablesDistEditor& e);
    void ShowDistTable();

    const DialogContext& ctx_;
    const PrintTableContext& printing_;
    TablesView view_;
    QTabWidget* tabs_ = nullptr;
    std::map<std::string, CellTableView*> tables_;
    std::map<std::string, QComboBox*> combos_;
    std::map<int, QPushButton*> printButtons_;
    std::array<QLabel*, 8> labels_{};
    std::array<QLineEdit*, 8> values_{};
    QLabel* failures_ = nullptr;
    QLabel* repairs_ = nullptr;
    QLabel* resultsLabel_ = nullptr;
    QLabel* mrLabel_ = nullptr;
    QLabel* sparesLabel_ = nullptr;
    QPushButton* apply_ = nullptr;
    TablesDistEditor editor_;
    bool filling_ = false; // the program refills the distribution table
};

// Opens the tables view modally over ctx.Parent.
void ShowTablesView(const DialogContext& ctx, Document& doc, const PrintTableContext& printing,
                    const TextTable* finalResults, int numPools);

} // namespace kelvor
