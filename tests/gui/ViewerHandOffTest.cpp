// The exchange file for the viewer, read back by the viewer (its bounds, its
// messages for files it cannot read, start and end nodes told by their
// links), and the viewer's command lines through a recording launcher.

#include <gtest/gtest.h>

#include <QPrinter>

#include <filesystem>

#include <sys/stat.h>

#include "editor/DiagramScene.h"
#include "files/FileIO.h"
#include "model/Alerts.h"
#include "model/Block.h"
#include "model/Document.h"
#include "model/Link.h"
#include "model/Node.h"
#include "print/ExchangeFile.h"
#include "print/PrinterSetup.h"
#include "print/ViewerHandOff.h"
#include "tests/files/FilesTestSupport.h"
#include "tests/files/HangGuards.h"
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
            EXPECT_EQ(dynamic_cast<const ExchangeTooLargeError*>(&e), nullptr);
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

// An exchange text of `blocks` blocks and `nodes` connect nodes (numbered
// after the blocks) and `links` links from element 1 to element 2, its count
// line `count` (-1: blocks + nodes). Values without their padding.
std::string ExchangeTextOf(long long blocks, long long nodes, long long links, long long count = -1)
{
    std::string t = "M\n" + std::to_string(count < 0 ? blocks + nodes : count) + "\n";
    for (long long i = 1; i <= blocks; ++i)
        t += "B\n0\n" + std::to_string(i) + "\n0\n1\n1\n";
    for (long long i = 1; i <= nodes; ++i)
        t += "N\n1\n" + std::to_string(blocks + i) + "\n0\n1\n1\n2.0\nk\n";
    for (long long i = 0; i < links; ++i)
        t += "1\n2\n";
    return t;
}

