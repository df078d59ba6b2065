#pragma once
// The user's two settings files: "PREFS.CFG" (status-face set, sound, grid)
// and "paths.cfg" (the four recent diagram files), and the rules of the
// recent-file list. They live in the user's configuration folder
// (Editor::ConfigDir); the program folder's files seed a user's first start.

#include <QString>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "editor/Editor.h"

namespace kelvor {

inline constexpr const char* PrefsFileName = "PREFS.CFG";
inline constexpr const char* PathsFileName = "paths.cfg";

struct Preferences {
    QString FaceName = QStringLiteral("Face");
    int SoundOn = 1;
    int GridShown = 1;
};

enum class PrefsSource {
    Missing,    // no file: every value is its default
    Unreadable, // the file exists but cannot be opened: defaults
    Read,       // read; values missing from a short file kept their defaults
};

// Reads "PREFS.CFG" at `path` (only a regular file of bounded size; see
// text::ReadInputFile). Each value the file lacks (or that does not parse, or a
// face set longer than a name may be) keeps its default, so an empty or short
// file never gives an empty face set.
Preferences ReadPrefs(const QString& path, PrefsSource* source = nullptr);
// The file's text: the face set, one blank, then 1/0 (sound), 0, 0, 1/0 (grid)
// and 0, each right-aligned in six characters, no line end.
std::string FormatPrefs(const Preferences& prefs);
// Writes the file; false when it could not be written (the caller keeps the
// preferences for the run).
bool WritePrefs(const QString& path, const Preferences& prefs);

// Makes the user's settings folder when it is missing; empty when the program
// can write there, otherwise the system's reason.
QString SettingsFolderProblem(const QString& folder);
// The notice, shown once at start-up, that settings cannot be kept.
std::vector<std::string> SettingsNotKeptLines(const QString& folder, const QString& reason);

using RecentList = std::array<RecentFile, 4>;

// An entry that stands for no file (its folder is "file", or it has no name).
bool IsEmptyRecent(const RecentFile& entry);
// Menu label: the folder followed by the name without its last four characters
// (the extension and its dot); a name of four characters or fewer is shown
// whole; an empty entry shows an empty label.
QString RecentLabel(const RecentFile& entry);
// The list after a diagram file was closed: (folder, name) goes to the top; an
// entry already among the first three moves up; otherwise the fourth drops
// out. "Unnamed RBD" and "NoFile" leave the list as it is.
RecentList PushRecent(const RecentList& list, const QString& folder, const QString& name);

// "Version4 ", then folder and name of each entry on lines of their own (CR LF),
// then a 0 right-aligned in six characters with no line end.
std::string FormatPathsCfg(const RecentList& list);
bool WritePathsCfg(const QString& path, const RecentList& list);
// Reads a "paths.cfg"; nothing when it cannot be opened (only a regular file of
// bounded size is read), its first token is not "Version4" or one of its entries
// is longer than a path may be. Lines missing at the end give empty entries.
std::optional<RecentList> ReadPathsCfg(const QString& path);

} // namespace kelvor
