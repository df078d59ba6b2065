#pragma once
// Reads the text of a diagram file into a fresh document through the elements'
// setters, checking every value on the way. A damaged file throws
// FileFormatError; the document is then half-built and must be dropped.

#include <cstddef>
#include <string>
#include <string_view>

#include "files/FileTokens.h"

namespace kelvor {
class Document;
}

namespace kelvor::files {

void ReadDiagramText(Document& fresh, std::string text);

// How many bytes of a diagram file an open reads first, to judge its first token.
inline constexpr std::size_t DiagramHeadBytes = 64u * 1024u;

// `head`: the first bytes of a diagram file, the rest unread. A diagram file
// starts with its tag "Version4" or, in the older layout, its number of
// blocks; when its first token runs on past the head with more characters
// than any word a file may hold, the read's error for it ("line N: expected
// ..."), so that the file is refused without reading the rest. Otherwise
// empty: the whole file is read as usual.
std::string OverLongFirstToken(std::string_view head);

} // namespace kelvor::files
