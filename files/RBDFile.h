#pragma once
// The diagram file ("Version4" layout, and the older untagged layout for
// reading) and the save and open of a diagram together with its companion
// settings file.
//
// The window's part of the commands (wait cursor, title, grid mode, recent files,
// redraw, the alerts themselves) stays with the editor: these functions return
// what happened and the alert lines to show. The editor's Open command:
//   1. closes the open diagram (which may ask to save; cancel ends Open),
//   2. chooses the name (IsDiagramFileName, else NotValidRBDFileMessage and the
//      dialog again) or takes the recent-file entry,
//   3. calls ReadRBDFile; on failure shows alertLines (alertIsError tells the
//      kind) and, from the dialog, asks again; from a recent file sets the
//      title "KELVOR" and enables menu group 6,
//   4. on success sets the grid mode, rebuilds its scene from the document,
//      applies the view (SetView with ViewOriginX, ViewOriginY), refreshes the
//      model state (title, pool name lists, menus) and shows noticeLines, if
//      any, as an information alert.
// The Save commands call WriteRBDFile with the wait cursor shown and report a
// failure with alertLines as an error alert.

#include <cstddef>
#include <string>
#include <vector>

#include "files/FileIO.h"

namespace kelvor {

class Document;

// The largest diagram file that is opened, and so the largest that a save
// writes: a save whose diagram file would be larger is refused before anything
// is written. A diagram of 7,000 blocks with a value for each of 999 phases
// takes 71 MB; 10,000 blocks and 10,000 nodes with 999 phases about 200 MB.
// Opening a file that its phase values make large takes about one and a half
// times its size in memory (measured: 490 MB in a few seconds and 0.69 GB at
// most); one of the most blocks and nodes without phases, 70 MB, takes about
// three times (0.2 GB). A larger file is refused at once, unread, and so is
// one whose first token runs on past its first 64 KB, far too long to be its
// tag or count. The companion file (some 60 KB at most) is read within
// text::MaxInputFileBytes.
inline constexpr std::size_t MaxDiagramFileBytes = std::size_t{512} * 1024 * 1024;

// The alert for a chosen name whose extension is not RBD.
inline constexpr const char* NotValidRBDFileMessage = "Not a valid RBD file!     ";

// The diagram file's text. Elements whose phase flag is set but that hold no
// phase values yet get their default values first. The phase ends, a block's
// degradation factor, switch probability and costs and a pool's cost have
// fields of two or three decimals; a value typed with more (up to six) is
// written with as many as it needs to read back as typed.
std::string DiagramFileText(Document& doc);

struct SaveResult {
    bool ok = true;
    std::vector<std::string> alertLines; // an error alert to show when not ok
};

// Saves the document as folder + name with its companion settings file. Both are
// written to fresh temporary files first and take the place of the old files
// only when both are complete, the diagram first, so a failed save leaves the
// old files as they were. A diagram whose file would be larger than
// `maxDiagramBytes` (what ReadRBDFile opens) is refused before anything is
// written. On success the change flags (DiagramModified, OptionsModified) are
// cleared; on failure they stay as they are. `afterPlaced` is the test seam of
// files::WriteFilesTogether.
SaveResult WriteRBDFile(Document& doc, const std::string& folder, const std::string& name,
                        const files::PlacedHook& afterPlaced = {},
                        std::size_t maxDiagramBytes = MaxDiagramFileBytes);

enum class DiagramOpenStatus {
    Opened,
    CannotOpen, // the diagram file or its companion file cannot be opened
    Version2,   // the companion file is of version 2.0, which cannot be read
    Malformed,  // one of the files is damaged
};

struct DiagramOpenResult {
    DiagramOpenStatus status = DiagramOpenStatus::Opened;
    std::vector<std::string> alertLines; // the alert to show; empty when opened
    bool alertIsError = true;            // the version 2.0 alert is information
    // When opened: an information alert to show after it, or empty. It names
    // the temporary files that an interrupted save of these files left behind,
    // each as a complete copy (it reads as the file it is a copy of) or an
    // incomplete one, and never advises putting an incomplete one in place.
    std::vector<std::string> noticeLines;
};

// Reads folder + name and its companion settings file into the document. Both
// files are read completely (only regular files of bounded size: the diagram
// file of at most `maxDiagramBytes`; see text::ReadInputFile; one whose first
// token runs on past its first 64 KB is refused from them, the rest unread)
// and checked before anything changes: on any failure the
// document is left exactly as it was, and the alert names the file at fault. On success the document holds the new
// diagram and settings (its earlier elements and pools are gone), ModelName and
// ModelDir name the file, and the change flags are clear. The editor then
// rebuilds its drawing from the document and applies the view (Zoom, ViewOriginX,
// ViewOriginY).
DiagramOpenResult ReadRBDFile(Document& doc, const std::string& folder, const std::string& name,
                              std::size_t maxDiagramBytes = MaxDiagramFileBytes);

// The same from the two files' texts; folder and name only name the files in
// messages and in the document.
DiagramOpenResult ReadRBDTexts(Document& doc, std::string companionText,
                               std::string diagramText, const std::string& folder,
                               const std::string& name);

} // namespace kelvor
