#pragma once
// The pools dialog ("PoolsBox") over its logic in PoolsEdit.h.

#include <QDialog>

#include <functional>
#include <memory>

#include "dialogs/PoolsEdit.h"

namespace Ui {
class PoolsBox;
}

class QPushButton;

namespace kelvor {

struct DialogContext;
class Document;

// The help topic of the pools dialog's help button.
inline constexpr int PoolsBoxHelpId = 550;

class PoolsBoxObj : public QDialog {
    Q_OBJECT
public:
    PoolsBoxObj(const DialogContext& ctx, Document& doc, QWidget* parent = nullptr);
    ~PoolsBoxObj() override;

    PoolsEditor& Editor() { return editor_; }
    // The controls from the editor's state, and back.
    void Fill();
    void ReadInto();
    Ui::PoolsBox& Form() const { return *ui_; }
    QPushButton* CreateButton() const { return create_; }
    QPushButton* DeleteButton() const { return delete_; }
    QPushButton* CloseButton() const { return close_; }

private:
    // One pick: the form's values into the editor, the editor's work, the
    // editor's state back into the form.
    void Pick(const std::function<void()>& work);
    int ChosenKind() const;

    std::unique_ptr<Ui::PoolsBox> ui_;
    PoolsEditor editor_;
    QPushButton* create_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* close_ = nullptr;
};

// The pool editor: creates, updates and deletes pools until "Close" is picked
// with nothing wrong (or the box is closed). Every create, update and delete is
// its own edit of the document: it changes the pools, the blocks bound to them
// and the document's pool name lists at once. Returns whether any pool was
// created, updated or deleted.
bool ShowPoolsBox(const DialogContext& ctx, Document& doc);

} // namespace kelvor
