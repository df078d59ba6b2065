/*
 * Builds the tables dialog in code: six tab pages, each with a CellTableView, an optional sort
 * combo and a print button. The distributions page also holds an eight-slot parameter editor with
 * an Apply button. Tables and combos are kept by object name and print buttons by id, so the
 * accessors and the lambdas find them later. All data lives in the TablesView member view_.
 * Sorting reorders its tables, which are then shown again. The editor state is a TablesDistEditor
 * that view_ computes and ShowDistEditor copies into the widgets. Apply writes through view_ into
 * the document, and filling_ mutes row-change signals while the distribution table is refilled.
 */
#include "dialogs/TablesBox.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "dialogs/ButtonRow.h"
#include "dialogs/CellTableView.h"
#include "dialogs/DialogContext.h"
#include "dialogs/ErrorList.h"
#include "dialogs/FormSupport.h"
#include "dialogs/PrintSections.h"
#include "dialogs/ValueBox.h"
#include "dialogs/WaitCursor.h"
#include "model/Alerts.h"

namespace kelvor {

// ctx_ and printing_ are stored as references, so both must outlive the box.
TablesBoxObj::TablesBoxObj(const DialogContext& ctx, Document& doc,
                           const PrintTableContext& printing, const TextTable* finalResults,
                           int numPools, QWidget* parent)
    : QDialog(parent), ctx_(ctx), printing_(printing), view_(doc, finalResults, numPools)
{
    setObjectName("ViewTablesBox");
    setWindowTitle(tr("Tables"));
    resize(900, 480);
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    layout->addWidget(tabs_);

    // Adds a tab page; pages are added in a fixed order, which the tab indices below rely on.
    auto page = [this](const char* name, int id, const QString& caption) {
        auto* w = new QWidget(tabs_);
        w->setObjectName(name);
        w->setProperty("id", id);
        tabs_->addTab(w, caption);
        return w;
    };
    // Registers each table under its object name; the code later indexes tables_[name], where a
    // misspelt name would insert and return a null pointer.
    auto table = [this](QWidget* owner, const char* name, int id) {
        auto* t = new CellTableView(owner);
        t->setObjectName(name);
        t->setProperty("id", id);
        t->setSelectionBehavior(QAbstractItemView::SelectRows);
        t->setSelectionMode(QAbstractItemView::SingleSelection);
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        tables_[name] = t;
        return t;
    };
    // The id both names the button and picks the section Print sends to the printer.
    auto printButton = [this](QWidget* owner, int id) {
        auto* b = new QPushButton(tr("&Print"), owner);
        b->setObjectName("PrintButton_" + QString::number(id));
        b->setProperty("id", id);
        printButtons_[id] = b;
        connect(b, &QPushButton::clicked, this, [this, id] { Print(id); });
        return b;
    };
    // Without a combo name the label is hidden and only the print button shows; otherwise the
    // chosen item's text goes to the sort callback.
    auto sortRow = [this, printButton](QWidget* owner, QVBoxLayout* l, const char* comboName,
                                       int comboId, const QStringList& keys, int printId,
                                       std::function<void(const std::string&)> sort) {
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(tr("&Sort by:"), owner);
        row->addWidget(label);
        if (comboName) {
            auto* combo = new QComboBox(owner);
            combo->setObjectName(comboName);
            combo->setProperty("id", comboId);
            combo->addItems(keys);
            label->setBuddy(combo);
            combos_[comboName] = combo;
            // textActivated fires on every user choice, including the item already shown, so the
            // same sort can be run again.
            connect(combo, &QComboBox::textActivated, this, [sort](const QString& text) {
                sort(text.toStdString());
            });
            row->addWidget(combo);
        } else {
            label->hide();
        }
        row->addStretch();
        row->addWidget(printButton(owner, printId));
        l->addLayout(row);
    };

    // General.
    QWidget* gen = page("GenTab", 100, tr("&General"));
    auto* gl = new QVBoxLayout(gen);
    gl->addWidget(table(gen, "GenTable", 101));
    sortRow(gen, gl, "GenSortCombo", 102, {"Block Name", "Phasing", "Resource Name", "Dependency"},
            972, [this](const std::string& t) {
                // An unknown text gives key 0: the rows keep their order and the table is only
                // shown again.
                if (int k = TablesView::GeneralKey(t))
                    view_.SortGeneralRows(k);
                // Shown after sorting because the table control reads view_'s table, which the
                // sort has rewritten.
                tables_["GenTable"]->Show(view_.GenTable);
            });

    // Distributions.
    QWidget* dist = page("DistroTab", 200, tr("&Distributions"));
    auto* dl = new QVBoxLayout(dist);
    CellTableView* distTable = table(dist, "DistroTable", 201);
    dl->addWidget(distTable);
    auto* editor = new QGridLayout;
    failures_ = new QLabel(dist);
    failures_->setObjectName("failures");
    repairs_ = new QLabel(dist);
    repairs_->setObjectName("repairs");
    editor->addWidget(failures_, 0, 0, 1, 2);
    editor->addWidget(repairs_, 0, 2, 1, 2);
    // Eight label and value pairs: slots 0 to 3 hold failure parameters in columns 0 and 1, slots
    // 4 to 7 repair parameters in columns 2 and 3, below the header row; for example, i = 5 goes
    // to row 2, columns 2 and 3.
    for (int i = 0; i < 8; ++i) {
        auto* label = new QLabel(dist);
        label->setObjectName(QString("label_%1").arg(202 + i));
        label->setProperty("id", 202 + i);
        auto* value = new QLineEdit(dist);
        value->setObjectName(QString("values_%1").arg(210 + i));
        value->setProperty("id", 210 + i);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMaximumWidth(160);
        // Disabled until a row is picked; ShowDistEditor then enables each box as the editor state
        // says.
        value->setEnabled(false);
        label->setBuddy(value);
        labels_[static_cast<std::size_t>(i)] = label;
        values_[static_cast<std::size_t>(i)] = value;
        const int col = i < 4 ? 0 : 2;
        editor->addWidget(label, 1 + i % 4, col);
        editor->addWidget(value, 1 + i % 4, col + 1);
    }
    editor->setColumnMinimumWidth(2, 120);
    editor->setColumnStretch(4, 1);
    dl->addLayout(editor);
    apply_ = new QPushButton(tr("&Apply"), dist);
    apply_->setObjectName("ApplyButton");
    apply_->setProperty("id", 218);
    apply_->setEnabled(false);
    connect(apply_, &QPushButton::clicked, this, &TablesBoxObj::Apply);
    auto* applyRow = new QHBoxLayout;
    applyRow->addWidget(apply_);
    applyRow->addStretch();
    applyRow->addWidget(printButton(dist, 973));
    dl->addLayout(applyRow);
    // The editor follows the table's current row, however it moves (mouse,
    // keys, drag); a click on the current row offers its values again.
    connect(distTable, &CellTableView::currentRowChanged, this, [this](int row) {
        // The 0-based view row becomes the 1-based row TablesView uses; filling_ keeps a refill
        // from resetting the editor.
        if (!filling_)
            SelectDistRow(row + 1);
    });
    // A click on the already current row emits no currentRowChanged, so it is caught here.
    connect(distTable, &CellTableView::cellClicked, this,
            [this](int row, int) { SelectDistRow(row + 1); });

    // Replacement strategy.
    QWidget* rep = page("ReplaceTab", 300, tr("&Replacement"));
    auto* rl = new QVBoxLayout(rep);
    rl->addWidget(table(rep, "RepTable", 301));
    sortRow(rep, rl, "RepSortCombo", 302, {"Block Name", "Type", "Pool Name"}, 974,
            [this](const std::string& t) {
                if (int k = TablesView::ReplacementKey(t))
                    view_.SortReplacementRows(k);
                tables_["RepTable"]->Show(view_.RepTable);
            });

    // Events.
    QWidget* ev = page("EventsTab", 400, tr("&Events"));
    auto* el = new QVBoxLayout(ev);
    el->addWidget(table(ev, "EventsTable", 401));
    sortRow(ev, el, "EvSortCombo", 402, {"Event Name", "Probability of Success"}, 975,
            [this](const std::string& t) {
                if (int k = TablesView::EventKey(t))
                    view_.SortEventRows(k);
                tables_["EventsTable"]->Show(view_.EventsTable);
            });

    // Results.
    QWidget* res = page("ResultsTab", 500, tr("Res&ults"));
    auto* resl = new QVBoxLayout(res);
    resultsLabel_ = new QLabel(res);
    resultsLabel_->setObjectName("ResultsLabel");
    mrLabel_ = new QLabel(res);
    mrLabel_->setObjectName("MRLabel");
    sparesLabel_ = new QLabel(res);
    sparesLabel_->setObjectName("SparesLabel");
    resl->addWidget(resultsLabel_);
    resl->addWidget(table(res, "ResultsTable", 502));
    resl->addWidget(mrLabel_);
    resl->addWidget(sparesLabel_);
    resl->addWidget(table(res, "SparesTable", 505));
    // The results page has no combo, so the empty callback is never called.
    sortRow(res, resl, nullptr, 0, {}, 976, {});

    // Costs.
    QWidget* cost = page("CostsTab", 600, tr("&Costs"));
    auto* cl = new QVBoxLayout(cost);
    cl->addWidget(table(cost, "CostTable", 601));
    sortRow(cost, cl, "CostSortCombo", 602,
            {"Block Name", "Initial Cost", "Spare Cost", "Operate $/Time",
             "Repair $/Time", "Resource Cost"},
            977, [this](const std::string& t) {
                if (int k = TablesView::CostKey(t))
                    view_.SortCostRows(k);
                tables_["CostTable"]->Show(view_.CostTable);
            });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close | QDialogButtonBox::Help, this);
    layout->addWidget(buttons);
    // Return applies the distribution editor's values while Apply is offered,
    // and does nothing elsewhere; in a parameter box it applies them too.
    ButtonRow row = RowButtons(*buttons);
    row.HelpId = 970;
    row.HelpTopic = TablesViewHelpTopic;
    // Apply is the dialog's default button.
    row.Default = apply_;
    SetUpButtonRow(*this, ctx_, row);
    // The isEnabled check matters because Apply is switched off after each apply and until a row
    // is picked.
    for (QLineEdit* value : values_)
        SetEntryAction(*value, [this] {
            if (apply_->isEnabled())
                Apply();
        });

