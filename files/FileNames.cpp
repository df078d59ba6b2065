/*
 * Turns a diagram file name into the name of its companion settings file. When that exact
 * companion does not exist, it looks in the folder for one whose extension differs only in case.
 * FilePath joins folder and name through FolderWithSeparator, so "data" and "data/" give the same
 * path.
 */
#include "files/FileNames.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace kelvor {

std::string CompanionName(const std::string& diagramName)
{
    // LastExtension includes its dot: for "PUMP.RBD" it is ".RBD", so the first 4 characters,
    // "PUMP", are kept and ".DEF" is added.
    return diagramName.substr(0, diagramName.size() - LastExtension(diagramName).size()) + ".DEF";
}

bool IsDiagramFileName(const std::string& name)
{
    return EqualNoCase(LastExtension(name), ".RBD");
}

std::string ResolveCompanionName(const std::string& folder, const std::string& diagramName)
{
    const std::string exact = CompanionName(diagramName);
    std::error_code ec;
    if (std::filesystem::exists(FilePath(folder, exact), ec))
        return exact;

    // Another spelling of the extension, the first in name order.
    const std::string stem = exact.substr(0, exact.size() - 3);
    std::vector<std::string> found;
    const std::filesystem::path dir = folder.empty() ? std::filesystem::path(".")
                                                     : std::filesystem::path(folder);
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Only the last three characters may differ in case; the stem, dot included, must match
        // byte for byte.
        if (name.size() == exact.size() && name.compare(0, stem.size(), stem) == 0 &&
            EqualNoCase(name.substr(stem.size()), "DEF"))
            found.push_back(name);
    }
    if (found.empty())
        return exact;
    // When several case variants exist, the smallest in byte order wins, so uppercase letters come
    // before lowercase.
    return *std::min_element(found.begin(), found.end());
}

std::string FolderWithSeparator(const std::string& folder)
{
    if (folder.empty() || folder.back() == '/')
        return folder;
    return folder + '/';
}

std::filesystem::path FilePath(const std::string& folder, const std::string& name)
{
    return std::filesystem::path(FolderWithSeparator(folder) + name);
}

} // namespace kelvor
