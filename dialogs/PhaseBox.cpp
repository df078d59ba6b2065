/*
 * Hosts the phase dialog: PhaseBoxState holds the data and rules, and PhaseBoxObj forwards picks
 * to it and repaints from it. Every pick runs in one order: copy the relevant boxes into the
 * state, call the state's handler, show the errors it gathered, then let ShowState repaint the
 * define table, labels, buttons and the three phasing pages. showing_ is raised during ShowState,
 * so the table and combo signals fired by its repainting are not taken as new picks. ShowPhases
 * runs the box and, depending on the button that closed it, applies the state or calls
 * ApplyCancel.
 */
#include "dialogs/PhaseBox.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include "dialogs/ButtonRow.h"
#include "dialogs/ErrorList.h"
#include "dialogs/FormSupport.h"
#include "model/Document.h"
#include "ui_PhaseBox.h"

namespace kelvor {

namespace {

QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

// Sets a cell's text, making the item when the cell has none. Numbers stand
// right-aligned; column 0 holds names unless the whole table is numbers.
void SetCell(QTableWidget& table, int row, int column, const QString& text, bool numbers = false)
{
    QTableWidgetItem* item = table.item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        // Selectable and enabled but not editable, so values change only through the dialog's
        // buttons and boxes.
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        table.setItem(row, column, item);
    }
    // The text is set only when it differs, so unchanged cells are left alone on each repaint.
    if (item->text() != text)
        item->setText(text);
    if (column > 0 || numbers)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

PhaseBoxObj::PhaseBoxObj(const DialogContext& ctx, const Document& doc, PrintTableFn printTable)
    : HelpBoxObj(ctx.Parent), ctx_(ctx), printTable_(std::move(printTable)), state_(doc),
      ui_(std::make_unique<Ui::PhaseBox>())
{
    ui_->setupUi(this);
    ButtonRow row = RowButtons(*ui_->buttonBox);
    row.OkId = 900;
    row.CancelId = 901;
    row.HelpId = PhaseBoxHelpTopic;
    SetUpButtonRow(*this, ctx, row);
    // Return in a data-entry box does that box's work: the end time is set,
    // a stress or k value is taken as the next one to apply.
    SetEntryAction(*ui_->EndTimeBox, [this] { PickDefine(105); });
    SetEntryAction(*ui_->StressBox,
                   [this] { PickPhasing(PhasingKind::Blocks, PhaseBoxState::BlockComboId); });
    SetEntryAction(*ui_->kValBox,
                   [this] { PickPhasing(PhasingKind::Nodes, PhaseBoxState::NodeComboId); });

    QTableWidget* define = ui_->DefineTable;
    // Only the define table gets fixed columns here; the phasing tables take theirs from their
    // grid in FillTable.
    define->setColumnCount(3);
    define->setHorizontalHeaderLabels({tr("Phase"), tr("Start Time"), tr("End Time")});
    define->verticalHeader()->setVisible(false);
    for (QTableWidget* t : {ui_->BlockTable, ui_->NodeTable, ui_->EventTable})
        t->verticalHeader()->setVisible(false);

    // The define table's current row is the picked one, however it moved
    // (mouse, keys); showing the state moves it without a pick.
    auto pickRow = [this](int row) {
        if (showing_)
            return;
        // The state counts rows from 1, the table from 0.
        state_.PickDefineRow(row + 1);
        ShowState();
        FocusEndTime();
    };
    connect(define, &QTableWidget::currentCellChanged, this, pickRow);
    // Both signals are connected because a click on the cell that is already current changes no
    // current cell, yet must still pick.
    connect(define, &QTableWidget::cellClicked, this, pickRow);
    const struct {
        QPushButton* button;
        int id;
    } defineButtons[] = {{ui_->SetTimeButton, 105},
                         {ui_->ImpButton, 106},
                         {ui_->DeleteButton, 107},
                         {ui_->ClearButton, 108}};
    for (const auto& b : defineButtons)
        connect(b.button, &QPushButton::clicked, this, [this, id = b.id] { PickDefine(id); });

    // Every control of a phasing page with an id reaches the page's pick.
    const struct {
        QWidget* page;
        PhasingKind kind;
        QTableWidget* table;
        QComboBox* combo;
    } pages[] = {{ui_->BlockTab, PhasingKind::Blocks, ui_->BlockTable, ui_->BCombo},
                 {ui_->NodeTab, PhasingKind::Nodes, ui_->NodeTable, ui_->NCombo},
                 {ui_->EventTab, PhasingKind::Events, ui_->EventTable, ui_->ECombo}};
    for (const auto& p : pages) {
        const PhasingKind kind = p.kind;
        for (QPushButton* b : p.page->findChildren<QPushButton*>()) {
            // A button's id comes from its "id" property in the form; a button without one yields
            // 0.
            const int id = b->property("id").toInt();
            connect(b, &QPushButton::clicked, this, [this, kind, id] { PickPhasing(kind, id); });
        }
        const int tableId = p.table->property("id").toInt();
        connect(p.table, &QTableWidget::cellClicked, this,
                [this, kind, tableId](int, int) { PickPhasing(kind, tableId); });
        const int comboId = p.combo->property("id").toInt();
        // Any combo change, including one made by ShowState, reaches PickPhasing, which drops it
        // while showing_ is set.
        connect(p.combo, &QComboBox::currentTextChanged, this,
                [this, kind, comboId](const QString&) { PickPhasing(kind, comboId); });
    }
    ShowState();
    FocusEndTime();
}

PhaseBoxObj::~PhaseBoxObj() = default;

void PhaseBoxObj::ShowErrors()
{
    kelvor::ShowErrors(ctx_, state_.Errors.Messages());
}

void PhaseBoxObj::PickDefine(int id)
{
    // The end time box is read before every define action, not only Set Time, so the state sees
    // whatever was typed.
    state_.EndTimeBox = ValueOf(*ui_->EndTimeBox);
    switch (id) {
    case 105: state_.SetTime(); break;
    case 106: state_.Implement(); break;
    case 107: state_.DeleteSelected(); break;
    case 108: state_.Clear(); break;
    default: break;
    }
    ShowErrors();
    ShowState();
    FocusEndTime();
}

void PhaseBoxObj::FocusEndTime()
{
    // Selected, so that the next time is typed over what the box proposes.
    ui_->EndTimeBox->setFocus();
    ui_->EndTimeBox->selectAll();
}

void PhaseBoxObj::ReadChoices()
{
    // The boxes of all three pages are copied, whichever page was picked.
    state_.BlockChoice = ui_->BCombo->currentText().toStdString();
    state_.StressBox = ValueOf(*ui_->StressBox);
    state_.NodeChoice = ui_->NCombo->currentText().toStdString();
    state_.KValBox = ValueOf(*ui_->kValBox);
    state_.EventChoice = ui_->ECombo->currentText().toStdString();
}

void PhaseBoxObj::PickPhasing(PhasingKind kind, int id)
{
    if (showing_)
        return;
    ReadChoices();
    QTableWidget* table = kind == PhasingKind::Blocks  ? ui_->BlockTable
                          : kind == PhasingKind::Nodes ? ui_->NodeTable
                                                       : ui_->EventTable;
    // With no current cell, currentRow is -1, so the state gets row 0; the column stays 0-based.
    const int row = table->currentRow() + 1;
    const int column = table->currentColumn();
    bool print = false;
    switch (kind) {
    case PhasingKind::Blocks: print = state_.PickBlockPage(id, row, column); break;
    case PhasingKind::Nodes: print = state_.PickNodePage(id, row, column); break;
    case PhasingKind::Events: print = state_.PickEventPage(id, row, column); break;
    }
    ShowErrors();
    ShowState();
    // Printing happens only when the page handler returns true and a print callback was given.
    if (print && printTable_) {
        PrintedTable t{PhasingTableTitle(kind),
                       PhasingGrid(state_.Table(kind), state_.EditPhaseCount())};
        printTable_({t}, state_.TableEndTimes(), "PRINTER");
    }
}

void PhaseBoxObj::FillTable(QTableWidget& table, PhasingKind kind)
{
    const auto grid = PhasingGrid(state_.Table(kind), state_.EditPhaseCount());
    // grid[0] is the header row: it gives the column count and the titles, and the data rows are
    // the rest.
    const int columns = static_cast<int>(grid[0].size());
    const int rows = static_cast<int>(grid.size()) - 1;
    // The current cell is remembered across the resize and restored only if it still lies inside
    // the new table.
    const int currentRow = table.currentRow();
    const int currentColumn = table.currentColumn();
    table.setColumnCount(columns);
    table.setRowCount(rows);
    QStringList titles;
    for (const std::string& t : grid[0])
        titles << Q(t);
    table.setHorizontalHeaderLabels(titles);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            SetCell(table, r, c, Q(grid[static_cast<std::size_t>(r + 1)][static_cast<std::size_t>(c)]));
    if (currentRow >= 0 && currentRow < rows && currentColumn >= 0 && currentColumn < columns)
        table.setCurrentCell(currentRow, currentColumn);
    table.resizeColumnsToContents();
}

void PhaseBoxObj::ShowState()
{
    showing_ = true;
    const PhaseBoxState& s = state_;
    QTableWidget* define = ui_->DefineTable;
    const int rows = s.DefineRows();
    define->setRowCount(rows);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= 3; ++c)
            SetCell(*define, r - 1, c - 1, Q(s.DefineCell(c, r)), true);
    // Selects the state's row in the end time column; with showing_ set, the currentCellChanged
    // this fires is not a pick.
    define->setCurrentCell(s.SelectedRow - 1, 2);
    ui_->PhaseNum->setText(Q(s.PhaseNum));
    ui_->StartTime->setText(Q(s.StartTime));
    SetValue(*ui_->EndTimeBox, s.EndTimeBox);
    ui_->ImpButton->setEnabled(s.ImpEnabled);
    ui_->DeleteButton->setEnabled(s.DeleteEnabled);
    ui_->ClearButton->setEnabled(s.ClearEnabled);
    // button() gives null when the box has no OK button.
    if (QPushButton* ok = ui_->buttonBox->button(QDialogButtonBox::Ok))
        ok->setEnabled(s.OkEnabled);

