#pragma once
// The zoom dialog of Center-Zoom without its widgets: the preselected button,
// the check of OK, and where the view goes afterwards.

#include <optional>
#include <string>

namespace kelvor {

inline constexpr int FirstZoomBoxButtonId = 8211; // "20RadButton"; 8215 "100RadButton"
inline constexpr int CustomZoomBoxButtonId = 8216; // "CusRadButton"
inline constexpr const char* CustomZoomMessage = "Custom zoom value must be between 4 and 100!     ";

struct ZoomBoxRecord {
    int Button = FirstZoomBoxButtonId; // 8211 .. 8216
    double CustomVal = 0.0;            // the custom percentage

    bool CustomValEnabled() const { return Button == CustomZoomBoxButtonId; }
};

// The button of the current zoom, or the custom one showing the zoom in per cent.
ZoomBoxRecord LoadZoomBox(double zoom);

// OK: the zoom chosen, or nothing with `message` set when the custom percentage
// is outside 4..100. A custom box still holding the value it opened with keeps
// `openingZoom` exactly.
std::optional<double> CheckZoomBox(const ZoomBoxRecord& rec, double openingZoom,
                                   std::string& message);

// The view's top-left corner that puts the clicked diagram point (cx, cy) in the
// middle of the view at `zoom` (SetView clamps it to the world).
struct CenterZoomView {
    double X = 0.0;
    double Y = 0.0;
};
CenterZoomView CenterZoomOrigin(double cx, double cy, double zoom);

} // namespace kelvor
