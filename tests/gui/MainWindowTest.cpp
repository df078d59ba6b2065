// The main window taken away by the window system: it is told by a native
// event, and then ends the program as its close box would, or comes back when
// the close request does not go through. The status panes: each at least as
// wide as its text.

#include <gtest/gtest.h>

#include <QLabel>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>

#include <cstdint>
#include <cstring>
#include <vector>

#include "editor/MainWindow.h"
#include "tests/gui/MenuTestFixture.h"

namespace kelvor::testing {
namespace {

// An X11 event as the xcb platform hands it over: 32 bytes, the type first,
// the window reported on at byte 4 and the window concerned at byte 8.
std::array<unsigned char, 32> XEvent(unsigned char type, std::uint32_t event, std::uint32_t window)
{
    std::array<unsigned char, 32> bytes{};
    bytes[0] = type;
    std::memcpy(&bytes[4], &event, 4);
    std::memcpy(&bytes[8], &window, 4);
    return bytes;
}

TEST(WindowDestroyedEvent, OnlyADestroyNoticeOfThatWindowCounts)
{
    struct Case {
        const char* type;
        unsigned char code;
        std::uint32_t window;
        bool counts;
    };
    const Case cases[] = {
        {"xcb_generic_event_t", 17, 0x400007, true},
        {"xcb_generic_event_t", 17 | 0x80, 0x400007, true}, // sent by another program
        {"xcb_generic_event_t", 17, 0x400009, false},       // another window
        {"xcb_generic_event_t", 18, 0x400007, false},       // unmapped, not destroyed
        {"windows_generic_MSG", 17, 0x400007, false},
    };
    for (const Case& c : cases) {
        const auto bytes = XEvent(c.code, c.window, c.window);
        EXPECT_EQ(IsWindowDestroyedEvent(c.type, bytes.data(), 0x400007), c.counts)
            << c.type << " " << int(c.code) << " " << c.window;
    }
    EXPECT_FALSE(IsWindowDestroyedEvent("xcb_generic_event_t", nullptr, 0x400007));
    // No native window (Qt destroyed its own): nothing is taken for it.
    const auto none = XEvent(17, 0, 0);
    EXPECT_FALSE(IsWindowDestroyedEvent("xcb_generic_event_t", none.data(), 0));
}

// With nothing to save the program ends; with changes and Cancel to the save
// question the window is shown again and the program goes on.
TEST_F(EditorFixture, AMainWindowDestroyedByTheWindowSystemEndsTheProgramLikeItsCloseBox)
{
    MainWindow& window = *editor->Window();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    Doc().NewBlock();
    Doc().NumObjects = 1;
    editor->ModelOpen = 1;
    Doc().DiagramModified = 1;
    formAnswers = {"CancelButton"};
    window.NativeWindowDestroyed();
    EXPECT_EQ(askedForms, std::vector<std::string>{"CloseFileBox"});
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(editor->Closed);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));

    Doc().DiagramModified = 0;
    window.NativeWindowDestroyed();
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(editor->Closed);
    // Once closed, a later notice changes nothing.
    window.NativeWindowDestroyed();
    EXPECT_EQ(quits, 1);
}

// ---- the status panes ------------------------------------------------------------------