    // Setup must run first, as it computes the page flags; indices 0 to 5 follow the addTab order:
    // general, distributions, replacement, events, results, costs.
    view_.Setup();
    tabs_->setTabVisible(0, view_.BlockPagesShown);
    tabs_->setTabVisible(1, view_.BlockPagesShown);
    tabs_->setTabVisible(2, view_.BlockPagesShown);
    tabs_->setTabVisible(3, view_.EventsPageShown);
    tabs_->setTabVisible(4, view_.ResultsPageShown);
    tabs_->setTabVisible(5, view_.BlockPagesShown);
    ShowTables();
    // Pushes the default-constructed editor_ into the widgets before any row has been picked.
    ShowDistEditor(editor_);
}

TablesBoxObj::~TablesBoxObj()
{
    // The tables shown belong to view_, which goes before the widgets do: a
    // view torn down after it must not read them.
    for (auto& [name, table] : tables_)
        table->Clear();
}

// Returns nullptr for an unknown name without adding an entry.
CellTableView* TablesBoxObj::Table(const std::string& name) const
{
    auto it = tables_.find(name);
    return it == tables_.end() ? nullptr : it->second;
}

QComboBox* TablesBoxObj::Combo(const std::string& name) const
{
    auto it = combos_.find(name);
    return it == combos_.end() ? nullptr : it->second;
}

