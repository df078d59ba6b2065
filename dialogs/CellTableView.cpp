#include "dialogs/CellTableView.h"

#include <QAbstractTableModel>
#include <QHeaderView>

#include "print/CellTable.h"

namespace kelvor {

// The lines 1.. and columns 1.. of a CellTable as rows and columns 0..; the
// texts are made when the view asks for them.
class CellTableModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void Show(const CellTable* table)
    {
        // The model reset makes attached views drop their indexes and sizes before the table
        // pointer changes.
        beginResetModel();
        table_ = table;
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() || !table_ ? 0 : std::max(0, table_->Lines() - 1);
    }

    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() || !table_ ? 0 : std::max(0, table_->Columns() - 1);
    }

    QString Text(int row, int column) const
    {
        // The table's Cell takes the column first: row 0, column 0 shows Cell(1, 1).
        return table_ ? QString::fromStdString(table_->Cell(column + 1, row + 1)) : QString();
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole)
            return Text(index.row(), index.column());
        // Column 0 stays at the default alignment; only later columns are right-aligned.
        if (role == Qt::TextAlignmentRole && index.column() > 0)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role == Qt::DisplayRole && orientation == Qt::Horizontal && table_)
            return QString::fromStdString(table_->Cell(section + 1, 0));
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // Cells can be selected but never edited.
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

private:
    const CellTable* table_ = nullptr;
};

CellTableView::CellTableView(QWidget* parent)
    : QTableView(parent), model_(new CellTableModel(this))
{
    setModel(model_);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now) { emit currentRowChanged(now.isValid() ? now.row() : -1); });
    connect(this, &QTableView::clicked, this,
            [this](const QModelIndex& at) { emit cellClicked(at.row(), at.column()); });
}

CellTableView::~CellTableView() = default;

void CellTableView::Show(const CellTable& table)
{
    model_->Show(&table);
    // The width is sized from the texts once per Show, which makes the model read the cells it
    // needs.
    resizeColumnsToContents();
}

void CellTableView::Clear()
{
    model_->Show(nullptr);
}

int CellTableView::rowCount() const
{
    return model_->rowCount();
}

int CellTableView::columnCount() const
{
    return model_->columnCount();
}

QString CellTableView::Text(int row, int column) const
{
    // The bounds check lets callers ask about any cell and get an empty text outside the table.
    if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    return model_->Text(row, column);
}

QString CellTableView::HeaderText(int column) const
{
    return model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

int CellTableView::currentRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void CellTableView::setCurrentCell(int row, int column)
{
    setCurrentIndex(model_->index(row, column));
}

} // namespace kelvor
