// The main menu bar: its items, the condition groups and their composite
// operations, and the commands that need no diagram file.

#include "MenuTestFixture.h"

#include <QMenu>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "editor/Clipboard.h"
#include "editor/EditorDialogs.h"
#include "editor/Mouse.h"
#include "editor/DiagramView.h"
#include "editor/Selection.h"
#include "model/Block.h"
#include "editor/PopupMenu.h"
#include "platform/sim/Fatal.h"


using namespace kelvor;
using namespace kelvor::testing;

using MenuTest = EditorFixture;

// FindDescendant must match both the object name and the id; NewItem looked up under OpenItem's id
// gives null.
TEST_F(MenuTest, EveryNamedItemExistsWithItsId)
{
    const std::vector<std::pair<const char*, int>> items = {
        {"NewItem", 11},      {"OpenItem", 12},       {"SaveItem", 13},       {"SaveAsItem", 14},
        {"SimulateItem", 15}, {"CloseItem", 17},      {"ExitItem", 18},       {"CutItem", 22},
        {"CopyItem", 23},     {"PasteItem", 24},      {"ClearItem", 25},      {"DetailsItem", 26},
        {"DefaultsItem", 27}, {"SelectAll", 28},      {"MassEdItem", 29},     {"TableItem", 31},
        {"SpareItem", 32},    {"PhaseItem", 33},      {"prefItem", 35},       {"AoItem", 36},
        {"AboutItem", 42},    {"PrintItem", 161},     {"PrintSetupItem", 162},
        {"PrintSelectItem", 163}, {"File1", 191},     {"File2", 192},         {"File3", 193},
        {"File4", 194},       {"separator", 0}};
    for (auto [name, id] : items)
        EXPECT_NE(menu->FindDescendant(QString::fromLatin1(name), id), nullptr) << name;
    // These ids are checked by id alone, with no object name.
    for (int id : {41, 211, 212, 213, 214})
        EXPECT_NE(menu->ItemById(id), nullptr) << id;
    EXPECT_EQ(menu->FindDescendant(QStringLiteral("NewItem"), 12), nullptr);
    // The named separator exists but is never enabled.
    EXPECT_FALSE(menu->FindDescendant(QStringLiteral("separator"), 0)->isEnabled());
    // The second menu's first entry is the Add menu with the four add items.
    ASSERT_NE(menu->SecondMenuFirstEntry(), nullptr);
    ASSERT_NE(menu->SecondMenuFirstEntry()->menu(), nullptr);
    EXPECT_EQ(menu->SecondMenuFirstEntry()->menu()->actions().size(), 4);
}

// After start-up only the close, add, defaults, spare and preference items, the file items, Exit,
// Print Setup and Help are on, and the Ao item is hidden.
TEST_F(MenuTest, StartUpLeavesTheGroupsThatNeedElementsDisabled)
{
    EXPECT_EQ(Enabled(), Union({G5, G6, G9, G15, Help}));
    EXPECT_FALSE(AoItemShown());
}

// For each group, every item is first switched on, including those EnableAllItems leaves off.
// Disabling the group must then remove exactly its names from that set, and enabling it again must
// restore the set.
TEST_F(MenuTest, EachGroupSwitchesExactlyItsItems)
{
    using G = MenuGroup;
    const std::vector<std::pair<G, Names>> groups = {
        {G::Selection, G1}, {G::Elements, G2},   {G::Clipboard, G3}, {G::Simulate, G4},
        {G::ModelOpen, G5}, {G::FileItems, G6},  {G::Delete, G7},    {G::Properties, G8},
        {G::Exit, G9},      {G::SelectAll, G12}, {G::MassEdit, G14}, {G::PrintSetup, G15},
        {G::NoBlockLeft, Names{"TableItem"}}};
    for (const auto& [group, items] : groups) {
        menu->EnableAllItems();
        for (G g : {G::Selection, G::Clipboard, G::Delete, G::Properties, G::Exit, G::MassEdit})
            menu->EnableItems(g);
        const Names before = Enabled();
        menu->DisableItems(group);
        Names expected;
        // The expected state is the starting set minus the names of the group under test.
        for (const std::string& name : before)
            if (!items.count(name))
                expected.insert(name);
        EXPECT_EQ(Enabled(), expected) << static_cast<int>(group);
        // NoBlockLeft is only ever disabled here, so its enable is not checked.
        if (group != G::NoBlockLeft) {
            menu->EnableItems(group);
            EXPECT_EQ(Enabled(), before) << static_cast<int>(group);
        }
    }
    // Every group in the table is a known condition, so none of them alerts.
    EXPECT_TRUE(Alerts().empty());
}

