#pragma once
// The block properties dialog ("BlockDetailsBox"; "BlockDefaultBox" for the
// default-block template): a thin widget over BlockDetailsLogic, and its opener.

#include <QDialog>

#include <functional>
#include <string>

#include "dialogs/BlockDetails.h"
#include "dialogs/DialogContext.h"

namespace Ui {
class BlockDetailsBox;
}

namespace kelvor {

class Document;
class RBDBlockObj;

// What the dialog gets besides the block.
struct BlockDetailsInputs {
    // Opens the pools dialog (the pools button); unset: nothing is shown.
    std::function<void()> ShowPools;
    // The file prompt of the empirical data dialog (full path, "" for none);
    // unset: no file can be chosen.
    std::function<std::string()> ChooseEmpiricalFile;
};

class DetailsBoxObj : public QDialog {
    Q_OBJECT
public:
    DetailsBoxObj(const DialogContext& ctx, Document& doc, const RBDBlockObj& block,
                  const std::string& helpTopic, const BlockDetailsInputs& inputs = {});
    ~DetailsBoxObj() override;

    BlockDetailsLogic& Logic() { return logic_; }
    // The checked record; valid once OK ended the dialog.
    const BlockDataRecord& Record() const { return record_; }
    // A control of the form by reference name ("FailVal_1" for a repeated name).
    QWidget* Control(const std::string& name) const;

    // The logic's control states into the widgets, and the user's input back.
    void ShowControls();
    void ReadControls();

private:
    void React(const std::function<void()>& reaction);
    void TryAccept();

    const DialogContext& ctx_;
    BlockDetailsInputs inputs_;
    BlockDetailsLogic logic_;
    BlockDataRecord record_;
    Ui::BlockDetailsBox* ui_;
};

// Runs the dialog on `block` (a block of the drawing, or doc.DefaultBlock for the
// block defaults) with the help topic "900" (a block just placed), "901"
// (Properties, double click) or "902" (block defaults). On OK the checked record
// goes into the block through the document's edit path; returns whether OK was
// taken. Cancel leaves the block as it was.
bool ShowBlockDetails(const DialogContext& ctx, Document& doc, RBDBlockObj& block,
                      const std::string& helpTopic, const BlockDetailsInputs& inputs = {});

} // namespace kelvor
