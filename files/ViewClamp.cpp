/*
 * Clamps a requested view origin for a zoom. x is kept within 0..120 - zoom, and y is capped at 80
 * and then raised to a floor that grows with the zoom.
 */
#include "files/ViewClamp.h"

namespace kelvor {

double ViewHeightFactor(double zoom, bool simulating, bool aoGraphShown)
{
    if (simulating && aoGraphShown)
        return 6.9;
    if (zoom == 120.0 || simulating)
        return 12.85;
    return 12.75;
}

ViewOrigin ClampViewOrigin(double zoom, double x, double y, bool simulating, bool aoGraphShown)
{
    const double factor = ViewHeightFactor(zoom, simulating, aoGraphShown);
    ViewOrigin v;
    v.x = x >= 0.0 ? x : 0.0;
    if (v.x + zoom > 120.0)
        v.x = 120.0 - zoom;
    v.y = y <= 80.0 ? y : 80.0;
    // For example, zoom 40 with factor 12.75 gives a floor of 25.5. The floor is applied after the
    // cap, so it wins over 80.
    if (v.y < 0.05 * factor * zoom)
        v.y = 0.05 * factor * zoom;
    return v;
}

} // namespace kelvor
