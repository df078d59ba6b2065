#pragma once
// The about box's scrolling credits: 38 lines that move up through a visible band
// and wrap round below the last line. Positions are in the box's line units (one
// unit per line, y growing downwards); the band runs from 5 to 11.

#include <array>
#include <string>
#include <vector>

namespace kelvor {

class CreditScroller {
public:
    static constexpr int LineCount = 38;
    static constexpr double BandTop = 5.0;     // a line above it wraps round
    static constexpr double BandBottom = 11.0; // a line at or above it is shown
    static constexpr double StepSize = 0.1;    // one scrolling pass

    struct Line {
        double x = 0.0;
        double y = 0.0;
        bool shown = false;
    };

    // Line i (1-based) starts at y = i + 4; the first seven lines are shown.
    CreditScroller();

    // One pass over the lines, first to last: each moves up one step and shows
    // once it is inside the band; a line that leaves the band at the top goes
    // one unit below the lowest line and hides.
    void Step();

    // Line i, 1-based.
    const Line& At(int i) const { return lines_[static_cast<std::size_t>(i - 1)]; }

    // The x of line i: headings at 1, the closing group further in, the rest at 2.
    static double LineX(int i);
    static bool IsHeading(int i);
    // The closing group (lines 29 to 32), which names the makers: the box
    // centres its lines on one axis.
    static bool IsClosingGroup(int i) { return i >= 29 && i <= 32; }

private:
    std::array<Line, LineCount> lines_;
};

// The 38 credit lines from the text of a credits file (one line each; missing
// lines are blank, extra lines dropped). An empty text gives the built-in lines.
std::vector<std::string> CreditLines(const std::string& fileText);

} // namespace kelvor
