#pragma once
// The companion settings file of a diagram: the default-block template, the
// simulation settings, the status-face set, the tool-bar choice, the system
// streams, the view and the graph range. The current layout starts with
// "Version4"; files of version 3 are read too, and files of version 2.0 are
// recognised (and refused by the diagram reader).

#include <string>

namespace kelvor {

class Document;

// The file's text for the document (two lines; no line end after the last).
std::string DefFileText(const Document& doc);

// Writes folder + companion name on its own, replacing the file only once it is
// complete. Empty on success, otherwise the reason.
std::string WriteDefFile(const Document& doc, const std::string& folder,
                         const std::string& companionName);

enum class DefReadStatus {
    Read,      // settings and template applied
    NotOpened, // the file could not be opened; nothing changed
    Version2,  // a version 2.0 file: only FileFromVersion2 and FaceName ("Face") changed
    Malformed, // the text is not a companion file; nothing changed
};

struct DefReadResult {
    DefReadStatus status = DefReadStatus::Read;
    std::string error; // for Malformed: where and what ("line 2: ...")
};

// Reads the companion text into the document: clears FileFromVersion2 and
// FileFromVersion3, then applies the template and the settings. The whole text is
// checked before anything changes. The view origin read is stored as the view
// will show it at the zoom read.
DefReadResult ReadDefText(Document& doc, std::string text);

// Reads folder + companion name; on success ModelDir becomes the folder.
DefReadResult ReadDefFile(Document& doc, const std::string& folder,
                          const std::string& companionName);

} // namespace kelvor