// Exit is disabled first to show that neither DisableAllItems nor EnableAllItems touches it: it
// stays off through both.
TEST_F(MenuTest, DisableAllThenEnableAll)
{
    menu->DisableItems(MenuGroup::Exit);
    menu->DisableAllItems();
    EXPECT_EQ(Enabled(), Help);
    menu->EnableAllItems();
    // Paste (empty clipboard) and the selection items stay greyed; Exit is untouched.
    EXPECT_EQ(Enabled(), Union({G2, G4, G5, G6, G12, G15, Help}));

    // With Exit on it now survives both calls, and the non-empty clipboard brings Paste back.
    menu->EnableItems(MenuGroup::Exit);
    menu->DisableAllItems();
    editor->Clip().Copy(Doc(), {}); // a Copy of nothing offers Paste all the same
    menu->EnableAllItems();
    EXPECT_EQ(Enabled(), Union({G2, G3, G4, G5, G6, G9, G12, G15, Help}));
}

// With no elements, EnableModelItems turns on only the close, add, defaults, spare and preference
// items; Exit stays on because DisableAllItems leaves it alone.
TEST_F(MenuTest, EnableModelItemsFollowsElementsAndClipboard)
{
    menu->DisableAllItems();
    menu->EnableModelItems();
    EXPECT_EQ(Enabled(), Union({G5, G9, Help}));

    menu->DisableAllItems();
    // Three elements add Save, Print and Table plus Simulate, and the copy adds Paste.
    Doc().NumObjects = 3;
    editor->Clip().Copy(Doc(), {}); // a Copy of nothing offers Paste all the same
    menu->EnableModelItems();
    EXPECT_EQ(Enabled(), Union({G2, G3, G4, G5, G9, Help}));
}

// Enabling the NodeAo group shows the Ao item only while the document's NodeAoShown flag is set;
// disabling hides it again.
TEST_F(MenuTest, NodeAoItemIsShownOnlyWhileTheValuesAreOn)
{
    menu->EnableItems(MenuGroup::NodeAo);
    EXPECT_FALSE(AoItemShown());
    Doc().Flags.NodeAoShown = 1;
    menu->EnableItems(MenuGroup::NodeAo);
    EXPECT_TRUE(AoItemShown());
    EXPECT_TRUE(menu->FindDescendant(QStringLiteral("AoItem"), AoItemId)->isEnabled());
    menu->DisableItems(MenuGroup::NodeAo);
    EXPECT_FALSE(AoItemShown());
}

// Each value names no group for the direction it is used in. Each call must add exactly one error
// alert with the matching text and leave the enabled set as it was.
TEST_F(MenuTest, UnknownConditionsAreReportedAndChangeNothing)
{
    menu->EnableAllItems();
    const Names before = Enabled();
    struct Case {
        int group;
        bool enable;
        const char* text;
    };
    const Case cases[] = {{10, false, "ERROR: Unknown disable condition!"},
                          {11, false, "ERROR: Unknown disable condition!"},
                          {16, false, "ERROR: Unknown disable condition!"},
                          {18, false, "ERROR: Unknown disable condition!"},
                          {0, false, "ERROR: Unknown disable condition!"},
                          {17, true, "ERROR: Unknown enable condition!"},
                          {10, true, "ERROR: Unknown enable condition!"},
                          {-1, true, "ERROR: Unknown enable condition!"}};
    for (const Case& c : cases) {
        // Counted before each call, so that each case checks only its own alert.
        const std::size_t shown = Alerts().size();
        // Numbers that are not groups can only arrive by a cast.
        const MenuGroup group = static_cast<MenuGroup>(c.group);
        if (c.enable)
            menu->EnableItems(group);
        else
            menu->DisableItems(group);
        ASSERT_EQ(Alerts().size(), shown + 1) << c.group;
        EXPECT_EQ(Alerts().back().lines, std::vector<std::string>{c.text});
        EXPECT_TRUE(Alerts().back().isError);
        EXPECT_EQ(Enabled(), before) << c.group;
    }
}

// Every Item row of the menu table carries a command to run.
TEST_F(MenuTest, EveryItemHasItsCommand)
{
    for (const MenuRow& row : MainMenuTable()) {
        if (row.kind == MenuRowKind::Item) {
            EXPECT_NE(row.command, nullptr) << row.name;
        }
    }
}

