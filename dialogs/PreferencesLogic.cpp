/*
 * Turns the editor's preferences and the document's streams into the form's record, judges one OK
 * press, and writes an accepted press back. The dialog calls them in that order: LoadPreferences
 * once, CheckPreferences on each OK until Done, then ApplyPreferences with the last record and
 * check.
 */
#include "dialogs/PreferencesLogic.h"

#include "dialogs/DialogContext.h"
#include "dialogs/ValueBox.h"
#include "dialogs/ZoomSteps.h"
#include "model/Document.h"
#include "model/DocumentEdit.h"

namespace kelvor {

PreferencesRecord LoadPreferences(const PreferencesValues& values, const Document& doc)
{
    PreferencesRecord rec;
    // Any nonzero flag becomes 1, so a GridShown of 5 shows the box checked and comes back as 1.
    rec.GridShown = values.GridShown != 0 ? 1 : 0;
    rec.SoundOn = values.SoundOn != 0 ? 1 : 0;
    rec.FaceName = values.FaceName;
    LoadZoomChoice(values.Zoom, {FirstZoomButtonId, CustomZoomButtonId}, rec.ZoomButton,
                   rec.ZoomValue);
    rec.Streams = doc.SystemStreams;
    return rec;
}

PreferencesCheck CheckPreferences(const DialogContext& ctx, PreferencesRecord& rec,
                                  const PreferencesValues& opening)
{
    PreferencesCheck check;
    // The checks below can only clear Done, so one press may show both the zoom alert and the
    // stream alert.
    check.Done = true;
    if (const std::optional<double> zoom = ChosenZoom(rec.ZoomButton, rec.ZoomValue, opening.Zoom,
                                                      {FirstZoomButtonId, CustomZoomButtonId})) {
        check.Zoom = *zoom;
    } else if (IsNoNumber(rec.ZoomValue)) {
        // No number: refused, and the box keeps the text.
        ctx.Alert({NotANumberMessage("Custom zoom")}, false, false, true);
        check.Done = false;
    } else {
        ctx.Alert({PrefsZoomMessage}, false, false, true);
        rec.ZoomValue = 30.0;
        check.Done = false;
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
    // The comparison is against the face name the command handed in, so it must run before
    // values.FaceName is overwritten below.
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
