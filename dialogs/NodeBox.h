#pragma once
// The node properties dialog ("NodeDetailsBox") over its logic in NodeEdit.h.

#include <QDialog>

#include <memory>

#include "dialogs/NodeEdit.h"

namespace Ui {
class NodeDetailsBox;
}

namespace kelvor {

struct DialogContext;
class Document;
class RBDNodeObj;

// The help topic of the node dialog's help button.
inline constexpr int NodeDetailsBoxHelpId = 954;

class NodeBoxObj : public QDialog {
    Q_OBJECT
public:
    NodeBoxObj(const DialogContext& ctx, const NodeBoxSetup& setup, QWidget* parent = nullptr);
    ~NodeBoxObj() override;

    void Fill(const NodeBoxRecord& record);
    NodeBoxRecord Read() const;
    Ui::NodeDetailsBox& Form() const { return *ui_; }

private:
    // A role button was picked: the form follows the role.
    void RoleChosen(int role);

    std::unique_ptr<Ui::NodeDetailsBox> ui_;
    NodeBoxSetup setup_;
    NodeBoxRecord shown_; // the enabled states last filled
};

// Edits a node. type: the node's NodeType, or NewNodeType (4) for a node the
// editor has just placed. Runs the dialog until OK passes the checks or Cancel;
// on OK writes the node back through the document's edit path, renumbering
// nodes and link ends as its role or number asks. Returns whether OK was taken
// (Cancel leaves the diagram exactly as it was).
bool ShowNodeProperties(const DialogContext& ctx, Document& doc, RBDNodeObj& node, int type);

} // namespace kelvor
