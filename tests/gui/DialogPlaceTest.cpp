// A dialog run again through its context comes back where its frame was; one
// that a run did not show is still centred by Qt at its first showing.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include "dialogs/DialogContext.h"
#include "tests/support/QtGeometryPrinters.h"

namespace kelvor {
namespace {

class DialogPlaceTest : public ::testing::Test {
protected:
    DialogPlaceTest()
    {
        owner.setGeometry(100, 100, 600, 400);
        owner.show();
        ctx.Parent = &owner;
    }

    QWidget owner;
    DialogContext ctx;
};

// Shown, moved and resized by the user, hidden; each later run shows the frame
// where it was and as large as it was.
TEST_F(DialogPlaceTest, ARunAgainShowsTheFrameWhereItWas)
{
    QDialog box(&owner);
    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(new QLineEdit);
    std::vector<QRect> shownAt;
    ctx.Exec = [&](QDialog& d) {
        d.show();
        QCoreApplication::processEvents();
        if (shownAt.empty()) { // the user's move and resize, through the window system
            d.windowHandle()->setFramePosition(QPoint(40, 30));
            d.windowHandle()->resize(310, 170);
        }
        QCoreApplication::processEvents();
        shownAt.push_back(d.frameGeometry());
        d.hide();
        return int(QDialog::Accepted);
    };
    for (int run = 0; run < 3; ++run)
        ctx.Run(box);
    const QRect first = shownAt.front();
    EXPECT_EQ(first.topLeft(), QPoint(40, 30));
    EXPECT_EQ(box.size(), QSize(310, 170));
    EXPECT_EQ(shownAt, (std::vector<QRect>{first, first, first}));
}

// A run that answered without showing the dialog leaves it to Qt, which
// centres it over its parent when it is first shown.
TEST_F(DialogPlaceTest, ADialogNotShownIsNotPinned)
{
    QDialog box(&owner);
    box.resize(200, 120);
    ctx.Exec = [](QDialog&) { return int(QDialog::Rejected); };
    ctx.Run(box);
    EXPECT_FALSE(box.testAttribute(Qt::WA_Moved));
    box.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(box.geometry().center(), owner.geometry().center());
}

} // namespace
} // namespace kelvor
