/*
 * Adapts the shared zoom-step helpers to the Center-Zoom dialog's button ids. LoadZoomBox picks
 * the opening button, CheckZoomBox turns an OK into a zoom or an error text, and CenterZoomOrigin
 * places the view.
 */
#include "dialogs/ZoomBoxLogic.h"

#include "dialogs/ValueBox.h"
#include "dialogs/ZoomSteps.h"

namespace kelvor {

ZoomBoxRecord LoadZoomBox(double zoom)
{
    ZoomBoxRecord rec;
    LoadZoomChoice(zoom, {FirstZoomBoxButtonId, CustomZoomBoxButtonId}, rec.Button, rec.CustomVal);
    return rec;
}

std::optional<double> CheckZoomBox(const ZoomBoxRecord& rec, double openingZoom,
                                   std::string& message)
{
    const std::optional<double> zoom = ChosenZoom(rec.Button, rec.CustomVal, openingZoom,
                                                  {FirstZoomBoxButtonId, CustomZoomBoxButtonId});
    // A custom value that is no number gets the not-a-number text; any other refusal gets the
    // range text.
    message = zoom                        ? std::string()
              : IsNoNumber(rec.CustomVal) ? NotANumberMessage("Custom zoom")
                                          : std::string(CustomZoomMessage);
    return zoom;
}

CenterZoomView CenterZoomOrigin(double cx, double cy, double zoom)
{
    // Example: cx 10, cy 5 and zoom 24 give a corner at (-2, 12.92).
    return {cx - 0.5 * zoom, cy + 0.33 * zoom};
}

} // namespace kelvor
