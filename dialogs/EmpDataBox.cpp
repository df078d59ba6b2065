/*
 * Edits a list of empirical data points in a dialog. The table_ object holds the points, the
 * picked row and the entry value. Each action (pick, enter, delete, load from a file) calls
 * table_, redraws through ShowTable, then returns the focus to the entry box through AfterPick.
 * EditEmpiricalData runs the dialog and writes the points and the distribution code back only when
 * OK leaves at least one point.
 */
#include "dialogs/EmpDataBox.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

#include "dialogs/AlertBox.h"
#include "dialogs/ButtonRow.h"
#include "dialogs/ValueBox.h"
#include "model/Distributions.h"
#include "ui_EmpDataBox.h"

namespace kelvor {

namespace {

constexpr int HelpId = 952;

} // namespace

DataBoxObj::DataBoxObj(const DialogContext& ctx, Document& doc, const std::vector<double>& points,
                       bool isEmpirical, std::function<std::string()> chooseFile, QWidget* parent)
    : QDialog(parent), ctx_(ctx), doc_(doc), table_(points, isEmpirical),
      chooseFile_(std::move(chooseFile)), ui_(new Ui::EmpDataBox)
{
    ui_->setupUi(this);
    // Return enters the point: in the entry box as its own action, anywhere
    // else through the enter button, the default. It never closes the dialog.
    ButtonRow row = RowButtons(*ui_->ButtonBox);
    row.HelpId = HelpId;
    // The enter button becomes the default, so Return outside the entry box enters a point instead
    // of closing the dialog.
    row.Default = ui_->EnterButton;
    SetUpButtonRow(*this, ctx_, row);
    // After help opens, the focus goes back to the entry box.
    connect(row.Help, &QPushButton::clicked, this, [this] { AfterPick(); });
    SetEntryAction(*ui_->DataEntryBox, [this] { EnterValue(); });

    QTableWidget* t = ui_->DataTable;
    t->setColumnCount(2);
    // The widget always has MaxEmpiricalPoints rows. The table object counts rows from 1, so
    // widget row r is row r+1 there.
    t->setRowCount(MaxEmpiricalPoints);
    t->setHorizontalHeaderLabels({QStringLiteral("#"), QStringLiteral("Data Point")});
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setSelectionBehavior(QAbstractItemView::SelectItems);
    t->horizontalHeader()->setStretchLastSection(true);
    t->setMinimumWidth(260);
    for (int r = 0; r < MaxEmpiricalPoints; ++r) {
        auto* number = new QTableWidgetItem(QString::number(r + 1) + QLatin1Char('.'));
        number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setItem(r, 0, number);
        auto* cell = new QTableWidgetItem;
        cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setItem(r, 1, cell);
    }
    t->resizeColumnToContents(0);
    // The table's current row is the picked one, however it moved (mouse, keys).
    connect(t, &QTableWidget::currentCellChanged, this, [this](int row) { PickRow(row + 1); });
    connect(t, &QTableWidget::cellClicked, this, [this](int row, int) { PickRow(row + 1); });
    // A header click passes row 0 to the table.
    connect(t->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int) { PickRow(0); });
    connect(ui_->EnterButton, &QPushButton::clicked, this, &DataBoxObj::EnterValue);
    connect(ui_->DeleteButton, &QPushButton::clicked, this, &DataBoxObj::DeletePoint);
    connect(ui_->GetButton, &QPushButton::clicked, this, &DataBoxObj::GetFile);
    ShowTable();
    ui_->DataEntryBox->setFocus();
}

DataBoxObj::~DataBoxObj()
{
    delete ui_;
}