// Returns nullptr for an id that has no print button.
QPushButton* TablesBoxObj::PrintButton(int id) const
{
    auto it = printButtons_.find(id);
    return it == printButtons_.end() ? nullptr : it->second;
}

void TablesBoxObj::ShowTables()
{
    tables_["GenTable"]->Show(view_.GenTable);
    ShowDistTable();
    tables_["RepTable"]->Show(view_.RepTable);
    tables_["EventsTable"]->Show(view_.EventsTable);
    tables_["CostTable"]->Show(view_.CostTable);
    // The results widgets are only filled when a results table was given; the wait cursor lasts
    // for this block.
    if (view_.ResultsPageShown) {
        const WaitCursor wait(parentWidget());
        tables_["ResultsTable"]->Show(view_.Results.Results);
        tables_["SparesTable"]->Show(view_.Results.Spares);
        resultsLabel_->setText(QString::fromStdString(view_.Results.ResultsLabel));
        mrLabel_->setText(QString::fromStdString(view_.Results.MRLabel));
        sparesLabel_->setText(QString::fromStdString(view_.Results.SparesLabel));
    }
}

void TablesBoxObj::ShowDistTable()
{
    // Refilling keeps the current row where it was, without moving the editor.
    CellTableView* t = tables_["DistroTable"];
    // Remembered 0-based, or -1 when no row is current.
    const int row = t->currentRow();
    filling_ = true;
    t->Show(view_.DistroTable);
    // Restored only while the row still exists after the refill.
    if (row >= 0 && row < t->rowCount())
        t->setCurrentCell(row, 0);
    filling_ = false;
}

