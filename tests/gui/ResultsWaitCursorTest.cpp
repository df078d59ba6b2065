// The results tables fill under the wait cursor of the window they belong to,
// and the window's own cursor comes back afterwards.

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QTableWidget>
#include <QWidget>

#include <vector>

#include "dialogs/ResultsBox.h"
#include "dialogs/ResultsTables.h"

namespace kelvor {
namespace {

TEST(ResultsWaitCursorTest, TheResultsBoxFillsUnderTheWaitCursor)
{
    QWidget window;
    ResultsBoxObj box(&window);
    std::vector<Qt::CursorShape> whileFilling;
    // The cells are written on every fill.
    QObject::connect(box.ResultsTable()->model(), &QAbstractItemModel::dataChanged, &box,
                     [&] { whileFilling.push_back(window.cursor().shape()); });
    ResultsTables tables;
    tables.Results.Resize(6, 10);
    tables.Results.SetCell("Ao", 1, 1);
    tables.Spares.Resize(7, 2);
    tables.Spares.SetCell("NOT USED", 1, 1);
    box.Fill(tables);
    ASSERT_FALSE(whileFilling.empty());
    for (Qt::CursorShape shape : whileFilling)
        EXPECT_EQ(shape, Qt::WaitCursor);
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);

    // A window that had a cursor of its own gets it back.
    window.setCursor(Qt::CrossCursor);
    box.Fill(tables);
    EXPECT_EQ(window.cursor().shape(), Qt::CrossCursor);
}

} // namespace
} // namespace kelvor
