#pragma once
// The zoom choices that the preferences and zoom dialogs offer: five fixed steps
// and a custom percentage. Zoom is 1.2 times the percentage shown (120 is 100 %).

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

} // namespace kelvor
