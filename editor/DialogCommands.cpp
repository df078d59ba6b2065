/*
 * Turns the Editor into what the model dialogs need: block-dialog callbacks, a table-printing
 * context, a viewer context and cell tables built from printed lines. It then implements the menu
 * commands that open those dialogs. Each command receives a CommandBracket and mostly hands an
 * EditorDialogs' Context to the dialog function. Printer and process launcher come from the
 * editor's services when given; otherwise an owned Qt one is made, and the object holding it must
 * outlive every use of the context that points at it. Commands that can change the model first set
 * the edit state to busy and disable the menu, then restore both afterwards.
 */
#include "editor/DialogCommands.h"

#include "editor/Selection.h"

#include <QPageSetupDialog>
#include <QPrinter>

#include "dialogs/BlockDefaults.h"
#include "dialogs/MassEditBox.h"
#include "dialogs/PoolsBox.h"
#include "dialogs/PreferencesBox.h"
#include "dialogs/PrintBox.h"
#include "dialogs/TablesBox.h"
#include "editor/Editor.h"
#include "editor/EditorDialogs.h"
#include "editor/FileCommands.h"
#include "editor/MainWindow.h"
#include "editor/Menus.h"
#include "editor/Settings.h"
#include "model/DocumentEdit.h"
#include "print/ExchangeFile.h"