void DataBoxObj::ShowTable()
{
    // Showing the selection is not a pick.
    const QSignalBlocker quiet(ui_->DataTable);
    QTableWidget* t = ui_->DataTable;
    const std::vector<std::string>& cells = table_.Cells();
    for (int r = 0; r < MaxEmpiricalPoints; ++r) {
        const QString text = QString::fromStdString(cells[static_cast<std::size_t>(r)]);
        // Only changed cells are written, so unchanged rows are not updated again.
        if (t->item(r, 1)->text() != text)
            t->item(r, 1)->setText(text);
    }
    ui_->NumPtsText->setText(QString::number(table_.Count()));
    // A selected row of 0 gives widget row -1, which clears the current cell.
    t->setCurrentCell(table_.SelectedRow() - 1, 1);
    ui_->DeleteButton->setEnabled(table_.DeleteEnabled());
    ui_->GetButton->setEnabled(table_.GetEnabled());
    SetValue(*ui_->DataEntryBox, table_.Entry);
}

void DataBoxObj::AfterPick()
{
    ui_->DataEntryBox->setFocus();
    ui_->DataEntryBox->selectAll();
}

void DataBoxObj::PickRow(int row)
{
    table_.PickRow(row);
    ShowTable();
    AfterPick();
}

void DataBoxObj::EnterValue()
{
    // On error the alert is shown and the table is not redrawn; the focus still returns to the
    // entry box.
    const std::string error = table_.Enter(ValueOf(*ui_->DataEntryBox));
    if (!error.empty())
        ctx_.Alert({error}, false, false, true);
    else
        ShowTable();
    AfterPick();
}

void DataBoxObj::DeletePoint()
{
    table_.Delete();
    ShowTable();
    AfterPick();
}

// Returns -1 for Cancel, otherwise the alert's answer. Other alert services cannot report Cancel.
int DataBoxObj::AskAppend(const std::vector<std::string>& lines)
{
    // The question offers Cancel as well; only the program's alert box can say
    // that Cancel was the answer.
    if (auto* box = dynamic_cast<AlertBox*>(ctx_.Alerts)) {
        box->AlertWithCancel = true;
        const int answer = box->ShowAlert(lines, false, true, false);
        // The flag is cleared right after, so later alerts of the same box offer no Cancel.
        box->AlertWithCancel = false;
        return box->AlertCancelled ? -1 : answer;
    }
    return ctx_.Alert(lines, false, true, false);
}

void DataBoxObj::GetFile()
{
    EmpiricalFileServices services;
    services.AskAppend = [this](const std::vector<std::string>& lines) { return AskAppend(lines); };
    services.ChooseFile = [this] { return chooseFile_ ? chooseFile_() : std::string(); };
    services.Alert = [this](const std::string& message, bool isError) {
        ctx_.Alert({message}, false, false, isError);
    };
    // Get stays disabled while the file loads; ShowTable then sets it again from GetEnabled.
    ui_->GetButton->setEnabled(false);
    LoadEmpiricalFile(table_, doc_, services);
    ShowTable();
    AfterPick();
}

EmpiricalEditResult EditEmpiricalData(const DialogContext& ctx, Document& doc,
                                      std::vector<double>& points, int& currentDist,
                                      const std::function<std::string()>& chooseFile,
                                      QWidget* parent)
{
    // The table opens in empirical mode only when the current distribution already is empirical.
    DataBoxObj box(ctx, doc, points, currentDist == EmpiricalDistCode, chooseFile,
                   parent ? parent : ctx.Parent);
    const bool ok = ctx.Run(box) == QDialog::Accepted;
    EmpiricalEditResult result;
    // The count is returned whether or not the dialog was accepted.
    result.PointCount = box.Table().Count();
    if (ok && result.PointCount > 0) {
        points = box.Table().Points();
        currentDist = EmpiricalDistCode;
        return result;
    }
    // Example: Cancel on a block whose distribution is not empirical gives PointCount 0. OK with
    // no points also ends here, Cancelled, and the caller's points and code stay untouched.
    if (!ok && currentDist != EmpiricalDistCode)
        result.PointCount = 0;
    result.Cancelled = true;
    return result;
}

} // namespace kelvor
