// The preferences and zoom dialogs' logic without widgets: opening values, the
// zoom steps, the custom percentage, the stream test and what OK changes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/DialogContext.h"
#include "dialogs/PreferencesLogic.h"
#include "dialogs/ZoomBoxLogic.h"
#include "model/Alerts.h"
#include "model/Document.h"
#include "tests/support/RecordingAlerts.h"

namespace kelvor {
namespace {

// Wires the recording alerts into the dialog context, so CheckPreferences reports into alerts.
// Each loop case builds its own Fixture, so alerts never carry over from one case to the next.
struct Fixture {
    Document doc;
    RecordingAlerts alerts;
    DialogContext ctx;
    Fixture() { ctx.Alerts = &alerts; }
};

// Fixes the grid, sound and face values, so that only the zoom varies between calls.
PreferencesValues Values(double zoom)
{
    PreferencesValues v;
    v.GridShown = 1;
    v.SoundOn = 0;
    v.FaceName = "Face";
    v.Zoom = zoom;
    return v;
}

TEST(PreferencesBoxLogicTest, OpeningZoomSelectsItsButton)
{
    Document doc;
    // Each case is an opening zoom, the button expected to be preselected and the custom
    // percentage expected to be loaded. Only button 9566 loads a value and enables the value
    // field.
    const struct {
        double zoom;
        int button;
        double value;
    } cases[] = {
        {24.0, 9561, 0.0},  {48.0, 9562, 0.0}, {72.0, 9563, 0.0}, {96.0, 9564, 0.0},
        {120.0, 9565, 0.0}, {60.0, 9566, 49.99999999999999},
        {24.000000000000004, 9566, 20.0}, // a custom 20 is not the 20 % step
    };
    for (const auto& c : cases) {
        const PreferencesRecord rec = LoadPreferences(Values(c.zoom), doc);
        EXPECT_EQ(rec.ZoomButton, c.button) << c.zoom;
        EXPECT_EQ(rec.ZoomValue, c.value) << c.zoom;
        EXPECT_EQ(rec.ZoomValueEnabled(), c.button == 9566);
    }
    // Apart from zoom, loading copies grid, sound and face from the values, and takes the streams
    // from the document, which start as 7, 8, 9, 10.
    const PreferencesRecord rec = LoadPreferences(Values(24.0), doc);
    EXPECT_EQ(rec.GridShown, 1);
    EXPECT_EQ(rec.SoundOn, 0);
    EXPECT_EQ(rec.FaceName, "Face");
    EXPECT_EQ(rec.Streams, (std::array<int, 4>{7, 8, 9, 10}));
}

TEST(PreferencesBoxLogicTest, ZoomChoices)
{
    // Each case is a chosen button, a custom value, whether the check passes and the zoom it
    // yields. The custom zooms equal the value times 1.2 in doubles: 4 gives 4.800000000000001 and
    // 50 gives 60.00000000000001. Values outside 4 to 100, such as 3.99 and 100.01, fail.
    const struct {
        int button;
        double value;
        bool done;
        double zoom;
    } cases[] = {
        {9561, 0, true, 24.0},
        {9562, 0, true, 48.0},
        {9563, 0, true, 72.0},
        {9564, 0, true, 96.0},
        {9565, 0, true, 120.0},
        {9566, 4.0, true, 4.800000000000001},
        {9566, 100.0, true, 120.00000000000001},
        {9566, 20.0, true, 24.000000000000004},
        {9566, 3.99, false, 0.0},
        {9566, 100.01, false, 0.0},
    };
    for (const auto& c : cases) {
        // A fresh fixture for each case keeps the alert count per case at zero or one.
        Fixture f;
        PreferencesRecord rec = LoadPreferences(Values(24.0), f.doc);
        rec.ZoomButton = c.button;
        rec.ZoomValue = c.value;
        const PreferencesCheck check = CheckPreferences(f.ctx, rec, Values(24.0));
        EXPECT_EQ(check.Done, c.done) << c.button << " " << c.value;
        if (c.done) {
            EXPECT_EQ(check.Zoom, c.zoom);
            EXPECT_TRUE(f.alerts.alerts.empty());
        } else {
            ASSERT_EQ(f.alerts.alerts.size(), 1u);
            EXPECT_EQ(f.alerts.alerts[0].lines,
                      std::vector<std::string>{"Zoom value must be between 4 and 100!     "});
            EXPECT_TRUE(f.alerts.alerts[0].isError);
            EXPECT_FALSE(f.alerts.alerts[0].offerCancel);
            // After a rejected value, the check puts 30 back into the record's custom field.
            EXPECT_EQ(rec.ZoomValue, 30.0);
        }
    }
}

// A custom zoom that is loaded and checked unchanged must come back bit for bit, and not pass
// through the percentage and back. Otherwise 37.123456789 could drift by rounding.
TEST(PreferencesBoxLogicTest, AnUnchangedCustomZoomIsKeptExactly)
{
    Fixture f;
    const double zoom = 37.123456789;
    PreferencesRecord rec = LoadPreferences(Values(zoom), f.doc);
    const PreferencesCheck check = CheckPreferences(f.ctx, rec, Values(zoom));
    ASSERT_TRUE(check.Done);
    EXPECT_EQ(check.Zoom, zoom);
}

TEST(PreferencesBoxLogicTest, StreamTest)
{
    // Each case is the streams entered, the answer to the warning, and whether a warning, a pass
    // and a change of the document's streams are expected. Reordering distinct seeds passes
    // quietly. A repeated seed, and also {1, 2, 3, 4}, warn; answering 1 still passes but keeps
    // the old streams, and answering 0 fails.
    const struct {
        std::array<int, 4> streams;
        int answer;
        bool warned;
        bool done;
        bool taken;
    } cases[] = {
        {{10, 9, 8, 7}, 1, false, true, true},
        {{7, 8, 9, 10}, 1, false, true, true},
        {{7, 7, 9, 10}, 1, true, true, false},
        {{7, 7, 9, 10}, 0, true, false, false},
        {{1, 2, 3, 4}, 1, true, true, false},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.alerts.answer = c.answer;
        PreferencesRecord rec = LoadPreferences(Values(24.0), f.doc);
        rec.Streams = c.streams;
        const PreferencesCheck check = CheckPreferences(f.ctx, rec, Values(24.0));
        EXPECT_EQ(check.Done, c.done);
        EXPECT_EQ(check.StreamsTaken, c.taken);
        ASSERT_EQ(f.alerts.alerts.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_EQ(f.alerts.alerts[0].lines,
                      (std::vector<std::string>{
                          "WARNING: Two or more system streams share the same seed.     ",
                          "Are you sure you want to continue?     "}));
            EXPECT_TRUE(f.alerts.alerts[0].offerCancel);
            EXPECT_FALSE(f.alerts.alerts[0].isError);
        }
        if (c.done) {
            // ApplyPreferences only runs for checks that passed, as in the dialog.
            PreferencesValues v = Values(24.0);
            ApplyPreferences(f.doc, rec, check, v);
            const std::array<int, 4> opening{7, 8, 9, 10};
            // Untaken streams leave the document at its opening 7, 8, 9, 10.
            EXPECT_EQ(f.doc.SystemStreams, c.taken ? c.streams : opening);
            // Only a taken set whose first seed moved from 7 marks the options modified. {7, 8, 9,
            // 10} equals the opening set and leaves the flag at 0.
            EXPECT_EQ(f.doc.OptionsModified, c.taken && c.streams[0] != 7 ? 1 : 0);
        }
    }
}

TEST(PreferencesBoxLogicTest, ZoomErrorComesBeforeTheStreamWarningAndKeepsTheDialogOpen)
{
    // Whatever the answer to the stream warning, the zoom error has already failed the check. Both
    // alerts still appear, the zoom error first.
    for (int answer : {0, 1}) {
        Fixture f;
        f.alerts.answer = answer;
        PreferencesRecord rec = LoadPreferences(Values(24.0), f.doc);
        rec.ZoomButton = 9566;
        rec.ZoomValue = 101;
        rec.Streams = {7, 7, 9, 10};
        const PreferencesCheck check = CheckPreferences(f.ctx, rec, Values(24.0));
        EXPECT_FALSE(check.Done);
        ASSERT_EQ(f.alerts.alerts.size(), 2u);
        EXPECT_EQ(f.alerts.alerts[0].lines[0], "Zoom value must be between 4 and 100!     ");
        EXPECT_EQ(f.alerts.alerts[1].lines[0],
                  "WARNING: Two or more system streams share the same seed.     ");
    }
}

TEST(PreferencesBoxLogicTest, ApplyWritesGridSoundFaceAndZoom)
{
    Fixture f;
    PreferencesRecord rec = LoadPreferences(Values(24.0), f.doc);
    rec.GridShown = 0;
    rec.SoundOn = 1;
    // 9565 is the button whose zoom the ZoomChoices table gives as 120.
    rec.ZoomButton = 9565;
    PreferencesCheck check = CheckPreferences(f.ctx, rec, Values(24.0));
    PreferencesValues v = Values(24.0);
    ApplyPreferences(f.doc, rec, check, v);
    EXPECT_EQ(v.GridShown, 0);
    EXPECT_EQ(v.SoundOn, 1);
    EXPECT_EQ(v.Zoom, 120.0);
    EXPECT_EQ(v.FaceName, "Face");
    // Applying a face equal to the current one leaves the diagram unmodified.
    EXPECT_EQ(f.doc.DiagramModified, 0); // the face set did not change

    // A new face goes into both the document's companion and the values, and it marks the diagram
    // modified, not the options.
    rec.FaceName = "Lamp";
    check = CheckPreferences(f.ctx, rec, Values(24.0));
    ApplyPreferences(f.doc, rec, check, v);
    EXPECT_EQ(f.doc.Companion.FaceName, "Lamp");
    EXPECT_EQ(v.FaceName, "Lamp");
    EXPECT_EQ(f.doc.DiagramModified, 1);
    EXPECT_EQ(f.doc.OptionsModified, 0);
}

TEST(ZoomBoxLogicTest, PreselectionAndChoices)
{
    // The zoom box uses its own button ids, 8211 to 8216. A zoom of 72 preselects a fixed step,
    // while 60 matches no step, so 8216 and its value field are used.
    EXPECT_EQ(LoadZoomBox(72.0).Button, 8213);
    EXPECT_FALSE(LoadZoomBox(72.0).CustomValEnabled());
    const ZoomBoxRecord custom = LoadZoomBox(60.0);
    EXPECT_EQ(custom.Button, 8216);
    EXPECT_EQ(custom.CustomVal, 49.99999999999999);
    EXPECT_TRUE(custom.CustomValEnabled());

    // CheckZoomBox takes the chosen button and value plus the current zoom. It returns the new
    // zoom, or no value and an error message.
    const struct {
        int button;
        double value;
        bool ok;
        double zoom;
    } cases[] = {
        {8211, 0, true, 24.0},       {8213, 0, true, 72.0},   {8215, 0, true, 120.0},
        {8216, 50, true, 60.00000000000001}, {8216, 4, true, 4.800000000000001},
        {8216, 3, false, 0.0},       {8216, 101, false, 0.0},
    };
    for (const auto& c : cases) {
        std::string message;
        const auto zoom = CheckZoomBox({c.button, c.value}, 24.0, message);
        EXPECT_EQ(zoom.has_value(), c.ok) << c.button << " " << c.value;
        if (c.ok) {
            EXPECT_EQ(*zoom, c.zoom);
            EXPECT_EQ(message, "");
        } else {
            EXPECT_EQ(message, "Custom zoom value must be between 4 and 100!     ");
        }
    }
    std::string message;
    // A custom zoom that is loaded and passed back with the same current zoom returns exactly, as
    // in the preferences dialog.
    EXPECT_EQ(CheckZoomBox(LoadZoomBox(33.3), 33.3, message), 33.3);
}

TEST(ZoomBoxLogicTest, CenterZoomPutsThePointInTheMiddle)
{
    // Traced: the X origin is 60 minus half of 24, which is 48, and the Y origin is 40 plus 0.33
    // times 24, which is 47.92.
    const CenterZoomView v = CenterZoomOrigin(60.0, 40.0, 24.0);
    EXPECT_DOUBLE_EQ(v.X, 48.0);
    EXPECT_DOUBLE_EQ(v.Y, 40.0 + 0.33 * 24.0);
}

} // namespace
} // namespace kelvor
