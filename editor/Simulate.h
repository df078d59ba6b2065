#pragma once
// The Simulate command: from the drawn diagram through the run pipeline (its
// questions answered by the good-path box and the options box), the
// simulation screen, the runs and back to the idle editor. The main menu's
// Simulate item and the popup menu's "Simulate" entry both call Simulate.

#include <QRect>

#include "engine/RunPipeline.h"

class QDialog;

namespace kelvor {

class Editor;
class SimBoxObj;
struct DialogContext;

// The whole command. Does nothing while a simulation is already up.
void Simulate(Editor& editor);

// Where the good-path box goes (its outer frame, global pixels) so that the
// node it asks about (`node`, its picture and labels) stays in sight: below
// it, else above, right or left of it, kept on `screen`.
QRect GoodPathBoxPlace(const QRect& node, const QSize& box, const QRect& screen);

// The pipeline's questions as the window asks them: "NodePathBox" with the
// node selected and shown at zoom 20, and the options box (kept open between
// passes; the sample interval of the last accepted box shown again).
class WindowRunQuestions : public RunQuestions {
public:
    WindowRunQuestions(Editor& editor, const DialogContext& context);
    ~WindowRunQuestions() override;

    DialogPick AskGoodPaths(RBDNodeObj& node, double& value, bool canGoBack) override;
    void GoodPathsDone() override;
    DialogPick AskRunOptions(RunOptionsRecord& record) override;
    bool AsksAgain() const override { return true; }

    // The view before the first question.
    double SavedZoom = 0.0, SavedOriginX = 0.0, SavedOriginY = 0.0;
    bool ViewChanged = false;

private:
    void PlaceBesideNode(QDialog& box, const RBDNodeObj& node) const;

    Editor& editor_;
    const DialogContext& context_;
    std::unique_ptr<SimBoxObj> box_;
    bool firstOptions_ = true;
};

} // namespace kelvor
