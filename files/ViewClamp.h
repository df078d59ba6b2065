#pragma once
// Where the view's top-left corner may lie for a zoom: the arithmetic part of
// setting the view, shared by the companion-file reader (which stores the origin
// it read as the view will show it) and the editor.

namespace kelvor {

struct ViewOrigin {
    double x = 0.0;
    double y = 0.0;
};

// The factor of the visible height: 6.9 on the simulation screen with the
// availability graphs, 12.85 at zoom 120 or on the simulation screen, else 12.75.
double ViewHeightFactor(double zoom, bool simulating, bool aoGraphShown);

// (x, y) moved into the diagram world: 0 <= x <= 120 - zoom and
// 0.05 * factor * zoom <= y <= 80.
ViewOrigin ClampViewOrigin(double zoom, double x, double y, bool simulating = false,
                           bool aoGraphShown = false);

} // namespace kelvor