namespace kelvor {

// ---- what the dialogs get from the editor ---------------------------------------------------

BlockDetailsInputs EditorBlockInputs(Editor& editor, const DialogContext& ctx)
{
    BlockDetailsInputs inputs;
    Editor* e = &editor;
    const DialogContext* c = &ctx;
    // The lambdas keep pointers to the editor and the context, so the returned inputs are usable
    // only while both live. The pools dialog gets whatever document the editor holds at click
    // time.
    inputs.ShowPools = [e, c] { ShowPoolsBox(*c, e->Doc()); };
    inputs.ChooseEmpiricalFile = [e] {
        // The prompt goes through the editor's file chooser with a *.DAT filter, and its result is
        // returned as is.
        return e->FileChooser().OpenPath("*.DAT", "Select Empirical Data File Name");
    };
    return inputs;
}

EditorTablePrinting::EditorTablePrinting(Editor& editor, const TextTable* finalResults)
{
    context_.Printer = editor.Services().Tables;
    // The service printer is used when one is given. Otherwise a Qt printer over the main window
    // is owned by own_, built with the editor's print set-up and printer-preparation hook.
    if (!context_.Printer) {
        own_ = std::make_unique<QtTablePrinter>(editor.Window(), &editor.PrintSetup(),
                                                editor.Services().PreparePrinter);
        context_.Printer = own_.get();
    }
    context_.Files = &editor.FileChooser();
    context_.Alerts = editor.Alerts();
    // Page settings are taken once, here, from the document and the results, so later document
    // changes are not seen by this object.
    context_.Settings = MakePageSettings(editor.Doc(), finalResults);
}

EditorTablePrinting::~EditorTablePrinting() = default;

ViewerContext EditorViewer(Editor& editor, std::unique_ptr<ProcessLauncher>& own)
{
    ViewerContext viewer;
    viewer.ProgramDir = editor.ProgramDir();
    // The exchange file is the user's own: two users of one program never
    // share it, and an installed program's folder is not written.
    viewer.ExchangeDir = editor.ConfigDir();
    viewer.Launcher = editor.Services().Viewer;
    if (!viewer.Launcher) {
        // The launcher is stored in the caller's `own`, so the returned context is valid only
        // while that pointer lives; the print commands keep it in a local for the call.
        own = std::make_unique<QProcessLauncher>();
        viewer.Launcher = own.get();
    }
    viewer.Alerts = editor.Alerts();
    viewer.Setup = &editor.PrintSetup();
    return viewer;
}

CellTable CellTableOfLines(const std::vector<std::vector<std::string>>& lines)
{
    // The widest line sets the column count, and shorter lines leave their trailing cells unset by
    // this loop. For example, {{"a","b"},{"c"}} gives 2 columns and 2 rows, with cell (1, 1)
    // untouched.
    std::size_t columns = 0;
    for (const auto& line : lines)
        columns = std::max(columns, line.size());
    CellTable table(static_cast<int>(columns), static_cast<int>(lines.size()));
    for (std::size_t l = 0; l < lines.size(); ++l)
        for (std::size_t c = 0; c < lines[l].size(); ++c)
            table.SetCell(lines[l][c], static_cast<int>(c), static_cast<int>(l));
    return table;
}

PrintTableFn EditorPhasePrinting(Editor& editor)
{
    Editor* e = &editor;
    return [e](const std::vector<PrintedTable>& printed, const std::vector<double>& phaseEndTimes,
               const std::string& destination) {
        // All tables are built before any pointer is taken, because taking &t while still pushing
        // could leave earlier pointers dangling when the vector reallocates.
        std::vector<CellTable> tables;
        std::vector<nameObj> names;
        for (const PrintedTable& t : printed) {
            tables.push_back(CellTableOfLines(t.Lines));
            names.push_back({t.Name});
        }
        std::vector<const CellTable*> list;
        for (const CellTable& t : tables)
            list.push_back(&t);
        // A fresh printing object is built for each button press, with no final results, so it
        // reads the document's page settings at that moment.
        EditorTablePrinting printing(*e, nullptr);
        // The titles name the dialog's phases, as its rows show them.
        printing.SetPhaseEndTimes(phaseEndTimes);
        PrintTable(printing.Context(), list, names, destination);
    };
}

std::vector<RBDBasicObj*> SelectedElements(const Editor& editor)
{
    return editor.Sel().Members();
}

namespace {

PhasePrintTables PhaseTablesForPrint(Document& doc)
{
    PhasePrintTables t;
    // Each of the three phasing kinds becomes its own cell table. PrintCommand passes this
    // function rather than the tables, so the work is left to the print dialog.
    t.BlockTable = CellTableOfLines(PhasingTableForPrint(doc, PhasingKind::Blocks).Lines);
    t.NodeTable = CellTableOfLines(PhasingTableForPrint(doc, PhasingKind::Nodes).Lines);
    t.EventTable = CellTableOfLines(PhasingTableForPrint(doc, PhasingKind::Events).Lines);
    return t;
}

// The final results of the last simulation, while the model keeps them.
const TextTable* LastResults(const Editor& editor)
{
    // Null when there are no results, which lets callers show and print without them and pass zero
    // pools.
    return editor.SimState.ResultsAvailable ? editor.SimState.FinalResultsTable.get() : nullptr;
}

} // namespace

// ---- the commands -----------------------------------------------------------------------------

void BlockDefaultsCommand(CommandBracket& b)
{
    Editor& editor = b.editor;
    Document& doc = editor.Doc();
    // The selection is cleared and the menu disabled before the dialog opens. The inner scope ends
    // the EditorDialogs before the menu is enabled again.
    editor.ClearSelection();
    editor.SetEditState(EditBusy);
    b.menu.DisableAllItems();
    {
        EditorDialogs dialogs(editor);
        FileCommands& files = b.menu.Files();
        BlockDefaultsSaving saving;
        // These callbacks capture locals by reference, so they are valid only during
        // RunBlockDefaults.
        saving.ConfirmOlderLayout = [&files] { return files.ConfirmOlderLayout(); };
        saving.SelectSaveFileName = [&files, &editor](std::string& name, std::string& dir) {
            files.SelectSaveFileName(name, dir, ModelFileFilter, SaveDialogTitle);
        };
        saving.WriteDiagram = [&files, &doc](const std::string& dir) {
            // The chosen folder becomes the document's model folder before SaveDiagram runs.
            doc.ModelDir = dir;
            return files.SaveDiagram();
        };
        RunBlockDefaults(dialogs.Context, doc, editor.ModelOpen != 0, doc.ModelDir,
                         EditorBlockInputs(editor, dialogs.Context), saving);
        // The file prompt shows a chosen name in the title; a diagram left
        // unwritten keeps its own.
        if (editor.ModelOpen)
            editor.ShowModelTitle();
    }
    b.menu.EnableAllItems();
    // With no objects in the document, the element groups stay disabled after everything else is
    // enabled again.
    if (doc.NumObjects == 0)
        b.menu.DisableGroups(ElementGroups);
    editor.SetEditState(EditIdle);
}

void MassEditCommand(CommandBracket& b)
{
    Editor& editor = b.editor;
    editor.SetEditState(EditBusy);
    b.menu.DisableAllItems();
    {
        EditorDialogs dialogs(editor);
        // The selection is read inside the dialog scope and widened to DiagramItem pointers. It is
        // cleared only after the dialog has closed.
        const std::vector<RBDBasicObj*> selected = SelectedElements(editor);
        const std::vector<DiagramItem*> selection(selected.begin(), selected.end());
        ShowMassEdit(dialogs.Context, editor.Doc(), selection);
    }
    // The order is fixed: idle state first, then the selection is cleared, then the menu is
    // enabled.
    editor.SetEditState(EditIdle);
    editor.ClearSelection();
    b.menu.EnableAllItems();
}

void TablesCommand(CommandBracket& b)
{
    b.editor.ClearSelection();
    // The rest of the menu comes back as it was, without the selection.
    CommandBracket dialogBracket(b.menu, b.id, nullptr);
    EditorDialogs dialogs(b.editor);
    // The results pages show the last simulation's results, while there are any.
    const TextTable* results = LastResults(b.editor);
    const EditorTablePrinting printing(b.editor, results);
    ShowTablesView(dialogs.Context, b.editor.Doc(), printing.Context(), results,
                   results ? b.editor.SimState.ResultsNumPools : 0);
}

void PoolsCommand(CommandBracket& b)
{
    EditorDialogs dialogs(b.editor);
    ShowPoolsBox(dialogs.Context, b.editor.Doc());
}

void PhasesCommand(CommandBracket& b)
{
    EditorDialogs dialogs(b.editor);
    ShowPhases(dialogs.Context, b.editor.Doc(), EditorPhasePrinting(b.editor));
}

void PreferencesCommand(CommandBracket& b)
{
    Editor& editor = b.editor;
    Document& doc = editor.Doc();
    // The dialog edits a copy. On cancel (false) the command returns with nothing applied or
    // written.
    PreferencesValues values;
    values.GridShown = editor.Prefs.GridShown;
    values.SoundOn = editor.Prefs.SoundOn;
    values.FaceName = doc.Companion.FaceName;
    values.Zoom = doc.Companion.Zoom;
    {
        EditorDialogs dialogs(editor);
        if (!ShowPreferences(dialogs.Context, doc, values))
            return;
    }
    editor.Prefs.GridShown = values.GridShown;
    editor.Prefs.SoundOn = values.SoundOn;
    editor.ShowGridAsPreferred();
    if (values.Zoom != doc.Companion.Zoom) {
        // The zoom change goes through a committed DocumentEdit, so document observers hear of it.
        // The view is then reset to (0, 80), the world's top-left corner.
        DocumentEdit edit(doc);
        doc.Companion.Zoom = values.Zoom;
        edit.SettingsChanged();
        edit.Commit();
        editor.SetView(0.0, 80.0);
    }
    // Only these three choices are written to the settings file.
    Preferences prefs;
    prefs.FaceName = QString::fromStdString(doc.Companion.FaceName);
    prefs.SoundOn = editor.Prefs.SoundOn;
    prefs.GridShown = editor.Prefs.GridShown;
    // A folder that cannot be written keeps the choice for this run only.
    WritePrefs(editor.SettingsFileToWrite(QString::fromLatin1(PrefsFileName)), prefs);
}

void PrintCommand(CommandBracket& b)
{
    Editor& editor = b.editor;
    // The count is reset first, so it reads 0 unless ChoosePrintSections returns a count.
    b.menu.PrintPageCount = 0;
    EditorDialogs dialogs(editor);
    const TextTable* results = LastResults(editor);
    const EditorTablePrinting printing(editor, results);
    // This local keeps any launcher EditorViewer makes alive through the whole print dialog.
    std::unique_ptr<ProcessLauncher> launcher;
    PrintSectionsServices services;
    services.Tables = printing.Context();
    services.Viewer = EditorViewer(editor, launcher);
    services.FinalResults = results;
    services.NumPools = results ? editor.SimState.ResultsNumPools : 0;
    services.PhaseTables = PhaseTablesForPrint;
    b.menu.PrintPageCount = ChoosePrintSections(dialogs.Context, editor.Doc(), services);
}

void RunPrinterSetup(Editor& editor)
{
    // The dialog works on a printer of its own that carries the choices so far;
    // only an accepted set-up is kept.
    QPrinter printer(QPrinter::HighResolution);
    // The working printer starts with the choices kept so far, so the dialog opens on them.
    editor.PrintSetup().ApplyTo(printer);
    QPageSetupDialog dialog(&printer, editor.Window());
    const EditorDialogs dialogs(editor);
    if (dialogs.Context.Run(dialog) == QDialog::Accepted)
        editor.PrintSetup().Keep(printer);
}

void PrintSelectedCommand(CommandBracket& b)
{
    Editor& editor = b.editor;
    const std::vector<RBDBasicObj*> selected = SelectedElements(editor);
    // The selection and links are turned into const pointers for PrintSelected, which only reads
    // them.
    const std::vector<const RBDBasicObj*> selection(selected.begin(), selected.end());
    std::unique_ptr<ProcessLauncher> launcher;
    // The links between selected elements in the selection's group order.
    const std::vector<LinkObj*>& inner = editor.Sel().SelectedLinks();
    const std::vector<const LinkObj*> links(inner.begin(), inner.end());
    PrintSelected(EditorViewer(editor, launcher), editor.Doc(), selection, links);
}

} // namespace kelvor
