#pragma once
// A table control that shows a CellTable as it is, without a widget item per
// cell: the texts are read from the table when they are drawn. A view of a
// hundred thousand lines opens in a fraction of the time and memory of an
// item table, and leaves nothing behind when it goes. Line 0 gives the
// column titles, column 0 is left out, numbers (columns after the first) are
// right-aligned, as ShowCellTable shows a table.

#include <QTableView>

namespace kelvor {

class CellTable;
class CellTableModel;

class CellTableView : public QTableView {
    Q_OBJECT
public:
    explicit CellTableView(QWidget* parent = nullptr);
    ~CellTableView() override;

    // Shows `table`, which must outlive the view or the next Show or Clear;
    // the columns take the width of their contents.
    void Show(const CellTable& table);
    // Shows nothing: the view holds on to no table any more.
    void Clear();

    int rowCount() const;
    int columnCount() const;
    // The text shown in row r, column c (0-based, as the control counts);
    // empty outside the table.
    QString Text(int row, int column) const;
    QString HeaderText(int column) const;
    // The current row (0-based), -1 when none.
    int currentRow() const;
    void setCurrentCell(int row, int column);

signals:
    // The current row changed (0-based; -1 when none).
    void currentRowChanged(int row);
    // A cell was clicked (0-based).
    void cellClicked(int row, int column);

private:
    CellTableModel* model_;
};

} // namespace kelvor
