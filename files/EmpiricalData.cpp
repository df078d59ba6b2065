#include "files/EmpiricalData.h"

#include <cmath>
#include <utility>

#include "model/Document.h"
#include "platform/text/InputFile.h"
#include "platform/text/TokenReader.h"

namespace kelvor {

namespace {

// A run of this many zeros ends the data.
constexpr int ZeroRunLimit = 999;

// Reads the next value; false at the end of the data (the end of the text, or a
// token that is not a number).
bool NextValue(text::TokenReader& reader, double& value)
{
    value = reader.ReadReal();
    return !reader.Failed() && !std::isnan(value);
}

// The number of points: the position of the last value that is not 0 before the
// end of the data or a run of 999 zeros.
int CountPoints(text::TokenReader& reader)
{
    int position = 0;
    int lastNonZero = 0;
    int zeros = 0;
    double value = 0.0;
    while (zeros < ZeroRunLimit && NextValue(reader, value)) {
        ++position;
        if (value != 0.0) {
            lastNonZero = position;
            zeros = 0;
        } else {
            ++zeros;
        }
    }
    return lastNonZero;
}

} // namespace

std::vector<double> ReadEmpiricalText(Document& doc, std::string text)
{
    text::TokenReader reader(std::move(text));
    const int found = CountPoints(reader);
    if (found == 0)
        return {};

    const int count = found > MaxEmpiricalPoints ? MaxEmpiricalPoints : found;
    std::vector<double> points;
    points.reserve(static_cast<std::size_t>(count));
    reader.Rewind();
    for (int i = 1; i <= count; ++i) {
        double value = reader.ReadReal();
        if (value < 0.0) {
            doc.ShowAlert({"Negative number not allowed. Data Point " + std::to_string(i) +
                           " being entered as zero!     "},
                          false, false, true);
            value = 0.0;
        } else if (value > MaxEmpiricalValue) {
            doc.ShowAlert({"Data point " + std::to_string(i) +
                           " being reduced to the max number of 999,999,999.999999!     "},
                          false, false, true);
            value = MaxEmpiricalValue;
        } else if (value == 0.0) {
            value = 0.0; // no "-0"
        }
        points.push_back(value);
    }
    if (found > MaxEmpiricalPoints)
        doc.ShowAlert({"The file holds " + std::to_string(found) +
                       " data points; only the first 999 are used.     "},
                      false, false, false);
    return points;
}

EmpiricalFileResult ReadEmpiricalFile(Document& doc, const std::filesystem::path& path)
{
    EmpiricalFileResult result;
    std::string text;
    const text::InputFileResult read = text::ReadInputFile(path, text);
    if (read.status == text::InputFileStatus::Missing) {
        result.message = CannotFindDataFileMessage;
        return result;
    }
    if (!read.Ok()) {
        result.message = "Cannot read the data file '" + path.string() + "': " + read.Reason() +
                         ".     ";
        return result;
    }
    result.opened = true;
    result.points = ReadEmpiricalText(doc, std::move(text));
    return result;
}

std::vector<double> ReadEmpiricalData(Document& doc, const std::filesystem::path& path)
{
    return ReadEmpiricalFile(doc, path).points;
}

} // namespace kelvor