// The ten panes of the simulation screen share the width by their shares
// while every text fits; a pane whose text needs more takes it from panes
// with room (an empty pane gives most); where not every text fits, the
// figures keep their widths and the words are cut.
TEST(StatusPaneWidths, EachPaneAtLeastAsWideAsItsText)
{
    const std::vector<int> shares = {10, 20, 17, 11, 18, 12, 15, 13, 14, 13};
    const std::vector<bool> figures(10, true);
    struct Case {
        const char* name;
        int width;
        std::vector<int> needs;
        std::vector<bool> figures;
        std::vector<int> widths;
    };
    const Case cases[] = {
        {"all fit: the shares", 1430, {90, 100, 0, 60, 170, 80, 100, 80, 100, 80}, figures,
         {100, 200, 170, 110, 180, 120, 150, 130, 140, 130}},
        {"exactly the shares", 1430, {100, 200, 170, 110, 180, 120, 150, 130, 140, 130}, figures,
         {100, 200, 170, 110, 180, 120, 150, 130, 140, 130}},
        // Pane 5 needs 160 of its 120: the others give 40 by their shares.
        {"one too wide", 1430, {90, 100, 0, 60, 170, 160, 100, 80, 100, 80}, figures,
         {97, 194, 165, 106, 175, 160, 145, 126, 136, 126}},
        // At 715 the shares are halved: the empty panes 2 and 3 and pane 1,
        // which has room, give what the others need, by their shares.
        {"narrow", 715, {60, 60, 0, 0, 100, 75, 85, 70, 75, 70}, figures,
         {60, 75, 64, 41, 100, 75, 85, 70, 75, 70}},
        {"just wide enough", 715, {90, 100, 0, 0, 130, 75, 85, 80, 85, 70}, figures,
         {90, 100, 0, 0, 130, 75, 85, 80, 85, 70}},
        // 520 for 4 panes that need 600: the figures keep their 200, the words
        // share 320 by their needs.
        {"too narrow: words cut", 520, {100, 200, 100, 200}, {true, false, true, false},
         {100, 160, 100, 160}},
        // 280 for figures that need 400: the first keeps its 100; the second
        // would be cut, so it and the later ones are left out (the third
        // too, though it would fit), and the words share the 180 left.
        {"too narrow even for the figures", 280, {100, 200, 200, 100, 100},
         {true, false, true, true, false}, {100, 120, 0, 0, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> some(shares.begin(), shares.begin() + c.needs.size());
        const std::vector<int> widths = StatusPaneWidths(c.width, some, c.needs, c.figures);
        EXPECT_EQ(widths, c.widths);
        int sum = 0;
        for (int w : widths)
            sum += w;
        EXPECT_EQ(sum, c.width);
    }
}

// The window of a 1280, 1024 or 800 pixel wide screen, its panes holding the
// longest texts of the runs, or those of the final screen. Every figure shows
// whole, and so do the words that tell how the runs went (pane 1); so does
// every text where the panes have room for all of them. Where every text fits
// the panes' shares, the panes have those shares, as ever.
TEST_F(EditorFixture, EveryStatusPaneShowsItsFiguresWhole)
{
    // The runs of a model with phases, stopped by failures, with per-run
    // texts; and those of one stopped by time, without phases.
    const QStringList full = {"Sim Speed : 10.00000", "Run 100 of 100", "100 system failure(s)",
                              "In Phase 12",          "Results of Last Run:", "Ao: 0.9969",
                              "MTBDE: >8760.",        "MDT: 29.999",  "MTBM: 291.10",
                              "MRT: 25.999"};
    const QStringList byTime = {"Sim Speed : 10.00000", "Run 10 of 10", "95% Complete", "",
                                "Results of Last Run:", "Ao: 0.9969", "MTBDE: 1460.2",
                                "MDT: 29.999",          "MTBM: 291.10", "MRT: 25.999"};
    // After the last run, and after runs ended early.
    const QStringList done = {"Sim Speed : 10000000",  "All runs complete", "", "",
                              "Results of Last Run:", "Ao: 0.9960",        "MTBDE: 4362.6",
                              "MDT: 17.381",          "MTBM: 727.10",      "MRT: 26.214"};
    QStringList abridged = done;
    abridged[1] = "Simulation Abridged";
    struct Case {
        int width;
        const QStringList* texts;
        bool wordsWhole; // the panes without digits too
    };
    const Case cases[] = {
        {1280, &full, true}, {1024, &full, false}, {1280, &byTime, true},
        {1024, &byTime, true}, {800, &byTime, false},
        {1280, &done, true}, {800, &done, false}, {1280, &abridged, true}, {800, &abridged, false},
    };
    MainWindow& window = *editor->Window();
    editor->SimState.Simulating = 1;
    window.SetupStatusBar();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto pane = [&window](int i) {
        return window.statusBar()->findChild<QLabel*>(QStringLiteral("StatusPane%1").arg(i));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " " + c.texts->at(1).toStdString());
        for (int i = 0; i < c.texts->size(); ++i)
            window.SetStatusPane(i, (*c.texts)[i]);
        window.resize(c.width, 600);
        QCoreApplication::processEvents();
        ASSERT_EQ(window.width(), c.width);
        for (int i = 0; i < c.texts->size(); ++i) {
            QLabel* p = pane(i);
            ASSERT_NE(p, nullptr);
            const QString text = (*c.texts)[i];
            EXPECT_EQ(p->text(), text);
            if (c.wordsWhole || i == 1 || text.contains(QRegularExpression("[0-9]"))) {
                EXPECT_LE(p->fontMetrics().horizontalAdvance(text), p->contentsRect().width())
                    << text.toStdString() << " in " << p->width();
            }
            EXPECT_LE(p->mapTo(&window, QPoint(p->width(), 0)).x(), c.width) << i;
        }
        if (c.width == 1280 && c.texts != &full) {
            // The speed pane at its least width, the others by their shares.
            int total = 0;
            for (int i = 1; i < c.texts->size(); ++i)
                total += pane(i)->width();
            const std::vector<int> shares = {10, 20, 17, 11, 18, 12, 15, 13, 14, 13};
            for (int i = 1; i < c.texts->size(); ++i)
                EXPECT_NEAR(pane(i)->width(), total * shares[i] / 133.0, 1.0) << i;
            EXPECT_EQ(pane(0)->width(), pane(0)->minimumWidth());
        }
    }
    editor->SimState.Simulating = 0;
    window.SetupStatusBar();
}

} // namespace
} // namespace kelvor::testing
