/*
 * Builds the preferences and zoom dialogs, which share a ZoomChoice over a group of zoom radio
 * buttons and a custom value box. Each dialog loads a record into its widgets, runs, and then
 * reads a record back. The Show functions loop, running the dialog again until the record passes
 * its check or the user leaves by another button. ZoomChoice finds buttons by an integer "id"
 * property and enables the value box only while the custom button is checked.
 */
#include "dialogs/PreferencesBox.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "dialogs/ButtonRow.h"
#include "dialogs/ValueBox.h"
#include "ui_OptionsBox.h"
#include "ui_ZoomBox.h"

namespace kelvor {

namespace {

// The fixed zoom buttons' reference names begin with their percentage, which
// no C++ member can: the form names them RadButton20 ... and they are renamed.
void RenameZoomButtons(QGroupBox& group)
{
    for (QRadioButton* b : group.findChildren<QRadioButton*>()) {
        const QString name = b->objectName();
        if (name.startsWith(QLatin1String("RadButton")))
            b->setObjectName(name.mid(9) + QLatin1String("RadButton"));
    }
}

void ShowComboText(QComboBox& combo, const QString& text)
{
    int i = combo.findText(text);
    // A text missing from the list, such as a stored face or stream value, is appended and
    // selected, so the loaded value still shows.
    if (i < 0) {
        combo.addItem(text);
        i = combo.count() - 1;
    }
    combo.setCurrentIndex(i);
}

} // namespace

// ---- zoom choice ----------------------------------------------------------------------

ZoomChoice::ZoomChoice(QGroupBox& group, QLineEdit& value, int customId)
    : group_(group), value_(value), customId_(customId)
{
    // The group is the context object, so these connections end when the group is destroyed.
    for (QRadioButton* b : group_.findChildren<QRadioButton*>())
        QObject::connect(b, &QRadioButton::clicked, &group_, [this] { Picked(); });
}

QAbstractButton* ZoomChoice::ButtonById(int id) const
{
    // Ids come from each button's dynamic "id" property; an unknown id gives nullptr, and Load
    // then leaves the checked button as it was.
    for (QRadioButton* b : group_.findChildren<QRadioButton*>())
        if (b->property("id").toInt() == id)
            return b;
    return nullptr;
}

void ZoomChoice::Load(int buttonId, double value)
{
    if (QAbstractButton* b = ButtonById(buttonId))
        b->setChecked(true);
    SetValue(value);
    // The value box is editable only for the custom button, matching what Picked does on a click.
    value_.setEnabled(buttonId == customId_);
}

void ZoomChoice::SetValue(double value)
{
    kelvor::SetValue(value_, value);
}

int ZoomChoice::Button() const
{
    for (QRadioButton* b : group_.findChildren<QRadioButton*>())
        if (b->isChecked())
            return b->property("id").toInt();
    // With no button checked, the custom id is returned, so the box's value becomes the choice.
    return customId_;
}

double ZoomChoice::Value() const
{
    return ValueOf(value_);
}

void ZoomChoice::Picked()
{
    const bool custom = Button() == customId_;
    value_.setEnabled(custom);
    if (custom)
        value_.setFocus();
}

// ---- preferences ---------------------------------------------------------------------

PreferencesBoxObj::PreferencesBoxObj(const DialogContext& ctx)
    : HelpBoxObj(ctx.Parent), ui_(std::make_unique<Ui::OptionsBox>())
{
    ui_->setupUi(this);
    RenameZoomButtons(*ui_->ZoomRadBox);
    ButtonRow row = RowButtons(*ui_->buttonBox);
    // ShowPreferences compares the pressed button against this "OK" name.
    row.OkName = "OK";
    row.CancelName = "Cancel";
    row.HelpId = PreferencesHelpTopic;
    SetUpButtonRow(*this, ctx, row);
    zoom_ = std::make_unique<ZoomChoice>(*ui_->ZoomRadBox, *ui_->ZoomValBox, CustomZoomButtonId);
}

PreferencesBoxObj::~PreferencesBoxObj() = default;

void PreferencesBoxObj::Load(const PreferencesRecord& rec)
{
    ui_->GridCheckBox->setChecked(rec.GridShown != 0);
    ui_->SoundItem->setChecked(rec.SoundOn != 0);
    ShowComboText(*ui_->SysStatusComboBox, QString::fromStdString(rec.FaceName));
    zoom_->Load(rec.ZoomButton, rec.ZoomValue);
    QComboBox* streams[] = {ui_->StreamAComboBox, ui_->StreamBComboBox, ui_->StreamCComboBox,
                            ui_->StreamDComboBox};
    // The four stream combos map to Streams 0 to 3 in order A to D, shown as decimal text.
    for (int i = 0; i < 4; ++i)
        ShowComboText(*streams[i], QString::number(rec.Streams[static_cast<std::size_t>(i)]));
}

PreferencesRecord PreferencesBoxObj::Read() const
{
    PreferencesRecord rec;
    rec.GridShown = ui_->GridCheckBox->isChecked() ? 1 : 0;
    rec.SoundOn = ui_->SoundItem->isChecked() ? 1 : 0;
    rec.FaceName = ui_->SysStatusComboBox->currentText().toStdString();
    rec.ZoomButton = zoom_->Button();
    rec.ZoomValue = zoom_->Value();
    const QComboBox* streams[] = {ui_->StreamAComboBox, ui_->StreamBComboBox,
                                  ui_->StreamCComboBox, ui_->StreamDComboBox};
    for (int i = 0; i < 4; ++i)
        rec.Streams[static_cast<std::size_t>(i)] = streams[i]->currentText().toInt();
    return rec;
}

bool ShowPreferences(const DialogContext& ctx, Document& doc, PreferencesValues& values)
{
    PreferencesBoxObj box(ctx);
    box.Load(LoadPreferences(values, doc));
    // The dialog runs again until CheckPreferences reports Done; any button other than OK ends
    // without applying anything.
    for (;;) {
        ctx.Run(box);
        if (box.DialogButton() != QLatin1String("OK"))
            return false;
        PreferencesRecord rec = box.Read();
        const double shown = rec.ZoomValue;
        const PreferencesCheck check = CheckPreferences(ctx, rec, values);
        // CheckPreferences may change the zoom value; the box is updated so the next run shows the
        // value it settled on.
        if (rec.ZoomValue != shown)
            box.SetZoomValue(rec.ZoomValue);
        if (check.Done) {
            ApplyPreferences(doc, rec, check, values);
            return true;
        }
    }
}

// ---- zoom ------------------------------------------------------------------------------

ZoomBoxObj::ZoomBoxObj(const DialogContext& ctx)
    : HelpBoxObj(ctx.Parent), ui_(std::make_unique<Ui::ZoomBox>())
{
    ui_->setupUi(this);
    RenameZoomButtons(*ui_->ZoomRadBox);
    ButtonRow row = RowButtons(*ui_->buttonBox);
    row.HelpId = ZoomBoxHelpTopic;
    SetUpButtonRow(*this, ctx, row);
    zoom_ = std::make_unique<ZoomChoice>(*ui_->ZoomRadBox, *ui_->CustomVal, CustomZoomBoxButtonId);
}

ZoomBoxObj::~ZoomBoxObj() = default;

void ZoomBoxObj::Load(const ZoomBoxRecord& rec)
{
    zoom_->Load(rec.Button, rec.CustomVal);
}

ZoomBoxRecord ZoomBoxObj::Read() const
{
    return {zoom_->Button(), zoom_->Value()};
}

bool ShowZoomBox(const DialogContext& ctx, double& zoom)
{
    ZoomBoxObj box(ctx);
    box.Load(LoadZoomBox(zoom));
    for (;;) {
        ctx.Run(box);
        // Only the button reported as "OKButton" continues; any other returns false with zoom
        // unchanged.
        if (box.DialogButton() != QLatin1String("OKButton"))
            return false;
        std::string message;
        // CheckZoomBox yields a zoom only when the input passes; otherwise its message is shown
        // and the dialog runs again with the entries kept.
        if (const auto chosen = CheckZoomBox(box.Read(), zoom, message)) {
            zoom = *chosen;
            return true;
        }
        ctx.Alert({message}, false, false, true);
    }
}

} // namespace kelvor
