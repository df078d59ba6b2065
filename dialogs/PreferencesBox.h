#pragma once
// The preferences dialog "OptionsBox" and the zoom dialog "ZoomBox" of
// Center-Zoom. The widgets only show and read their records; the checks and
// what OK changes are in PreferencesLogic and ZoomBoxLogic.

#include <QString>

#include <memory>

#include "dialogs/DialogContext.h"
#include "dialogs/HelpBox.h"
#include "dialogs/PreferencesLogic.h"
#include "dialogs/ZoomBoxLogic.h"

class QAbstractButton;
class QLineEdit;
class QGroupBox;

namespace Ui {
class OptionsBox;
class ZoomBox;
}

namespace kelvor {

class Document;

inline constexpr int PreferencesHelpTopic = 950;
inline constexpr int ZoomBoxHelpTopic = 820;

// The zoom radio buttons of a group box by id, with the value box that the
// custom button enables. A custom value shown at loading and left as it is reads
// back as the exact value loaded, not as its rounded text.
class ZoomChoice {
public:
    ZoomChoice(QGroupBox& group, QLineEdit& value, int customId);
    void Load(int buttonId, double value);
    int Button() const;
    double Value() const;
    void SetValue(double value);
    QAbstractButton* ButtonById(int id) const;
    // The custom box is usable exactly while the custom button is chosen; picking
    // it gives the box the focus.
    void Picked();

private:
    QGroupBox& group_;
    QLineEdit& value_;
    int customId_;
};

class PreferencesBoxObj : public HelpBoxObj {
    Q_OBJECT
public:
    explicit PreferencesBoxObj(const DialogContext& ctx);
    ~PreferencesBoxObj() override;

    void Load(const PreferencesRecord& rec);
    PreferencesRecord Read() const;
    // After a refused OK: the custom percentage the check put back.
    void SetZoomValue(double value) { zoom_->SetValue(value); }
    Ui::OptionsBox& Form() { return *ui_; }

private:
    std::unique_ptr<Ui::OptionsBox> ui_;
    std::unique_ptr<ZoomChoice> zoom_;
};

class ZoomBoxObj : public HelpBoxObj {
    Q_OBJECT
public:
    explicit ZoomBoxObj(const DialogContext& ctx);
    ~ZoomBoxObj() override;

    void Load(const ZoomBoxRecord& rec);
    ZoomBoxRecord Read() const;
    Ui::ZoomBox& Form() { return *ui_; }

private:
    std::unique_ptr<Ui::ZoomBox> ui_;
    std::unique_ptr<ZoomChoice> zoom_;
};

// The Preferences command's dialog. `values` holds the editor's grid, sound,
// face set and zoom; the streams come from the document. Each OK is checked
// (zoom error, stream warning) and the dialog runs again until a pass is done
// or the user cancels. Returns true for an accepted OK: `values` then holds the
// choice, the document the face set (a change marks the diagram modified) and,
// when the stream test passed, the streams (a change sets OptionsModified).
// Cancel, Esc and the close box change nothing.
bool ShowPreferences(const DialogContext& ctx, Document& doc, PreferencesValues& values);

// Center-Zoom's dialog: preselects the button of `zoom`, and on an accepted OK
// sets `zoom` to the choice (a custom percentage outside 4..100 shows the error
// and the dialog runs again). Returns true when OK set the zoom.
bool ShowZoomBox(const DialogContext& ctx, double& zoom);

} // namespace kelvor