TEST_F(MenuTest, AReplacedCommandRunsInPlaceOfItsTableCommand)
{
    int runs = 0;
    // SetCommand swaps the row's command for this counter, and Selected runs the swapped one.
    menu->SetCommand(SimulateItemId, [&runs] { ++runs; });
    menu->Selected(SimulateItemId);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(Alerts().empty());
    menu->Selected(999); // no such item: nothing
    EXPECT_TRUE(Alerts().empty());
}

// Without the page the item gives one error alert and opens nothing. Once the page is written
// under the program folder's help directory, the same item opens it by that full path and adds no
// alert.
TEST_F(MenuTest, HelpItemOpensTheMainPageOrSaysItIsMissing)
{
    Pick(HelpItemId);
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].lines[0], "ERROR: help000.htm is missing from help directory.     ");
    EXPECT_TRUE(help.pages.isEmpty());

    const std::string page = WriteFile("help/help000.htm", "<html></html>");
    Pick(HelpItemId);
    EXPECT_EQ(Alerts().size(), 1u);
    ASSERT_EQ(help.pages.size(), 1);
    EXPECT_EQ(help.pages[0].toStdString(), page);
}

// The contents page links to every dialog page there is, and to no page that
// is not there.
TEST(HelpPagesTest, ContentsLinkToEveryDialogPage)
{
    // The help sources sit at a fixed place relative to the test data folder.
    const std::string help = std::string(KELVOR_TEST_DATA) + "/../../resources/help/";
    std::ifstream in(help + "help000.htm");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    const std::string page = text.str();
    std::set<std::string> linked;
    const std::string mark = "href=\"dboxhelp/";
    // Each search resumes one character past the last match, and the linked name runs from the end
    // of the mark to the next double quote.
    for (auto at = page.find(mark); at != std::string::npos; at = page.find(mark, at + 1)) {
        const auto start = at + mark.size();
        linked.insert(page.substr(start, page.find('"', start) - start));
    }
    std::set<std::string> pages;
    // Only the .htm files directly in dboxhelp are counted, not those in subfolders.
    for (const auto& entry : std::filesystem::directory_iterator(help + "dboxhelp"))
        if (entry.path().extension() == ".htm")
            pages.insert(entry.path().filename().string());
    // Guards against a pass in which both sets are empty.
    EXPECT_FALSE(pages.empty());
    // Comparing the sets fails both on a dialog page that nothing links to and on a link to a page
    // that is not there.
    EXPECT_EQ(linked, pages);
}

TEST_F(MenuTest, AboutRestoresTheItemsAndTheEditState)
{
    struct During {
        Names enabled;
        int editState = -1;
    };
    std::vector<During> seen;
    // Records the enabled items and the edit state while the About box is up, in place of the real
    // box.
    menu->RunAboutBox = [&] { seen.push_back({Enabled(), editor->EditState()}); };

    // With a diagram open and a block selected: About clears the selection,
    // and with it go the items that need one.
    RBDBlockObj& block = Doc().NewBlock();
    editor->Sel().Add(block);
    editor->Sel().EnableSelectionItems();
    const Names open = Enabled();
    ASSERT_EQ(open.count("ClearItem"), 1u);
    Pick(AboutItemId);
    ASSERT_EQ(seen.size(), 1u);
    // While the box is open only Exit and Help are enabled and the editor is busy.
    EXPECT_EQ(seen[0].enabled, Union({G9, Help}));
    EXPECT_EQ(seen[0].editState, EditBusy);
    // Afterwards the items come back without the groups tied to a selection, because About clears
    // it.
    Names expected = open;
    for (const Names* g : {&G1, &G7, &G8, &G14})
        for (const std::string& name : *g)
            expected.erase(name);
    EXPECT_EQ(Enabled(), expected);
    EXPECT_TRUE(editor->Sel().Empty());
    EXPECT_EQ(block.SelectedMark, 0);
    EXPECT_EQ(editor->EditState(), EditIdle);

    // With no diagram open: nothing of the diagram comes back, the editor stays busy.
    Pick(CloseItemId);
    ASSERT_EQ(Enabled(), ClosedItems);
    Pick(AboutItemId);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(Enabled(), ClosedItems);
    EXPECT_EQ(editor->EditState(), EditBusy);
}

