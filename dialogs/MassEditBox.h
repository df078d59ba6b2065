#pragma once
// The mass edit dialog ("MassEditBox") over its logic in MassEdit.h.

#include <QDialog>

#include <memory>
#include <vector>

#include "dialogs/MassEdit.h"

namespace Ui {
class MassEditBox;
}

namespace kelvor {

struct DialogContext;
class DiagramItem;
class Document;

// The help topic of the mass edit dialog's help button.
inline constexpr int MassEditBoxHelpId = 955;

class MassEditBoxObj : public QDialog {
    Q_OBJECT
public:
    // kinds: the pages to show.
    MassEditBoxObj(const DialogContext& ctx, const MassEditKinds& kinds, QWidget* parent = nullptr);
    ~MassEditBoxObj() override;

    void Fill(const MassEditRecord& record);
    MassEditRecord Read() const;
    Ui::MassEditBox& Form() const { return *ui_; }

private:
    std::unique_ptr<Ui::MassEditBox> ui_;
};

// Applies one change to every selected block, event block and connect node.
// selection: the editor's selection in its order (blocks and nodes; start and
// end nodes and links are skipped). Runs the dialog until OK with a valid
// probability or Cancel; on OK applies the checked changes through the
// document's edit path. Returns whether OK was taken (Cancel changes nothing).
bool ShowMassEdit(const DialogContext& ctx, Document& doc,
                  const std::vector<DiagramItem*>& selection);

} // namespace kelvor
