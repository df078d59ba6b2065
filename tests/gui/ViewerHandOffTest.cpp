// The exchange file for the viewer, read back by the viewer, and the viewer's
// command lines through a recording launcher.

#include <gtest/gtest.h>

#include <filesystem>

#include "editor/DiagramScene.h"
#include "files/FileIO.h"
#include "model/Alerts.h"
#include "model/Block.h"
#include "model/Document.h"
#include "model/Link.h"
#include "model/Node.h"
#include "print/ExchangeFile.h"
#include "print/ViewerHandOff.h"
#include "tests/support/PrintDoubles.h"
#include "tests/support/RecordingAlerts.h"

namespace kelvor {
namespace {

// 3 blocks, 2 nodes (start, connect without label), 4 links.
struct Fixture {
    Document doc;
    Fixture()
    {
        doc.ModelName = "Plant\tA";
        doc.NumPhases = 2;
        doc.Flags.NodeAoShown = 1;
        const char* names[] = {"Pump", "Valve", "Check"};
        const double xs[] = {37.9, 5.0, -2.7};
        for (int i = 0; i < 3; ++i) {
            RBDBlockObj& b = doc.NewBlock();
            b.BlockName = names[i];
            b.PositionX = xs[i];
            b.PositionY = 70.2 - i;
        }
        doc.FindBlock(2)->UsesPhases = 1;
        doc.FindBlock(3)->IsEvent = 1;
        RBDNodeObj& start = doc.NewNode();
        start.SetType(NodeTypeStart);
        start.SetName("start");
        start.PositionX = 1.0;
        start.PositionY = 60.0;
        start.AoValue = 0.5;
        RBDNodeObj& join = doc.NewNode();
        join.SetType(NodeTypeConnect);
        join.SetName("n1");
        join.KofNText = " ";
        join.AoValue = 0.93;
        join.UsesPhases = 1;
        join.PositionX = 10.0;
        join.PositionY = 61.0;
        auto link = [&](const char* fk, int f, const char* tk, int t) {
            doc.NewLink().SetEnds(f, t, fk, tk);
        };
        link("RBDNode", 1, "RBDBlock", 1);
        link("RBDBlock", 2, "RBDNode", 1);
        link("RBDBlock", 1, "RBDNode", 2);
        link("RBDBlock", 3, "RBDNode", 2);
    }
};

const char* const Expected =
    "PlantA\r\n"
    "     5\r\n"
    "Pump\r\n     0\r\n     1\r\n     0\r\n    37\r\n    70\r\n"
    "Valve\r\n     0\r\n     2\r\n     1\r\n     5\r\n    69\r\n"
    "Check\r\n     3\r\n     3\r\n     0\r\n    -2\r\n    68\r\n"
    "start\r\n     2\r\n     4\r\n     0\r\n     1\r\n    60\r\n2.00000\r\nTeyo can't program\r\n"
    "n1\r\n     1\r\n     5\r\n     1\r\n    10\r\n    61\r\n0.93000\r\nTeyo can't program\r\n"
    "     4\r\n     1\r\n"
    "     2\r\n     4\r\n"
    "     1\r\n     5\r\n"
    "     3\r\n     5";

TEST(ExchangeFile, WholeDiagramAgainstHandWrittenFile)
{
    Fixture f;
    const std::string text = ExchangeFileText(f.doc);
    EXPECT_EQ(text, Expected);
    int lines = 1;
    for (char c : text)
        lines += c == '\n';
    EXPECT_EQ(lines, 44);
}

TEST(ExchangeFile, SelectionInSelectionOrderWithItsOwnLinks)
{
    Fixture f;
    f.doc.FindNode(1)->KofNText = "2 / 3";
    const std::vector<const RBDBasicObj*> selection = {f.doc.FindNode(2), f.doc.FindNode(1),
                                                       f.doc.FindBlock(1)};
    // Links 1 and 3 (link 2 starts at an unselected block), in the order given.
    const std::vector<const LinkObj*> links = {f.doc.FindLink(1), f.doc.FindLink(3)};
    EXPECT_EQ(SelectionExchangeText(f.doc, selection, links),
              "PlantA\r\n     3\r\n"
              "n1\r\n     1\r\n     5\r\n     1\r\n    10\r\n    61\r\n0.930\r\nTeyo can't program\r\n"
              "start\r\n     2\r\n     4\r\n     0\r\n     1\r\n    60\r\n2.000\r\n2 / 3\r\n"
              "Pump\r\n     0\r\n     1\r\n     0\r\n    37\r\n    70\r\n"
              "     4\r\n     1\r\n     1\r\n     5");
    // Without links the file ends with a line end.
    EXPECT_EQ(SelectionExchangeText(f.doc, {f.doc.FindBlock(2)}, {}),
              "PlantA\r\n     1\r\nValve\r\n     0\r\n     2\r\n     1\r\n     5\r\n    69\r\n");
}

TEST(ExchangeFile, ViewerReadsItBackAndShowsTheSameElements)
{
    Fixture f;
    const ExchangeDiagram d = ReadExchangeText(ExchangeFileText(f.doc));
    EXPECT_EQ(d.ModelName, "PlantA");
    ASSERT_EQ(d.Elements.size(), 5u);
    EXPECT_EQ(d.Elements[0].X, 37);
    EXPECT_EQ(d.Elements[2].Kind, 3);
    EXPECT_TRUE(d.Elements[4].IsNode);
    EXPECT_EQ(d.Elements[4].KofN, "");
    EXPECT_DOUBLE_EQ(d.Elements[4].Ao, 0.93);
    ASSERT_EQ(d.Links.size(), 4u);
    EXPECT_EQ(d.Links[1].From, 2);
    EXPECT_EQ(d.Links[1].To, 4);

    Document shown;
    BuildExchangeDocument(d, shown);
    EXPECT_EQ(shown.NumBlocks, 3);
    EXPECT_EQ(shown.NumNodes, 2);
    EXPECT_EQ(shown.NumLinks, 4);
    EXPECT_EQ(shown.FindNode(1)->NodeType, NodeTypeStart);
    EXPECT_EQ(shown.FindNode(2)->NodeType, NodeTypeConnect);
    EXPECT_EQ(shown.FindLink(2)->FromKind, "RBDBlock");
    EXPECT_EQ(shown.FindLink(2)->ToKind, "RBDNode");
    DiagramScene scene;
    scene.SetDocument(&shown);
    EXPECT_EQ(scene.ElementItems().size(), 9u);
    ASSERT_NE(scene.FindItem("RBDBlock", 1), nullptr);
    EXPECT_EQ(scene.FindItem("RBDBlock", 1)->ShownLabels(), QStringList{"Pump"});
    EXPECT_EQ(scene.FindItem("RBDNode", 2)->ShownLabels(), (QStringList{"n1", ".930"}));
}

// The viewer shows a node's availability by the window's rule (three decimals
// cut, not rounded), from the whole diagram's file and from a selection's.
TEST(ExchangeFile, TheViewerShowsANodesAvailabilityAsTheWindowDoes)
{
    const struct {
        double ao;
        const char* shown;
    } cases[] = {{0.99687, ".996"}, {0.93, ".930"}, {0.0004, ".000"}, {0.9999996, "1.00"},
                 {1.0, "1.00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ao);
        Fixture f;
        RBDNodeObj& join = *f.doc.FindNode(2);
        join.AoValue = c.ao;
        join.ShowAo(); // as the window shows it
        ASSERT_EQ(join.AoText, c.shown);
        for (const std::string& text :
             {ExchangeFileText(f.doc), SelectionExchangeText(f.doc, {&join}, {})}) {
            Document shown;
            BuildExchangeDocument(ReadExchangeText(text), shown);
            const RBDNodeObj* viewed = shown.FindNode(shown.NumNodes);
            ASSERT_NE(viewed, nullptr);
            EXPECT_EQ(viewed->AoText, c.shown);
        }
    }
}

TEST(ExchangeFile, DamagedFilesGiveAClearMessage)
{
    const std::string good = Expected;
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"", "line 1: the file ends where the model name was expected"},
        {"M\r\n  x\r\n", "line 2: the number of elements is not a whole number"},
        {"M\r\n     1\r\nB\r\n     7\r\n", "line 4: an element type is out of range"},
        {good.substr(0, good.size() - 8), "line 44: the file ends where a link end was expected"},
        {good.substr(0, good.size() - 1) + "9", "line 44: a link names an element that is not in the file"},
        {"M\r\n     1\r\nN\r\n     1\r\n     1\r\n     0\r\n     0\r\n     0\r\nabc\r\nk",
         "line 9: a node value is not a number"},
    };
    for (const Case& c : cases) {
        try {
            ReadExchangeText(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ExchangeFormatError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// A diagram file given to the viewer: it says so, what it reads instead and
// how to get that from the program; any other unreadable file gets the
// reader's reason.
TEST(ExchangeFile, TheViewerExplainsWhatItReads)
{
    std::string lesson;
    ASSERT_TRUE(files::ReadWholeFile(
        std::string(KELVOR_TEST_DATA) + "/../../resources/examples/Lesson1.rbd", lesson));
    std::string reason;
    try {
        ReadExchangeText(lesson);
    } catch (const ExchangeFormatError& e) {
        reason = e.what();
    }
    EXPECT_EQ(reason, "line 2: the number of elements is not a whole number");

    // The first paragraph tells what the file is, the second (the same for
    // every file) what the viewer reads and how to get it.
    const std::string damaged = NotAnExchangeFileMessage("/tmp/x.rbp", "M\r\n  x\r\n", reason);
    const std::size_t cut = damaged.find("\n\n");
    ASSERT_NE(cut, std::string::npos);
    EXPECT_EQ(damaged.substr(0, cut), "/tmp/x.rbp is not an exchange file (" + reason + ").");
    const std::string howTo = damaged.substr(cut);
    for (const char* words : {"exchange file that KELVOR 4 writes", "fromRBD.rbp",
                              "File > Print...", "\"Show the diagram in the viewer\"",
                              "\"Print the diagram\"", "File > Print Selected..."})
        EXPECT_NE(howTo.find(words), std::string::npos) << words;
    // A diagram file, known by its first line or its name.
    for (const auto& [path, text] : {std::pair<std::string, std::string>{"/p/Lesson1.rbd", "x"},
                                     {"/p/copy.txt", lesson}})
        EXPECT_EQ(NotAnExchangeFileMessage(path, text, reason),
                  path + " is a diagram file; the viewer does not read diagram files." + howTo);
}

struct TempDir {
    std::filesystem::path path;
    explicit TempDir(const std::string& name)
    {
        path = std::filesystem::temp_directory_path() / ("kelvor_viewer_" + name);
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    QString Dir() const { return QString::fromStdString(path.string()) + "/"; }
};

// The viewer comes from the program folder; the exchange file goes to the
// user's own folder (made when missing), never into the program folder.
TEST(ViewerHandOff, CommandLinesOfViewPrintAndPrintSelected)
{
    TempDir prog("cmd");
    TempDir user("user");
    Fixture f;
    RecordingProcessLauncher launcher;
    ViewerContext ctx;
    ctx.ProgramDir = prog.Dir();
    ctx.ExchangeDir = user.Dir() + "settings/";
    ctx.Launcher = &launcher;
    const QString file = user.Dir() + "settings/fromRBD.rbp";
    ASSERT_TRUE(ViewDiagram(ctx, f.doc));
    ASSERT_TRUE(PrintDiagram(ctx, f.doc, 0));
    ASSERT_TRUE(PrintSelected(ctx, f.doc, {f.doc.FindBlock(2)}, {}));
    ASSERT_EQ(launcher.calls.size(), 3u);
    for (const auto& c : launcher.calls)
        EXPECT_EQ(c.program, prog.Dir() + "kelvorv");
    EXPECT_EQ(launcher.calls[0].arguments, QStringList{file});
    EXPECT_EQ(launcher.calls[0].exchangeText, Expected);
    EXPECT_EQ(launcher.calls[1].arguments, (QStringList{"/p", file, "0"}));
    EXPECT_EQ(launcher.calls[2].arguments, (QStringList{"/p", file, "1"}));
    EXPECT_EQ(launcher.calls[2].exchangeText.substr(0, 11), "PlantA\r\n   ");
    EXPECT_TRUE(std::filesystem::is_empty(prog.path));
}

TEST(ViewerHandOff, AnUnwritableSettingsFolderUsesTheFallbackAndAFailedStartIsReported)
{
    TempDir user("ro");
    TempDir fallback("fb");
    // A folder below a plain file cannot be made, whatever the user's rights.
    ASSERT_TRUE(files::WriteFilesTogether({{user.path / "plain", "x"}}).empty());
    Fixture f;
    RecordingProcessLauncher launcher;
    launcher.answer = false;
    RecordingAlerts alerts;
    ViewerContext ctx;
    ctx.ProgramDir = "/opt/kelvor/";
    ctx.ExchangeDir = user.Dir() + "plain/";
    ctx.FallbackDir = fallback.Dir();
    ctx.Launcher = &launcher;
    ctx.Alerts = &alerts;
    EXPECT_FALSE(ViewDiagram(ctx, f.doc));
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].arguments, QStringList{fallback.Dir() + "fromRBD.rbp"});
    EXPECT_EQ(launcher.calls[0].exchangeText, Expected);
    ASSERT_EQ(alerts.alerts.size(), 1u);
    EXPECT_EQ(alerts.alerts[0].lines,
              std::vector<std::string>{"The viewer program /opt/kelvor/kelvorv could not be "
                                       "started.     "});
    EXPECT_TRUE(alerts.alerts[0].isError);
}

} // namespace
} // namespace kelvor
