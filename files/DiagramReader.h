#pragma once
// Reads the text of a diagram file into a fresh document through the elements'
// setters, checking every value on the way. A damaged file throws
// FileFormatError; the document is then half-built and must be dropped.

#include <string>

#include "files/FileTokens.h"

namespace kelvor {
class Document;
}

namespace kelvor::files {

void ReadDiagramText(Document& fresh, std::string text);

} // namespace kelvor::files