TEST_F(MenuTest, EmptyRecentEntryClearsTheSelectionAndOpensNothing)
{
    editor->SetRecentFiles({RecentFile{"/data/", "PUMP.RBD"}, RecentFile{"/d/", "AB.RBD"},
                            RecentFile{"file", "name"}, RecentFile{"/d/", "CD.RBD"}});
    RBDBlockObj& a = Doc().NewBlock();
    RBDBlockObj& b = Doc().NewBlock();
    menu->EnableAllItems();
    editor->Sel().Add(a);
    editor->Sel().Add(b);
    editor->Sel().EnableSelectionItems();
    ASSERT_EQ(Enabled().count("MassEdItem"), 1u);
    const std::string name = Doc().ModelName;
    // The third entry is the one with "file" and "name", which the test treats as empty.
    Pick(File1ItemId + 2);
    EXPECT_TRUE(editor->Sel().Empty());
    EXPECT_EQ(a.SelectedMark + b.SelectedMark, 0);
    // With the selection gone, the menu falls back to the open-diagram set, and no file is opened
    // or asked about.
    EXPECT_EQ(Enabled(), ModelOpenItems);
    EXPECT_EQ(Doc().ModelName, name);
    EXPECT_TRUE(askedForms.empty());
    EXPECT_TRUE(Alerts().empty());
    EXPECT_EQ(editor->EditState(), EditIdle);
}

TEST_F(MenuTest, PrintSetupRunsThePrinterDialog)
{
    // The fixture counts print setups in place of the printer dialog.
    Pick(PrintSetupItemId);
    EXPECT_EQ(printSetups, 1);
    EXPECT_EQ(editor->EditState(), EditIdle);
}

TEST_F(MenuTest, RecentFileLabels)
{
    editor->SetRecentFiles({RecentFile{"/data/", "PUMP.RBD"}, RecentFile{"/a&b/", "X.rbd"},
                            RecentFile{"file", "name"}, RecentFile{"/d/", "AB"}});
    // The folder and the name without its last four characters, nothing else;
    // a literal '&' is doubled so that it is not taken for a mnemonic.
    EXPECT_EQ(menu->ItemById(191)->text(), QStringLiteral("/data/PUMP"));
    // "X.rbd" loses ".rbd", and the folder's '&' is doubled.
    EXPECT_EQ(menu->ItemById(192)->text(), QStringLiteral("/a&&b/X"));
    // The entry with "file" and "name" gets an empty label.
    EXPECT_EQ(menu->ItemById(193)->text(), QStringLiteral(""));
    // "AB" is shorter than four characters and is kept whole.
    EXPECT_EQ(menu->ItemById(194)->text(), QStringLiteral("/d/AB"));
}

TEST_F(MenuTest, ExitWithAnUnchangedDiagramEndsTheProgram)
{
    // An unchanged diagram needs no save question, so no form is asked.
    Pick(ExitItemId);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(askedForms.empty());
}

// Each command greys everything, disables Exit, sets the editor busy and blocks closing, then
// throws. The menu must catch the exception, show a two-line error naming the item's label, and
// put the items, the edit state and CloseBlocked back as they were before the pick.
TEST_F(MenuTest, AThrowingCommandShowsTheInternalErrorAndTheEditorGoesOn)
{
    menu->EnableAllItems();
    // Delete is switched on so that the saved set includes ClearItem as well.
    menu->EnableItems(MenuGroup::Delete);
    const Names open = Enabled();
    const Document* doc = &Doc();
    // One command of each bracket kind: the Simulate item's bracket greys the
    // items itself, Close's leaves that to the command.
    struct Case {
        int id;
        const char* label;
    };
    for (const Case c : {Case{SimulateItemId, "Simulate"}, Case{CloseItemId, "Close"}}) {
        menu->SetCommand(c.id, [this] {
            menu->DisableAllItems();
            menu->DisableItems(MenuGroup::Exit);
            editor->SetEditState(EditBusy);
            editor->CloseBlocked = 1;
            throw std::runtime_error("no such block");
        });
        const std::size_t shown = Alerts().size();
        Pick(c.id);
        ASSERT_EQ(Alerts().size(), shown + 1) << c.label;
        EXPECT_EQ(Alerts().back().lines,
                  (std::vector<std::string>{
                      "ERROR: Internal error in \"" + std::string(c.label) +
                          "\": no such block     ",
                      "The command was stopped; the diagram is still open.     "}));
        EXPECT_TRUE(Alerts().back().isError);
        EXPECT_EQ(Enabled(), open) << c.label;
        EXPECT_EQ(editor->EditState(), EditIdle) << c.label;
        EXPECT_EQ(editor->CloseBlocked, 0) << c.label;
        // The same document object stays open; the error neither closes nor replaces it.
        EXPECT_EQ(&Doc(), doc);
        EXPECT_EQ(quits, 0);
    }
    // The editor is usable: the next command runs.
    int abouts = 0;
    menu->RunAboutBox = [&abouts] { ++abouts; };
    Pick(AboutItemId);
    EXPECT_EQ(abouts, 1);
    EXPECT_EQ(editor->EditState(), EditIdle);
}

