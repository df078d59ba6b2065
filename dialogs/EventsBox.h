#pragma once
// The event properties dialog ("EventPropBox") over its logic in EventEdit.h.

#include <QDialog>

#include <memory>

#include "dialogs/EventEdit.h"

namespace Ui {
class EventPropBox;
}

namespace kelvor {

struct DialogContext;
class Document;
class RBDBlockObj;

// The help topic of the event dialog's help button.
inline constexpr int EventPropBoxHelpId = 953;

class EventsBoxObj : public QDialog {
    Q_OBJECT
public:
    EventsBoxObj(const DialogContext& ctx, QWidget* parent = nullptr);
    ~EventsBoxObj() override;

    void Fill(const EventsBoxRecord& record);
    EventsBoxRecord Read() const;
    Ui::EventPropBox& Form() const { return *ui_; }

private:
    // The stream choice shows its own combo box and hides the other.
    void StreamChosen();

    std::unique_ptr<Ui::EventPropBox> ui_;
};

// Edits an event block: runs the dialog until OK passes every check or Cancel,
// and on OK writes the event back through the document's edit path. Returns
// whether OK was taken (Cancel leaves the event exactly as it was).
bool ShowEventProperties(const DialogContext& ctx, Document& doc, RBDBlockObj& event);

} // namespace kelvor
