#pragma once
// The text of the printer set-up file that the program leaves beside the
// viewer's exchange file ("key=value" lines: printer, size, custom, orientation,
// units, margins), read value by value: a value that is malformed or out of
// range is refused on its own and the others still count. What the values mean
// on a page (whether margins leave room to print, whether a custom paper is a
// paper at all) the printing side judges with the page sizes it knows.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvor::files {

// The most of a printer set-up file that is read: it holds six short lines.
inline constexpr std::size_t MaxPrinterSetupBytes = 4096;

// Papers are numbered as the printing side numbers its standard sizes, from 0
// to LastPaperId; CustomPaperId is a paper of the size the "custom" line gives.
inline constexpr int CustomPaperId = 31;
inline constexpr int LastPaperId = 118;
// Page units: millimetre, point, inch, pica, didot, cicero (0 to 5).
inline constexpr int LastPageUnit = 5;
// A custom paper is a paper from 1 cm to 5 m a side; no margin is wider.
inline constexpr double MinPaperSideMm = 10.0;
inline constexpr double MaxPaperSideMm = 5000.0;

struct PaperValue {
    int Id = 0;
    // Only for CustomPaperId: the size in Unit.
    double Width = 0.0;
    double Height = 0.0;
    int Unit = 0;
};

struct MarginsValue {
    double Left = 0.0;
    double Top = 0.0;
    double Right = 0.0;
    double Bottom = 0.0; // each from 0 to MaxPaperSideMm
    int Unit = 0;        // the "units" line
};

struct PrinterSetupValues {
    std::optional<std::string> Printer; // empty: no named printer (a PDF file)
    std::optional<PaperValue> Paper;
    std::optional<int> Orientation; // 0 portrait, 1 landscape
    std::optional<MarginsValue> Margins;
    // The keys whose values were refused ("size", "orientation", "margins"), in
    // that order; a value that is not there at all is not refused.
    std::vector<std::string> Refused;

    bool Empty() const { return !Printer && !Paper && !Orientation && !Margins; }
};

// The values of a printer set-up text (LF or CR LF lines; unknown keys and
// lines without "=" are passed over; of a key given twice the last counts).
// "size" needs a whole number from 0 to LastPaperId, and for CustomPaperId a
// "custom" line of two sizes from MinPaperSideMm to MaxPaperSideMm and their
// unit; "orientation" 0 or 1; "margins" four numbers from 0 to MaxPaperSideMm
// and a valid "units" line for them.
PrinterSetupValues ParsePrinterSetupText(std::string_view text);

} // namespace kelvor::files
