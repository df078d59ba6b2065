#include "dialogs/ZoomBoxLogic.h"

#include "dialogs/ZoomSteps.h"

namespace kelvor {

ZoomBoxRecord LoadZoomBox(double zoom)
{
    ZoomBoxRecord rec;
    const int step = ZoomStep(zoom);
    if (step > 0) {
        rec.Button = FirstZoomBoxButtonId + step - 1;
    } else {
        rec.Button = CustomZoomBoxButtonId;
        rec.CustomVal = zoom * ZoomToPercent;
    }
    return rec;
}

std::optional<double> CheckZoomBox(const ZoomBoxRecord& rec, double openingZoom,
                                   std::string& message)
{
    message.clear();
    if (rec.Button >= FirstZoomBoxButtonId && rec.Button < CustomZoomBoxButtonId)
        return StepZoom(rec.Button - FirstZoomBoxButtonId + 1);
    const double v = rec.CustomVal;
    if (v < MinCustomPercent || v > MaxCustomPercent) {
        message = CustomZoomMessage;
        return std::nullopt;
    }
    if (ZoomStep(openingZoom) == 0 && v == openingZoom * ZoomToPercent)
        return openingZoom;
    return v * CustomZoomFactor;
}

CenterZoomView CenterZoomOrigin(double cx, double cy, double zoom)
{
    return {cx - 0.5 * zoom, cy + 0.33 * zoom};
}

} // namespace kelvor
