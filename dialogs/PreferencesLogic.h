#pragma once
// The preferences dialog without its widgets: the record the form shows, what
// one OK press accepts or refuses, and what an accepted dialog changes.

#include <array>
#include <string>

namespace kelvor {

class Document;
struct DialogContext;

// What the Preferences command hands the dialog and gets back from it. The
// streams come from and go to the document.
struct PreferencesValues {
    int GridShown = 0;
    int SoundOn = 0;
    std::string FaceName = "Face";
    double Zoom = 24.0;
};

inline constexpr int FirstZoomButtonId = 9561; // "20RadButton"; 9565 "100RadButton"
inline constexpr int CustomZoomButtonId = 9566;  // "CustomRadButton"

inline constexpr const char* PrefsZoomMessage = "Zoom value must be between 4 and 100!     ";
inline constexpr const char* StreamWarningLine1 =
    "WARNING: Two or more system streams share the same seed.     ";
inline constexpr const char* StreamWarningLine2 = "Are you sure you want to continue?     ";

// The form's contents.
struct PreferencesRecord {
    int GridShown = 0;
    int SoundOn = 0;
    std::string FaceName;
    int ZoomButton = FirstZoomButtonId; // 9561 .. 9566
    double ZoomValue = 0.0;             // the custom percentage
    std::array<int, 4> Streams{7, 8, 9, 10};

    bool ZoomValueEnabled() const { return ZoomButton == CustomZoomButtonId; }
};

PreferencesRecord LoadPreferences(const PreferencesValues& values, const Document& doc);

// The outcome of one OK press.
struct PreferencesCheck {
    bool Done = false;          // the dialog may close
    bool StreamsTaken = false;  // the four streams pass the test and are taken
    double Zoom = 0.0;          // the zoom chosen (valid when Done)
};

// One OK press: a custom percentage outside 4..100 shows the zoom error and puts
// 30 back into the box; stream numbers whose product is not 5040 (7, 8, 9 and 10
// in any order) ask whether to go on with the previous streams. A custom box
// still holding the value it opened with keeps `opening.Zoom` exactly.
PreferencesCheck CheckPreferences(const DialogContext& ctx, PreferencesRecord& rec,
                                  const PreferencesValues& opening);

// After an accepted OK: the face set into the document (a change marks the
// diagram modified), the streams when taken (a change sets OptionsModified),
// and `values` updated for the command (grid, sound, face, zoom).
void ApplyPreferences(Document& doc, const PreferencesRecord& rec, const PreferencesCheck& check,
                      PreferencesValues& values);

} // namespace kelvor
