/*
 * Compares file names without regard to ASCII case and looks up entries in a folder, where an
 * empty folder name means the current folder; a file system error makes a look-up report nothing
 * instead of throwing.
 */
#include "platform/text/FileNameText.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace kelvor {

bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // Casting to unsigned char keeps std::toupper defined for bytes above 127, which a
               // plain char would pass as negative values.
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

std::string LastExtension(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    // A leading dot counts too: ".profile" gives ".profile".
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

namespace {

std::filesystem::path FolderPath(const std::string& folder)
{
    return folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder);
}

} // namespace

bool EntryExists(const std::string& folder, const std::string& name)
{
    std::error_code ec;
    // symlink_status does not follow links, so a link that points nowhere still counts; a status
    // that cannot be read counts as absent.
    return !name.empty() &&
           std::filesystem::exists(std::filesystem::symlink_status(FolderPath(folder) / name, ec));
}

std::string ExistingNameNoCase(const std::string& folder, const std::string& name)
{
    // An exact match is taken as it is, with no folder scan.
    if (EntryExists(folder, name))
        return name;
    std::string found;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(FolderPath(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        // Keeping the smallest match in byte order makes the answer independent of directory
        // order: with "data.TXT" and "Data.txt" both present, "Data.txt" wins because 'D' sorts
        // before 'd'.
        if (EqualNoCase(entry, name) && (found.empty() || entry < found))
            found = entry;
    }
    return found;
}

} // namespace kelvor
