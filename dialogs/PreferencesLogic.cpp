#include "dialogs/PreferencesLogic.h"

#include "dialogs/DialogContext.h"
#include "dialogs/ZoomSteps.h"
#include "model/Document.h"
#include "model/DocumentEdit.h"

namespace kelvor {

PreferencesRecord LoadPreferences(const PreferencesValues& values, const Document& doc)
{
    PreferencesRecord rec;
    rec.GridShown = values.GridShown != 0 ? 1 : 0;
    rec.SoundOn = values.SoundOn != 0 ? 1 : 0;
    rec.FaceName = values.FaceName;
    const int step = ZoomStep(values.Zoom);
    if (step > 0) {
        rec.ZoomButton = FirstZoomButtonId + step - 1;
    } else {
        rec.ZoomButton = CustomZoomButtonId;
        rec.ZoomValue = values.Zoom * ZoomToPercent;
    }
    rec.Streams = doc.SystemStreams;
    return rec;
}

PreferencesCheck CheckPreferences(const DialogContext& ctx, PreferencesRecord& rec,
                                  const PreferencesValues& opening)
{
    PreferencesCheck check;
    check.Done = true;
    if (rec.ZoomButton >= FirstZoomButtonId && rec.ZoomButton < CustomZoomButtonId) {
        check.Zoom = StepZoom(rec.ZoomButton - FirstZoomButtonId + 1);
    } else {
        const double v = rec.ZoomValue;
        if (v < MinCustomPercent || v > MaxCustomPercent) {
            ctx.Alert({PrefsZoomMessage}, false, false, true);
            rec.ZoomValue = 30.0;
            check.Done = false;
        } else if (ZoomStep(opening.Zoom) == 0 && v == opening.Zoom * ZoomToPercent) {
            check.Zoom = opening.Zoom; // the custom zoom it opened with, unchanged
        } else {
            check.Zoom = v * CustomZoomFactor;
        }
    }
    const auto& s = rec.Streams;
    if (static_cast<long long>(s[0]) * s[1] * s[2] * s[3] == 5040) {
        check.StreamsTaken = true;
    } else if (ctx.Alert({StreamWarningLine1, StreamWarningLine2}, true, false, false) == 0) {
        check.Done = false;
    }
    return check;
}

void ApplyPreferences(Document& doc, const PreferencesRecord& rec, const PreferencesCheck& check,
                      PreferencesValues& values)
{
    values.GridShown = rec.GridShown;
    values.SoundOn = rec.SoundOn;
    values.Zoom = check.Zoom;
    DocumentEdit edit(doc);
    if (rec.FaceName != values.FaceName) {
        doc.Companion.FaceName = rec.FaceName;
        edit.SettingsChanged();
    }
    values.FaceName = rec.FaceName;
    if (check.StreamsTaken && rec.Streams != doc.SystemStreams) {
        doc.SystemStreams = rec.Streams;
        doc.OptionsModified = 1;
    }
    edit.Commit();
}

} // namespace kelvor
