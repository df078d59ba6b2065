#pragma once
// Names of the diagram file and its companion settings file.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/text/FileNameText.h" // EqualNoCase, LastExtension

namespace kelvor {

// The companion settings file of a diagram file: the name with its last extension
// replaced by "DEF" (PUMP.RBD has PUMP.DEF, x.RBD.bak has x.RBD.DEF); a name
// without extension gets ".DEF" appended.
std::string CompanionName(const std::string& diagramName);

// True when the name's last extension is "RBD" in any case (pump.RBD, pump.rbd).
bool IsDiagramFileName(const std::string& name);

// The companion file to use for a diagram in `folder`: CompanionName, or, when
// that file does not exist, an existing file that differs from it only in the
// case of the extension (pump.def beside pump.rbd). Only the name is returned.
std::string ResolveCompanionName(const std::string& folder, const std::string& diagramName);

// The folder with a trailing '/', as the document keeps it ("" stays "").
std::string FolderWithSeparator(const std::string& folder);

// folder + name as a path.
std::filesystem::path FilePath(const std::string& folder, const std::string& name);

} // namespace kelvor
