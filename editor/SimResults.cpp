/*
 * Keeps the final wait's results box together with the table it was filled from. Make replaces any
 * earlier box with a new hidden one over the main window, and Release deletes the box and drops
 * the table. Without a box, Shown reports false and Show and Print return at once.
 */
#include "editor/SimResults.h"

#include <string>
#include <vector>

#include "dialogs/ResultsBox.h"
#include "dialogs/ResultsTables.h"
#include "editor/DialogCommands.h"
#include "editor/Editor.h"
#include "editor/MainWindow.h"
#include "engine/Reports.h"
#include "print/PrintTable.h"

namespace kelvor {

SimResults::SimResults(Editor& editor) : editor_(editor) {}

SimResults::~SimResults()
{
    Release();
}

void SimResults::Make(std::shared_ptr<TextTable> table, int pools, std::function<void()> closed)
{
    // Releasing first means a second Make replaces the earlier box and table instead of leaving
    // the old box behind.
    Release();
    table_ = std::move(table);
    box_ = new ResultsBoxObj(editor_.Window());
    box_->setObjectName("ResultsBox");
    // The fill reads through `table_`, so `table` must not be null; the table is also kept for
    // Print's printer.
    box_->Fill(FillResultsTables(*table_, pools));
    box_->CloseBoxClicked = std::move(closed);
    box_->hide();
}

void SimResults::Release()
{
    // Deleting a null pointer does nothing, so Release may run any number of times, as Make and
    // the destructor both call it.
    delete box_;
    box_ = nullptr;
    table_.reset();
}

bool SimResults::Shown() const
{
    return box_ && !box_->isHidden();
}

void SimResults::Show(bool shown)
{
    if (box_)
        box_->setVisible(shown);
}

void SimResults::Print() const
{
    if (!box_)
        return;
    const EditorTablePrinting printing(editor_, table_.get());
    const ResultsTables& t = box_->Tables();
    std::vector<nameObj> names(1);
    names[0].SetName("RESULTS");
    PrintTable(printing.Context(), {&t.Results, &t.Spares}, names, "PRINTER");
}

} // namespace kelvor