    const struct {
        QWidget* page;
        PhasingKind kind;
        QTableWidget* table;
    } pages[] = {{ui_->BlockTab, PhasingKind::Blocks, ui_->BlockTable},
                 {ui_->NodeTab, PhasingKind::Nodes, ui_->NodeTable},
                 {ui_->EventTab, PhasingKind::Events, ui_->EventTable}};
    for (const auto& p : pages) {
        // A page the state does not show is hidden and not refilled, so its table keeps its old
        // contents.
        const bool shown = s.PageShown(p.kind);
        ui_->PhaseTabs->setTabVisible(ui_->PhaseTabs->indexOf(p.page), shown);
        if (shown)
            FillTable(*p.table, p.kind);
    }
    // The stress and k boxes are refreshed even while hidden, so they hold the state's values when
    // shown again.
    SetValue(*ui_->StressBox, s.StressBox);
    ui_->StressBox->setVisible(s.StressBoxShown);
    ui_->StressLabel->setVisible(s.StressBoxShown);
    SetValue(*ui_->kValBox, s.KValBox);
    ui_->kValBox->setVisible(s.KValBoxShown);
    ui_->kValLabel->setVisible(s.KValBoxShown);
    showing_ = false;
}

bool ShowPhases(const DialogContext& ctx, Document& doc, const PrintTableFn& printTable)
{
    PhaseBoxObj box(ctx, doc, printTable);
    ctx.Run(box);
    // Only the button named "OKButton" applies the state; any other way out leads to ApplyCancel.
    if (box.DialogButton() == QLatin1String("OKButton")) {
        box.State().Apply(doc);
        return true;
    }
    PhaseBoxState::ApplyCancel(doc);
    return false;
}

PrintedTable PhasingTableForPrint(const Document& doc, PhasingKind kind)
{
    // Built from the document as it stands, so the grid reflects no open dialog's edits.
    const PhaseBoxState state(doc);
    return {PhasingTableTitle(kind), PhasingGrid(state.Table(kind), state.EditPhaseCount())};
}

} // namespace kelvor