// The copy kept in editor_ is where the next SelectDistRow starts, so labels and headers that it
// does not overwrite carry over.
void TablesBoxObj::ShowDistEditor(const TablesDistEditor& e)
{
    editor_ = e;
    for (std::size_t i = 0; i < 8; ++i) {
        labels_[i]->setText(QString::fromStdString(e.Labels[i]));
        SetValue(*values_[i], e.Values[i]);
        values_[i]->setEnabled(e.Enabled[i]);
    }
    failures_->setText(QString::fromStdString(e.FailureHeader));
    repairs_->setText(QString::fromStdString(e.RepairHeader));
    apply_->setEnabled(e.ApplyEnabled);
}

// row is 1-based; 0 or a row beyond the table yields the emptied editor.
void TablesBoxObj::SelectDistRow(int row)
{
    ShowDistEditor(view_.SelectDistRow(row, editor_));
}

// No current row gives -1 + 1 = 0, which the view rejects, so Apply then changes nothing.
int TablesBoxObj::CurrentDistRow() const
{
    return tables_.at("DistroTable")->currentRow() + 1;
}

void TablesBoxObj::Apply()
{
    // Apply acts on the block of the table's current row, the one the editor shows.
    std::array<double, 8> v{};
    // Boxes beyond a side's parameter count are read too, but only the first count values of each
    // side are used.
    for (std::size_t i = 0; i < 8; ++i)
        v[i] = ValueOf(*values_[i]);
    // Changed, valid values go to the block and to the view's distribution table; the messages
    // list what was refused.
    const std::vector<std::string> errors = view_.ApplyDistRow(CurrentDistRow(), v);
    ShowErrors(ctx_, errors);
    // Refills the table with the new cells, keeping the current row.
    ShowDistTable();
    // The editor keeps the typed values but turns every box and Apply off, until a row is picked
    // again.
    TablesDistEditor off = editor_;
    off.Enabled.fill(false);
    off.ApplyEnabled = false;
    for (std::size_t i = 0; i < 8; ++i)
        off.Values[i] = v[i];
    ShowDistEditor(off);
    // Focus returns to the table, so keys or a click move on to the next block.
    tables_["DistroTable"]->setFocus();
}

void TablesBoxObj::Print(int id)
{
    // An id without a print section does nothing.
    const PrintSection* section = ViewPrintSection(id);
    if (!section)
        return;
    // A single name: the section's title.
    std::vector<nameObj> names(1);
    names[0].SetName(section->ViewTitle);
    PrintTable(printing_, section->ViewTables(view_), names, "PRINTER");
}

void ShowTablesView(const DialogContext& ctx, Document& doc, const PrintTableContext& printing,
                    const TextTable* finalResults, int numPools)
{
    {
        // The box lives in its own scope so it is destroyed before the heap is trimmed.
        TablesBoxObj box(ctx, doc, printing, finalResults, numPools, ctx.Parent);
        ctx.Run(box);
    }
#if defined(__GLIBC__)
    // A large view's many small blocks of memory are free again but lie
    // between blocks still in use, where the allocator keeps them: hand them
    // back to the system now that the view is closed.
    malloc_trim(0);
#endif
}

} // namespace kelvor
