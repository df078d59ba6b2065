#pragma once
// The comparisons and look-ups of file names that the file readers and the
// file dialogs share.

#include <string>
#include <string_view>

namespace kelvor {

// Whether two texts are equal but for the case of ASCII letters.
bool EqualNoCase(std::string_view a, std::string_view b);

// The last extension of a file name with its dot (".RBD" of "x.RBD.bak" is
// ".bak"), or "" when the name has no dot.
std::string LastExtension(std::string_view name);

// Whether `folder` holds an entry named exactly `name` (a file, a folder, or
// a link, also one that points nowhere: a save of that name would replace it).
bool EntryExists(const std::string& folder, const std::string& name);

// The name under which a file (or any other entry) of `name` exists in
// `folder` when the case of ASCII letters is ignored: `name` itself when it
// exists, otherwise the first such entry in name order; "" when there is none
// (or the folder cannot be read).
std::string ExistingNameNoCase(const std::string& folder, const std::string& name);

} // namespace kelvor
