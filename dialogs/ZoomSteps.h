#pragma once
// The zoom choices that the preferences and zoom dialogs offer: five fixed steps
// and a custom percentage. Zoom is 1.2 times the percentage shown (120 is 100 %).

#include <optional>

namespace kelvor {

// A custom percentage becomes a zoom by this factor (the double just above 1.2)...
inline constexpr double CustomZoomFactor = 1.2000000000000002;
// ...and a zoom is shown as a percentage by this one.
inline constexpr double ZoomToPercent = 0.8333333333333333;
inline constexpr double MinCustomPercent = 4.0;
inline constexpr double MaxCustomPercent = 100.0;

// 1 to 5 for a zoom equal to 24, 48, 72, 96 or 120 (20 % to 100 %); 0 for any
// other zoom (a custom one).
inline int ZoomStep(double zoom)
{
    for (int step = 1; step <= 5; ++step)
        if (zoom == 24.0 * step)
            return step;
    return 0;
}

// The zoom of step 1 to 5.
inline double StepZoom(int step)
{
    return 24.0 * step;
}

// The radio buttons of a dialog that offers the choices: the five steps from
// FirstId on, then Custom with its percentage box.
struct ZoomButtons {
    int FirstId;
    int CustomId;
};

// How a dialog opens on `zoom`: the button of its step, or Custom with the
// percentage shown (percent is left alone for a step).
inline void LoadZoomChoice(double zoom, ZoomButtons ids, int& button, double& percent)
{
    const int step = ZoomStep(zoom);
    if (step > 0) {
        button = ids.FirstId + step - 1;
    } else {
        button = ids.CustomId;
        percent = zoom * ZoomToPercent;
    }
}

// The zoom chosen: a step's zoom, or the custom percentage as a zoom (the
// zoom the dialog opened with when that was custom and the percentage is
// unchanged, so that it is kept exactly); nothing when the percentage is
// outside 4 to 100 or no number.
inline std::optional<double> ChosenZoom(int button, double percent, double openingZoom,
                                        ZoomButtons ids)
{
    if (button >= ids.FirstId && button < ids.CustomId)
        return StepZoom(button - ids.FirstId + 1);
    if (!(percent >= MinCustomPercent && percent <= MaxCustomPercent))
        return std::nullopt;
    if (ZoomStep(openingZoom) == 0 && percent == openingZoom * ZoomToPercent)
        return openingZoom;
    return percent * CustomZoomFactor;
}

} // namespace kelvor