// A diagram holds at most 99998 blocks, 99998 nodes and 99998 links. One more
// of a kind is refused as too large at the line that passes the bound, before
// the rest is read: a million links stop at the 99999th. So is a count line
// past the bound, however many digits it has.
TEST(ExchangeFile, MoreThanADiagramCanHaveIsRefusedAtTheLineThatPassesTheBound)
{
    const ExchangeDiagram full = ReadExchangeText(ExchangeTextOf(99998, 99998, 99998));
    EXPECT_EQ(full.Elements.size(), 199996u);
    EXPECT_EQ(full.Links.size(), 99998u);

    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    // The type line of block i is line 4 + 6 (i - 1); of node i after 2
    // blocks, 16 + 8 (i - 1); the start of link k after 2 blocks, 15 + 2 (k - 1).
    const Case cases[] = {
        {"count", ExchangeTextOf(0, 0, 0, 199997),
         "line 2: the file holds 199997 elements, more than a diagram can have (199996)"},
        {"count with leading zeros", "M\n  0000199997\n",
         "line 2: the file holds 199997 elements, more than a diagram can have (199996)"},
        {"count of twenty digits", "M\n99999999999999999999\n",
         "line 2: the file holds 99999999999999999999 elements, more than a diagram can have "
         "(199996)"},
        {"blocks", ExchangeTextOf(99999, 0, 0),
         "line 599992: more blocks than a diagram can have (99998)"},
        {"nodes", ExchangeTextOf(2, 99999, 0),
         "line 800000: more nodes than a diagram can have (99998)"},
        {"links", ExchangeTextOf(2, 0, 1000000),
         "line 200011: more links than a diagram can have (99998)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ReadExchangeText(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const ExchangeTooLargeError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// A file the viewer cannot read at all is named with the system's reason, or
// with what it is when it is no plain file; one past a diagram's bounds is
// too large, with the line and the bound.
TEST(ExchangeFile, TheViewerGivesTheReasonAFileCannotBeRead)
{
    testing::TempDir dir;
    const std::string good = (dir.Path() / "good.rbp").string();
    testing::WriteBytes(good, Expected);
    const ExchangeFileRead read = ReadExchangeFile(good);
    ASSERT_TRUE(read.Ok()) << read.Message;
    EXPECT_EQ(read.Diagram.Elements.size(), 5u);

    const std::string howTo = NotAnExchangeFileMessage("x", "", "").substr(
        NotAnExchangeFileMessage("x", "", "").find("\n\n"));
    const std::string pipe = (dir.Path() / "pipe.rbp").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const std::string socket = (dir.Path() / "socket.rbp").string();
    ASSERT_TRUE(testing::MakeSocket(socket));
    const std::string links = (dir.Path() / "links.rbp").string();
    testing::WriteBytes(links, ExchangeTextOf(2, 0, 1000000));
    const std::string count = (dir.Path() / "count.rbp").string();
    testing::WriteBytes(count, ExchangeTextOf(0, 0, 0, 300000));
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {(dir.Path() / "none.rbp").string(), " cannot be read: No such file or directory."},
        {dir.Path().string(), " cannot be read: it is a folder, not a file."},
        {pipe, " cannot be read: it is a named pipe, not a file."},
        {socket, " cannot be read: it is a socket, not a file."},
        {links, " is too large for a diagram (line 200011: more links than a diagram can have "
                "(99998))."},
        {count, " is too large for a diagram (line 2: the file holds 300000 elements, more "
                "than a diagram can have (199996))."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const ExchangeFileRead refused = ReadExchangeFile(c.path);
        EXPECT_FALSE(refused.Ok());
        EXPECT_EQ(refused.Message, c.path + c.message + howTo);
    }
}

// start -> Pump -> end with the nodes' names given; `linked`: with its two
// links; `endFirst`: the end node is node 1.
void StartPumpEnd(Document& doc, const char* startName, const char* endName, bool linked,
                  bool endFirst)
{
    doc.ModelName = "M";
    RBDBlockObj& pump = doc.NewBlock();
    pump.BlockName = "Pump";
    for (const bool end : {endFirst, !endFirst}) {
        RBDNodeObj& node = doc.NewNode();
        node.SetType(end ? NodeTypeEnd : NodeTypeStart);
        node.SetName(end ? endName : startName);
    }
    const int start = endFirst ? 2 : 1;
    if (linked) {
        doc.NewLink().SetEnds(start, 1, "RBDNode", "RBDBlock");
        doc.NewLink().SetEnds(1, 3 - start, "RBDBlock", "RBDNode");
    }
}

// The file writes start and end nodes with the same type line; the viewer
// tells them by their links (a start node has no in-links, an end node no
// out-links), whatever their names. Nodes without links take the part still
// free; while both are free, the program's name for an end node decides.
TEST(ExchangeFile, TheViewerTellsStartAndEndNodesByTheirLinks)
{
    struct Case {
        const char* name;
        const char* startName;
        const char* endName;
        bool linked;
        bool endFirst;
        bool selectEndOnly; // the file of a selection of the end node alone
        std::vector<int> types; // of the nodes in the viewer, in number order
    };
    const int S = NodeTypeStart;
    const int E = NodeTypeEnd;
    const Case cases[] = {
        {"End as the node box names it", "Start", "End", true, false, false, {S, E}},
        {"the end node first", "Start", "End", true, true, false, {E, S}},
        {"names the other way round", "end", "start", true, false, false, {S, E}},
        {"no links yet", "Start", "End", false, false, false, {S, E}},
        {"no links yet, the end node first", "Start", "End", false, true, false, {E, S}},
        {"no links yet, any names", "A", "B", false, false, false, {S, E}},
        {"the end node selected alone", "Start", "End", true, false, true, {E}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        StartPumpEnd(doc, c.startName, c.endName, c.linked, c.endFirst);
        const RBDNodeObj* end = doc.FindNode(c.endFirst ? 1 : 2);
        const std::string text = c.selectEndOnly ? SelectionExchangeText(doc, {end}, {})
                                                 : ExchangeFileText(doc);
        Document shown;
        BuildExchangeDocument(ReadExchangeText(text), shown);
        std::vector<int> types;
        for (int i = 1; i <= shown.NumNodes; ++i)
            types.push_back(shown.FindNode(i)->NodeType);
        EXPECT_EQ(types, c.types);
    }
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

// A printing viewer finds the printer set-up beside the exchange file; without
// a set-up, a file left from an earlier run is gone before the viewer starts.
TEST(ViewerHandOff, APrintingViewerGetsThePrinterSetupBesideTheExchangeFile)
{
    TempDir user("prn");
    Fixture f;
    RecordingProcessLauncher launcher;
    PrinterSetup setup;
    ViewerContext ctx;
    ctx.ProgramDir = "/opt/kelvor/";
    ctx.ExchangeDir = user.Dir();
    ctx.Launcher = &launcher;
    ctx.Setup = &setup;
    ASSERT_TRUE(files::WriteFilesTogether({{user.path / "fromRBD.prn", "old"}}).empty());
    ASSERT_TRUE(PrintDiagram(ctx, f.doc, 2));
    EXPECT_FALSE(std::filesystem::exists(user.path / "fromRBD.prn"));

    QPrinter chosen;
    chosen.setPageOrientation(QPageLayout::Landscape);
    setup.Keep(chosen);
    ASSERT_TRUE(PrintDiagram(ctx, f.doc, 2));
    ASSERT_TRUE(PrintSelected(ctx, f.doc, {f.doc.FindBlock(2)}, {}));
    ASSERT_EQ(launcher.calls.size(), 3u);
    EXPECT_EQ(launcher.calls[0].setupText, "");
    for (std::size_t i : {1u, 2u}) {
        PrinterSetup handed;
        EXPECT_TRUE(handed.FromText(QString::fromStdString(launcher.calls[i].setupText))) << i;
        EXPECT_EQ(handed.PageLayout().orientation(), QPageLayout::Landscape) << i;
    }
}

// A printing viewer starts from the set-up it is handed now, never from one an
// earlier run left: whatever stands at the set-up file's name goes first (a
// named pipe, a stale file made read-only). What cannot go (a folder holding
// a file) leaves the viewer to print without a set-up, and the alert says so.
// The set-up file is gone once the viewer has ended.
TEST(ViewerHandOff, APrintingViewerNeverStartsFromAStaleSetupAndTheFileGoesAfterIt)
{
    enum class Before { Nothing, Pipe, ReadOnlyFile, FullFolder };
    for (const Before before :
         {Before::Nothing, Before::Pipe, Before::ReadOnlyFile, Before::FullFolder}) {
        SCOPED_TRACE(static_cast<int>(before));
        TempDir user("stale");
        const std::filesystem::path prn = user.path / "fromRBD.prn";
        switch (before) {
        case Before::Nothing: break;
        case Before::Pipe: ASSERT_EQ(::mkfifo(prn.c_str(), 0644), 0); break;
        case Before::ReadOnlyFile:
            testing::WriteBytes(prn, "orientation=0\n");
            std::filesystem::permissions(prn, std::filesystem::perms::owner_read);
            break;
        case Before::FullFolder:
            std::filesystem::create_directory(prn);
            testing::WriteBytes(prn / "x", "x");
            break;
        }
        Fixture f;
        RecordingProcessLauncher launcher;
        RecordingAlerts alerts;
        PrinterSetup setup;
        QPrinter chosen;
        chosen.setPageOrientation(QPageLayout::Landscape);
        setup.Keep(chosen);
        ViewerContext ctx;
        ctx.ProgramDir = "/opt/kelvor/";
        ctx.ExchangeDir = user.Dir();
        ctx.Launcher = &launcher;
        ctx.Alerts = &alerts;
        ctx.Setup = &setup;
        ASSERT_TRUE(PrintDiagram(ctx, f.doc, 1));
        ASSERT_EQ(launcher.calls.size(), 1u);
        if (before == Before::FullFolder) {
            EXPECT_EQ(launcher.calls[0].setupText, "");
            ASSERT_EQ(alerts.alerts.size(), 1u);
            EXPECT_EQ(alerts.alerts[0].lines,
                      (std::vector<std::string>{
                          "The printer set-up could not be handed to the viewer.",
                          "Cannot replace '" + prn.string() + "': it is a folder",
                          "The viewer prints the diagram without it.     "}));
            EXPECT_TRUE(std::filesystem::exists(prn / "x"));
        } else {
            EXPECT_EQ(launcher.calls[0].setupText, setup.ToText().toStdString());
            EXPECT_TRUE(alerts.alerts.empty());
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(prn)));
        }
    }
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

// A series far longer than a small stack is deep goes into the exchange file
// and through the viewer's reading and building of its diagram.
TEST(ExchangeFile, ALongSeriesGoesThroughTheViewerOnASmallStack)
{
    const std::string result = testing::OnSmallStack([] {
        constexpr int kBlocks = 20000;
        Document doc;
        for (int i = 1; i <= kBlocks; ++i)
            doc.NewBlock().BlockName = "B" + std::to_string(i);
        RBDNodeObj& start = doc.NewNode();
        start.SetType(NodeTypeStart);
        start.SetName("start");
        RBDNodeObj& end = doc.NewNode();
        end.SetType(NodeTypeEnd);
        end.SetName("end");
        doc.NewLink().SetEnds(start.Id, 1, "RBDNode", "RBDBlock");
        for (int i = 1; i < kBlocks; ++i)
            doc.NewLink().SetEnds(i, i + 1, "RBDBlock", "RBDBlock");
        doc.NewLink().SetEnds(kBlocks, end.Id, "RBDBlock", "RBDNode");
        const std::string text = ExchangeFileText(doc);
        const ExchangeDiagram read = ReadExchangeText(text);
        Document shown;
        BuildExchangeDocument(read, shown);
        const bool same = ExchangeFileText(shown) == text;
        return std::to_string(read.Elements.size()) + " elements, " +
               std::to_string(read.Links.size()) + " links, written again " +
               (same ? "the same" : "otherwise");
    });
    EXPECT_EQ(result, "20002 elements, 20001 links, written again the same");
}

} // namespace
} // namespace kelvor
