#pragma once
// Empirical data files ("*.DAT"): a plain sequence of reals separated by any
// whitespace, read as the points of an empirical distribution.

#include <filesystem>
#include <string>
#include <vector>

#include "model/DialogBounds.h"

namespace kelvor {

class Document;

// The most points an empirical distribution holds.
inline constexpr int MaxEmpiricalPoints = 999;
// The largest value of a point.
inline constexpr double MaxEmpiricalValue = bounds::MaxDataPoint;

// The message for a data file that does not exist.
inline constexpr const char* CannotFindDataFileMessage = "Cannot find specified file!     ";

struct EmpiricalFileResult {
    bool opened = false;        // the file was read (its points may still be none)
    std::string message;        // when not opened: the one-line error alert
    std::vector<double> points;
};

// Reads the points of the file. Values after the last value that is not 0 are
// dropped, and a run of 999 zeros, or a token that is not a number, ends the list.
// A negative point is entered as 0 and a point above the largest value as that
// value, each with an error alert; of more than 999 points the first 999 are kept
// and the user is told. Alerts go through the document's alert service. Only a
// regular file of bounded size is read (text::ReadInputFile): one that does not
// exist gives CannotFindDataFileMessage, any other that cannot be read a message
// naming it and the reason.
EmpiricalFileResult ReadEmpiricalFile(Document& doc, const std::filesystem::path& path);

// The points of ReadEmpiricalFile; none when the file cannot be read.
std::vector<double> ReadEmpiricalData(Document& doc, const std::filesystem::path& path);

// The same from the file's text.
std::vector<double> ReadEmpiricalText(Document& doc, std::string text);

} // namespace kelvor
