#pragma once
// Whole-file reads, and writes of a set of files so that either all of them are
// replaced or none is: each is written in full to a fresh temporary file beside
// it and synced, and only when all are complete are they renamed into place, in
// the order given.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/text/InputFile.h"

namespace kelvor::files {

struct FileContent {
    std::filesystem::path path;
    std::string bytes;
};

// Called by WriteFilesTogether after each file has taken its place, with the
// number placed so far. The program passes none; tests stop a save there to see
// what an interruption between two renames leaves behind.
using PlacedHook = std::function<void(std::size_t placed)>;

// Creates a new, empty file for writing beside `path`, named "." + its file
// name + "." + a random part + ".tmp". The name never exists before: an
// existing file or a symbolic link of that name is never opened or followed (a
// fresh name is tried instead). Returns the open descriptor and sets `temp`; -1
// (errno set) when no file could be made.
int CreateTemporaryFile(const std::filesystem::path& path, std::filesystem::path& temp);

// Temporary files that a save of `path` left behind when it was interrupted:
// hidden regular files of the folder named "." + the file name + "." ... ".tmp",
// in name order. A save never writes over them.
std::vector<std::filesystem::path> LeftTemporaryFiles(const std::filesystem::path& path);

// Reads the whole file into `bytes` through text::ReadInputFile; false when it
// is not a readable regular file of bounded size.
bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes);

// True when an existing file must not be replaced: the user may not write it,
// or nobody may (no write permission bit at all: a file made read-only, which
// saves respect even for the superuser, who may write anything). False for a
// file that does not exist.
bool IsWriteProtected(const std::filesystem::path& path);

// Empty on success, otherwise what went wrong (the files that were not yet
// renamed are as they were; the temporary files this save made are removed).
// Nothing is written when one of the files exists and is write-protected, lies
// on a read-only file system (the system's reason is given) or is no plain
// file (a folder, a named pipe, a device or a socket, which it names). A
// file that replaces another gets the permissions (and, where the system
// allows, the owner and group) of the file it replaces.
std::string WriteFilesTogether(const std::vector<FileContent>& files,
                               const PlacedHook& afterPlaced = {});

} // namespace kelvor::files
