// The main window taken away by the window system: it is told by a native
// event, and then ends the program as its close box would, or comes back when
// the close request does not go through.

#include <gtest/gtest.h>

#include <QTest>

#include <cstdint>
#include <cstring>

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

} // namespace
} // namespace kelvor::testing
