#pragma once
// Whole-file reads, and writes of a set of files so that either all of them are
// replaced or none is: each is written in full to a temporary file beside it and
// synced, and only when all are complete are they renamed into place, in the
// order given.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace kelvor::files {

struct FileContent {
    std::filesystem::path path;
    std::string bytes;
};

// The temporary file a save writes before it renames it to `path`.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path);

// Reads the whole file into `bytes`; false when it cannot be opened or read.
bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes);

// True when an existing file must not be replaced: the user may not write it,
// or nobody may (no write permission bit at all: a file made read-only, which
// saves respect even for the superuser, who may write anything). False for a
// file that does not exist.
bool IsWriteProtected(const std::filesystem::path& path);

// Empty on success, otherwise what went wrong (the files that were not yet
// renamed are as they were; the temporary files are removed). Nothing is
// written when one of the files exists and is write-protected. A file that
// replaces another gets the permissions (and, where the system allows, the
// owner and group) of the file it replaces.
std::string WriteFilesTogether(const std::vector<FileContent>& files);

} // namespace kelvor::files