TEST_F(MenuTest, AFatalErrorInACommandIsShownAndEndsTheProgram)
{
    menu->EnableAllItems();
    // sim::Fatal inside a command ends the program: one error alert with the message and the
    // closing line, one quit, and the editor closed without a save question.
    menu->SetCommand(SimulateItemId, [] { sim::Fatal("A resource lost its units."); });
    Pick(SimulateItemId);
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].lines, (std::vector<std::string>{"A resource lost its units.     ",
                                                            "KELVOR 4 ends now.     "}));
    EXPECT_TRUE(Alerts()[0].isError);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(editor->Closed);
    EXPECT_TRUE(askedForms.empty()); // no save question
}

// For every Item row, the built action must exist, MenuRowById must return that very row, and a
// non-empty label must become the action's text.
TEST_F(MenuTest, EveryTableItemIsBuiltWithItsLabelShortcutAndGroups)
{
    for (const MenuRow& row : MainMenuTable()) {
        if (row.kind != MenuRowKind::Item)
            continue;
        QAction* item = menu->FindDescendant(QString::fromLatin1(row.name), row.id);
        ASSERT_NE(item, nullptr) << row.name;
        EXPECT_EQ(MenuRowById(row.id), &row);
        if (*row.label) {
            EXPECT_EQ(item->text(), QString::fromLatin1(row.label)) << row.name;
        }
    }
    EXPECT_EQ(menu->ItemById(CloseItemId)->shortcut(), QKeySequence(QStringLiteral("Ctrl+W")));
    EXPECT_EQ(menu->ItemById(OpenItemId)->shortcut(), QKeySequence(QKeySequence::Open));
    EXPECT_EQ(menu->ItemById(SimulateItemId)->shortcut(), QKeySequence(QStringLiteral("F5")));
    EXPECT_EQ(MenuRowById(0), nullptr); // the named separator is no item
    // TableItem belongs to the NoBlockLeft and Elements groups but not to SelectAll.
    EXPECT_TRUE(MenuRowById(TableItemId)->groups.Has(MenuGroup::NoBlockLeft));
    EXPECT_TRUE(MenuRowById(TableItemId)->groups.Has(MenuGroup::Elements));
    EXPECT_FALSE(MenuRowById(TableItemId)->groups.Has(MenuGroup::SelectAll));
}

TEST_F(MenuTest, PropertiesAndPopupComeWithTheMenus)
{
    // The menus answer what the mouse asks for.
    int shown = 0;
    // Stands in for showing the popup, checks that it has six actions, and returns null as if the
    // popup were dismissed.
    menu->Popup().Exec = [&shown](QMenu& m, const QPoint&) -> QAction* {
        ++shown;
        EXPECT_EQ(m.actions().size(), 6);
        return nullptr;
    };
    MainMenu& menus = *editor->MenuBar();
    // With nothing selected, ShowProperties opens no dialog.
    menus.ShowProperties(); // nothing selected: no dialog
    menus.ShowPopupMenu(2, QPoint(0, 0));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(dialogsRun.empty());
    EXPECT_TRUE(Alerts().empty());

    // Without menus a right or a double click opens nothing.
    Editor bare(ScriptedServices());
    bare.StartUp();
    ASSERT_EQ(bare.MenuBar(), nullptr);
    RBDBlockObj& block = bare.Doc().NewBlock();
    block.CopyBlockData(*bare.Doc().DefaultBlock, false);
    block.DrawAt(10.0, 70.0);
    bare.RefreshDrawing();
    // The window is sized, shown and given its events before the mouse point is mapped, so that
    // the view has its geometry.
    bare.Window()->resize(1000, 800);
    bare.Window()->show();
    QCoreApplication::processEvents();
    QWidget* vp = bare.Window()->View()->viewport();
    const QPoint at = bare.MouseHandler()->ViewportAt(QPointF(10.26, 69.79));
    // Checks that the point hits the block, so a quiet result cannot come from a miss.
    ASSERT_EQ(bare.MouseHandler()->HitAt(QPointF(10.26, 69.79)).element, &block);
    QTest::mouseClick(vp, Qt::RightButton, {}, at);
    QTest::mouseDClick(vp, Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    // The clicks still select the block, but neither one opens a menu or a dialog.
    EXPECT_EQ(bare.Sel().Size(), 1);
    EXPECT_TRUE(dialogsRun.empty());
    EXPECT_TRUE(Alerts().empty());
}
