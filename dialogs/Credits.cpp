/*
 * Moves the about box's credit lines through a visible band and reads the credit texts.
 * CreditScroller keeps the position and the shown flag of every line. Step moves them up and wraps
 * lines that leave the band to the bottom, and CreditLines supplies the text for the same fixed
 * number of lines.
 */
#include "dialogs/Credits.h"

#include <algorithm>
#include <sstream>

namespace kelvor {

CreditScroller::CreditScroller()
{
    for (int i = 1; i <= LineCount; ++i) {
        Line& line = lines_[static_cast<std::size_t>(i - 1)];
        line.x = LineX(i);
        line.y = i + 4;
        line.shown = line.y <= BandBottom;
    }
}

bool CreditScroller::IsHeading(int i)
{
    return i == 1 || i == 8 || i == 11 || i == 19 || i == 23;
}

double CreditScroller::LineX(int i)
{
    if (IsHeading(i))
        return 1.0;
    if (i == 29)
        return 11.0;
    if (i >= 30 && i <= 32)
        return 7.0;
    return 2.0;
}

void CreditScroller::Step()
{
    for (Line& line : lines_) {
        line.y -= StepSize;
        if (line.y <= BandBottom)
            line.shown = true;
        // The lowest y is taken after the earlier lines of this pass have moved and before the
        // later ones move, so a wrapped line lands one unit below that mix of positions.
        if (line.y < BandTop) {
            double lowest = 0.0;
            for (const Line& other : lines_)
                lowest = std::max(lowest, other.y);
            line.y = lowest + 1.0;
            line.shown = false;
        }
    }
}

std::vector<std::string> CreditLines(const std::string& fileText)
{
    static const char* const builtIn[] = {"KELVOR 4", "", "Reliability block diagrams",
                                          "and availability simulation", "", "", "",
                                          "BUILT WITH", "Built with Qt 6"};
    std::vector<std::string> lines;
    if (fileText.empty()) {
        lines.assign(std::begin(builtIn), std::end(builtIn));
    } else {
        std::istringstream in(fileText);
        std::string line;
        // Reading stops at LineCount lines; a trailing '\r' is removed so files with CRLF line
        // ends give the same texts.
        while (lines.size() < CreditScroller::LineCount && std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
        }
    }
    // Padding with blank lines, or cutting, always gives LineCount entries, the built-in list
    // included.
    lines.resize(CreditScroller::LineCount);
    return lines;
}

} // namespace kelvor
