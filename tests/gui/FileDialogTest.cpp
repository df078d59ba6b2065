// The real file dialog the file commands run (Qt's own, not the desktop's),
// shown offscreen in a folder of diagram, output and text files: what each of
// its filters lists, and that its columns are not cut.

#include <QAbstractItemModel>
#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "platform/qt/DialogFilePrompts.h"
#include "tests/support/Eventually.h"

using namespace kelvor;
using kelvor::testsupport::ExpectEventually;

namespace {

using Names = std::set<std::string>;

// The names the dialog's file list shows now.
Names Listed(const QFileDialog& dialog)
{
    const auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    Names names;
    if (!view || !view->model())
        return names;
    const QAbstractItemModel* model = view->model();
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < model->rowCount(root); ++row)
        names.insert(model->index(row, 0, root).data().toString().toStdString());
    return names;
}

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char* name : {"PUMP.RBD", "plant.rbd", "x.OUT", "x.TXT"}) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(641, 'x'));
        }
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(FileDialogTest, EachFilterListsItsFiles)
{
    struct Case {
        const char* filter;
        Names first; // under the file kind's own entry
    };
    const Case cases[] = {
        {"*.RBD", {"PUMP.RBD", "plant.rbd"}},
        {"*.OUT", {"x.OUT"}},
        {"*.TXT", {"x.TXT"}},
    };
    const Names all{"PUMP.RBD", "plant.rbd", "x.OUT", "x.TXT"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        const QString filters = FileDialogFilter(QString::fromLatin1(c.filter));
        auto dialog = MakeFileDialog(nullptr, QStringLiteral("Select File Name"), dir.path(),
                                     QString(), filters, false);
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        const QStringList entries = dialog->nameFilters();
        ASSERT_EQ(entries.size(), 2);
        EXPECT_EQ(entries[1], QStringLiteral("All files (*)"));
        dialog->show();
        EXPECT_EQ(dialog->selectedNameFilter(), entries[0]);
        ExpectEventually([&] { return Listed(*dialog); }, c.first, 10000);

        dialog->selectNameFilter(entries[1]);
        ExpectEventually([&] { return Listed(*dialog); }, all, 10000);
        dialog->reject();
        EXPECT_FALSE(dialog->isVisible());
    }
}

// The save dialog opens in the folder it is given, with the suggested name,
// large enough that the name, size and date columns are shown whole.
TEST_F(FileDialogTest, SaveDialogOpensInItsFolderWithItsColumnsShown)
{
    auto dialog = MakeFileDialog(nullptr, QStringLiteral("Save RBD File"), dir.path(),
                                 QStringLiteral("PUMP.RBD"), FileDialogFilter("*.RBD"), true);
    dialog->show();
    EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
    ExpectEventually([&] { return Listed(*dialog); }, Names{"PUMP.RBD", "plant.rbd"}, 10000);
    EXPECT_EQ(QFileInfo(dialog->selectedFiles().value(0)).fileName(), QStringLiteral("PUMP.RBD"));

    auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    QHeaderView* header = view->header();
    const int width = view->viewport()->width();
    // Name, size and date modified (columns 0, 1 and 3): each lies inside the
    // view and is as wide as what it shows.
    for (int column : {0, 1, 3}) {
        SCOPED_TRACE(column);
        EXPECT_FALSE(header->isSectionHidden(column));
        const int left = header->sectionViewportPosition(column);
        EXPECT_GE(left, 0);
        EXPECT_LE(left + header->sectionSize(column), width);
        const QModelIndex root = view->rootIndex();
        int widest = 0;
        for (int row = 0; row < view->model()->rowCount(root); ++row)
            widest = std::max(widest,
                              view->sizeHintForIndex(view->model()->index(row, column, root)).width());
        EXPECT_GT(widest, 0);
        EXPECT_GE(header->sectionSize(column), widest);
    }
    dialog->reject();
}
