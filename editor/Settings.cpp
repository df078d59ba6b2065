/*
 * Reads and writes the two settings files and works out the recent-file list. Reads go through
 * text::ReadInputFile with a 1 MiB cap. Writes go through QSaveFile, which replaces the whole file
 * only on commit. ReadPrefs takes tokens in order and keeps each default once a token fails.
 * ReadPathsCfg splits its lines itself and checks the version token and the line lengths before
 * building the four entries.
 */
#include "editor/Settings.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "files/FileTokens.h"
#include "model/Document.h"
#include "platform/text/InputFile.h"
#include "platform/text/NumberText.h"
#include "platform/text/OutStream.h"
#include "platform/text/TokenReader.h"

namespace kelvor {

namespace {

// The most a settings file may hold: far above the few lines either file has.
constexpr std::size_t MaxSettingsBytes = 1024u * 1024u;
// The longest line of "paths.cfg" taken: a folder or file name of the system.
constexpr int MaxPathLine = 4096;

// Reads a settings file as every reader of the program does: a regular file of
// bounded size, never waiting on a named pipe.
std::optional<std::string> ReadWhole(const QString& path, text::InputFileResult* result = nullptr)
{
    std::string bytes;
    const text::InputFileResult read =
        text::ReadInputFile(QFile::encodeName(path).toStdString(), bytes, MaxSettingsBytes);
    // The status is handed back even on failure, so ReadPrefs can tell a missing file from an
    // unreadable one.
    if (result)
        *result = read;
    if (!read.Ok())
        return std::nullopt;
    return bytes;
}

bool WriteWhole(const QString& path, const std::string& text)
{
    // QSaveFile writes to a temporary file, and returning without commit discards it, so a failed
    // or short write leaves the old file whole.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(text.data(), static_cast<qint64>(text.size())) !=
        static_cast<qint64>(text.size()))
        return false;
    return f.commit();
}

} // namespace

Preferences ReadPrefs(const QString& path, PrefsSource* source)
{
    Preferences prefs;
    auto set = [&](PrefsSource s) {
        if (source)
            *source = s;
    };
    text::InputFileResult read;
    const auto bytes = ReadWhole(path, &read);
    if (!bytes) {
        set(read.status == text::InputFileStatus::Missing ? PrefsSource::Missing
                                                          : PrefsSource::Unreadable);
        return prefs;
    }
    set(PrefsSource::Read);
    text::TokenReader in(*bytes);
    const std::string face = in.ReadString();
    // A face set is a short name; anything else in its place is no face set.
    if (in.Failed() || files::CharacterCount(face) > files::MaxNameChars)
        return prefs;
    prefs.FaceName = QString::fromStdString(face);
    const long long sound = in.ReadInt();
    if (in.Failed())
        return prefs;
    // Any nonzero value reads as on.
    prefs.SoundOn = sound != 0 ? 1 : 0;
    // The two values between sound and grid are read past and not used. FormatPrefs writes 0 in
    // both.
    in.ReadInt();
    in.ReadInt();
    const long long grid = in.ReadInt();
    if (in.Failed())
        return prefs;
    prefs.GridShown = grid != 0 ? 1 : 0;
    return prefs;
}

std::string FormatPrefs(const Preferences& prefs)
{
    std::string out = prefs.FaceName.toStdString();
    out += ' ';
    // For the defaults the text is "Face", a blank, then "     1", "     0", "     0", "     1"
    // and "     0".
    out += text::FormatInt(prefs.SoundOn ? 1 : 0, 6);
    out += text::FormatInt(0, 6);
    out += text::FormatInt(0, 6);
    out += text::FormatInt(prefs.GridShown ? 1 : 0, 6);
    out += text::FormatInt(0, 6);
    return out;
}

bool WritePrefs(const QString& path, const Preferences& prefs)
{
    return WriteWhole(path, FormatPrefs(prefs));
}

