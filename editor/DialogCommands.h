#pragma once
// The main-menu commands that open the model dialogs (block defaults, mass
// edit, tables, pools, phases, preferences, print, print selected), and what
// the editor hands those dialogs: the pools button and the empirical data file
// prompt of the block dialog, table printing and the viewer.

#include <memory>
#include <string>
#include <vector>

#include "dialogs/BlockDetailsBox.h"
#include "dialogs/PhaseBox.h"
#include "print/CellTable.h"
#include "print/PrintTable.h"
#include "print/ViewerHandOff.h"

namespace kelvor {

class CommandBracket;
class Editor;
class RBDBasicObj;
class TextTable;
struct DialogContext;

// ---- what the dialogs get from the editor ---------------------------------------------------

// The block dialog's services wherever the editor opens it: its pools button
// opens the pools dialog, its empirical data file is asked through the editor's
// file choice.
BlockDetailsInputs EditorBlockInputs(Editor& editor, const DialogContext& ctx);

// Table printing as the editor offers it: its printer (the test's, or Qt's print
// dialog over the main window), text files asked through its file choice, its
// alert box, and the page settings of the document now.
class EditorTablePrinting {
public:
    EditorTablePrinting(Editor& editor, const TextTable* finalResults);
    ~EditorTablePrinting();
    EditorTablePrinting(const EditorTablePrinting&) = delete;
    EditorTablePrinting& operator=(const EditorTablePrinting&) = delete;

    const PrintTableContext& Context() const { return context_; }
    // The phases the phase columns are titled with, in place of the document's.
    void SetPhaseEndTimes(std::vector<double> ends)
    {
        context_.Settings.PhaseEndTimes = std::move(ends);
    }

private:
    std::unique_ptr<TablePrinter> own_;
    PrintTableContext context_;
};

// The viewer hand-off as the editor offers it; `own` keeps the process launcher
// when the editor has none of its own.
ViewerContext EditorViewer(Editor& editor, std::unique_ptr<ProcessLauncher>& own);

// A printed table's lines as the cells of a table (line 0 the titles, column 0
// the row titles).
CellTable CellTableOfLines(const std::vector<std::vector<std::string>>& lines);

// The phase dialog's print buttons: its tables to PrintTable.
PrintTableFn EditorPhasePrinting(Editor& editor);

// The editor's selection in its order (first picked first).
std::vector<RBDBasicObj*> SelectedElements(const Editor& editor);

// ---- the commands -----------------------------------------------------------------------------

void BlockDefaultsCommand(CommandBracket& b);  // "DefaultsItem"
void MassEditCommand(CommandBracket& b);       // "MassEdItem"
void TablesCommand(CommandBracket& b);         // "TableItem"
void PoolsCommand(CommandBracket& b);          // "SpareItem"
void PhasesCommand(CommandBracket& b);         // "PhaseItem"
void PreferencesCommand(CommandBracket& b);    // "prefItem"
void PrintCommand(CommandBracket& b);          // "PrintItem"
void PrintSelectedCommand(CommandBracket& b);  // "PrintSelectItem"

// The printer set-up ("PrintSetupItem"): Qt's page set-up dialog over the
// main window on the choices so far; accepted, its printer, paper,
// orientation and margins become those of every later print job.
void RunPrinterSetup(Editor& editor);

} // namespace kelvor
