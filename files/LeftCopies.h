#pragma once
// What an open says of the temporary files that an interrupted save of the
// diagram or of its companion file left behind (files::LeftTemporaryFiles).
// A complete copy may hold newer data; an incomplete one (a save killed while
// writing it) would replace a whole file with a broken one. The check takes a
// bounded time however many copies there are and however large they are: it
// judges the first few copies of each file, and of each copy it reads a
// bounded part.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace kelvor::files {

// The most of one copy that is read to judge it: more than any companion file
// holds (some 60 KB at most).
inline constexpr std::size_t LeftCopyReadBytes = 128u * 1024u;
// How many copies of one file are judged and named; the others are counted.
inline constexpr std::size_t MaxLeftCopiesJudged = 8;

enum class LeftCopyKind {
    Complete,   // it reads as the file it is a copy of
    Incomplete, // it does not
    Unchecked,  // a diagram copy whose end is too long to check within the bound
};

// Judges `copy`, left by a save of a diagram file (of at most
// `maxDiagramBytes`, the most an open reads) or of a companion file. A copy of
// at most `readBytes` is read whole, and it is complete when it reads as such a
// file (the open diagram is never touched) and, for a diagram, also ends with
// its last line end (a copy cut inside its last line can still read). Of a
// larger diagram copy only the beginning and the end are read: it is complete
// when it starts with the header of a diagram file and ends with the pool
// table that the header announces, after the last link it announces; where a
// save was cut, the end is something else. A companion file is never larger
// than `readBytes`. `bytesRead`: how much of the copy was read.
LeftCopyKind JudgeLeftCopy(const std::filesystem::path& copy, bool isCompanion,
                           std::size_t maxDiagramBytes, std::size_t readBytes = LeftCopyReadBytes,
                           std::size_t* bytesRead = nullptr);

// The notice after an open of folder + name (with its companion file
// `companion`) that names the copies an interrupted save left behind, or
// nothing when there are none.
std::vector<std::string> LeftBehindLines(const std::string& folder, const std::string& name,
                                         const std::string& companion,
                                         std::size_t maxDiagramBytes);

} // namespace kelvor::files
