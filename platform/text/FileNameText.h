#pragma once
// The comparisons of file names that the file readers and the file dialogs share.

#include <string>
#include <string_view>

namespace kelvor {

// Whether two texts are equal but for the case of ASCII letters.
bool EqualNoCase(std::string_view a, std::string_view b);

// The last extension of a file name with its dot (".RBD" of "x.RBD.bak" is
// ".bak"), or "" when the name has no dot.
std::string LastExtension(std::string_view name);

} // namespace kelvor
