#pragma once
// The fixed colour table of the diagram: elements, links, labels and the grid
// name their colours by number. Every number maps to one colour here, so the
// look of the whole drawing is tuned in one place.

#include <QColor>

namespace kelvor {

// Colour for a colour code. Codes the program uses:
//   0 black            1 link (dark slate)      2 red (failed)
//   3 green (good)     4 blue (node Ao text)    5 amber (degraded)
//   6 cyan (event ready)  7 crimson (event failed)  9 grey (dark)
//   11 violet (idle while system down, debug)   16 teal (event succeeded)
//   20 blue (start and end nodes)   26 dark blue (frozen grid)
//   31 orange (waiting, debug)      50 olive (standby idle, debug)
//   58 dark yellowish red (grid border)
// Unknown codes fall back to a neutral grey.
QColor PaletteColour(int code);

// Colours of the editing look (not numbered in the diagram data).
QColor CanvasColour();       // the view's background inside the world
QColor OutsideWorldColour(); // the view's background outside the world
QColor BlockFillColour();    // a block while editing
QColor BlockEdgeColour();
QColor EventFillColour();    // an event block while editing
QColor LabelColour();        // element labels
QColor SelectionColour();    // selection outline

} // namespace kelvor