QString SettingsFolderProblem(const QString& folder)
{
    const std::filesystem::path path(QFile::encodeName(folder).toStdString());
    std::error_code ec;
    // create_directories does not report an error when the folder already exists.
    std::filesystem::create_directories(path, ec);
    if (ec)
        return QString::fromStdString(ec.message());
    // Write and search permission are both needed to create the settings files in the folder.
    if (::access(path.c_str(), W_OK | X_OK) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    return QString();
}

std::vector<std::string> SettingsNotKeptLines(const QString& folder, const QString& reason)
{
    return {"KELVOR cannot keep its settings: the folder '" + folder.toStdString() +
                "' cannot be written (" + reason.toStdString() + ").     ",
            "Preferences and recent files apply to this session only.     "};
}

bool IsEmptyRecent(const RecentFile& entry)
{
    return entry.Folder == QLatin1String("file") || entry.Name.isEmpty();
}

QString RecentLabel(const RecentFile& entry)
{
    if (IsEmptyRecent(entry))
        return QString();
    if (entry.Name.size() <= 4)
        return entry.Folder + entry.Name;
    // For example, folder "/d/" and name "plant.rbd" give "/d/plant".
    return entry.Folder + entry.Name.left(entry.Name.size() - 4);
}

RecentList PushRecent(const RecentList& list, const QString& folder, const QString& name)
{
    if (!NamesAFile(name.toStdString()))
        return list;
    const QString key = folder + name;
    const RecentFile top{folder, name};
    // Entries are compared by folder and name joined, so the same file reached under a differently
    // written folder counts as another file.
    auto same = [&](int i) { return list[i].Folder + list[i].Name == key; };
    RecentList out = list;
    if (same(0))
        return out;
    if (same(1)) {
        // For [A,B,C,D], pushing B gives [B,A,C,D], and pushing C gives [C,A,B,D].
        out[1] = list[0];
    } else if (same(2)) {
        out[2] = list[1];
        out[1] = list[0];
    } else {
        // Pushing a new E gives [E,A,B,C]. Pushing the fourth, D, also lands here, and D's old
        // slot is overwritten by C, so D is not listed twice.
        out[3] = list[2];
        out[2] = list[1];
        out[1] = list[0];
    }
    out[0] = top;
    return out;
}

std::string FormatPathsCfg(const RecentList& list)
{
    const std::string end(text::kLineEnd);
    std::string out = "Version4 " + end;
    for (const RecentFile& e : list) {
        out += e.Folder.toStdString() + end;
        out += e.Name.toStdString() + end;
    }
    out += text::FormatInt(0, 6);
    return out;
}

bool WritePathsCfg(const QString& path, const RecentList& list)
{
    return WriteWhole(path, FormatPathsCfg(list));
}

std::optional<RecentList> ReadPathsCfg(const QString& path)
{
    const auto bytes = ReadWhole(path);
    if (!bytes)
        return std::nullopt;
    // Split into lines (CR LF, LF or a lone CR).
    QStringList lines;
    QString current;
    const QString all = QString::fromUtf8(bytes->data(), static_cast<qsizetype>(bytes->size()));
    for (int i = 0; i < all.size(); ++i) {
        const QChar c = all[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << current;
            current.clear();
            if (c == QLatin1Char('\r') && i + 1 < all.size() && all[i + 1] == QLatin1Char('\n'))
                ++i;
        } else {
            current += c;
        }
    }
    // The text after the last break is kept as a line too, even when it is empty.
    lines << current;
    const QString first = lines.value(0).trimmed();
    // Only the first blank-separated word is compared, so "Version4 " with its trailing blank
    // matches.
    if (first.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty) !=
        QLatin1String("Version4"))
        return std::nullopt;
    // A line longer than any path is not a list the program wrote.
    for (int i = 1; i < lines.size() && i <= 8; ++i)
        if (lines[i].size() > MaxPathLine)
            return std::nullopt;
    RecentList list;
    for (int i = 0; i < 4; ++i) {
        const int folderLine = 1 + 2 * i;
        if (folderLine + 1 < lines.size()) {
            list[i] = {lines[folderLine], lines[folderLine + 1]};
        } else {
            list[i] = {QStringLiteral("file"), QString()};
        }
    }
    return list;
}

} // namespace kelvor
