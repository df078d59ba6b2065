/*
 * Builds the print sections record from the document, reacts to picks in it, and turns an accepted
 * record into output, while PrintBoxObj shows the record in widgets. Show copies the record into
 * the controls and Read copies check states and the page count back. Each pick handler therefore
 * reads, changes the record through PrintSectionsPicked, then shows again. ChoosePrintSections
 * ties these together: load, run the dialog, and on OK call PrintSections with the final record.
 */
#include "dialogs/PrintBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "dialogs/ButtonRow.h"
#include "dialogs/DialogContext.h"
#include "dialogs/TablesView.h"
#include "model/Block.h"
#include "model/Document.h"
#include "model/Node.h"

namespace kelvor {

bool PrintSectionsRecord::IsChecked(const std::string& name) const
{
    auto it = Checked.find(name);
    // A name absent from Checked reads as unchecked.
    return it != Checked.end() && it->second;
}

bool PrintSectionsRecord::IsEnabled(const std::string& name) const
{
    auto it = Enabled.find(name);
    // A name absent from Enabled reads as enabled, so only controls that are turned off need an
    // entry.
    return it == Enabled.end() || it->second;
}

PrintSectionsRecord LoadPrintSections(const Document& doc, bool resultsAvailable)
{
    PrintSectionsRecord r;
    for (const PrintSection& s : PrintSectionTable()) {
        r.Checked[s.Box] = false;
        r.Enabled[s.Box] = true;
    }
    // The diagram controls are not in the section table, so they are set here. NumPages and
    // SaveRBDBox go off below because the form opens on the printer with RBDBox unchecked.
    r.Checked["RBDBox"] = r.Checked["SaveRBDBox"] = false;
    r.Enabled["RBDBox"] = r.Enabled["PageText"] = true;
    auto off = [&r](std::initializer_list<const char*> names) {
        for (const char* n : names)
            r.Enabled[n] = false;
    };
    if (doc.NumPhases == 0)
        off({"BlockPhaseBox", "NodePhaseBox", "EventPhaseBox"});
    if (!resultsAvailable)
        off({"ResultsBox"});
    off({"NumPages", "SaveRBDBox"});
    bool anyEvent = false, phasedEvent = false, phasedBlock = false, phasedNode = false;
    if (doc.NumBlocks == 0) {
        off({"GenBlockBox", "BlockFailBox", "RepStratBox", "EventsBox", "CostBox"});
    } else {
        // Block numbers run from 1 to NumBlocks, and a number FindBlock does not find is skipped.
        // Each flag only ever goes from false to true, so one phased event block keeps
        // EventPhaseBox on.
        for (int i = 1; i <= doc.NumBlocks; ++i) {
            const RBDBlockObj* b = doc.FindBlock(i);
            if (!b)
                continue;
            anyEvent = anyEvent || b->IsEvent;
            phasedEvent = phasedEvent || (b->IsEvent && b->UsesPhases);
            phasedBlock = phasedBlock || (!b->IsEvent && b->UsesPhases);
        }
    }
    for (int i = 1; i <= doc.NumNodes; ++i)
        if (const RBDNodeObj* n = doc.FindNode(i))
            phasedNode = phasedNode || n->UsesPhases;
    // With no blocks, anyEvent, phasedBlock and phasedEvent all stay false, so the events, block
    // phasing and event phasing boxes all go off.
    if (!anyEvent)
        off({"EventsBox"});
    if (!phasedBlock)
        off({"BlockPhaseBox"});
    if (!phasedNode)
        off({"NodePhaseBox"});
    if (!phasedEvent)
        off({"EventPhaseBox"});
    return r;
}

void PrintSectionsPicked(PrintSectionsRecord& r, const std::string& control)
{
    if (control == "PrintRadBox") {
        // Printer picked: the viewer box is cleared and locked, and the page count stays off
        // unless RBDBox is checked. Coming back from a text file always leaves it off, because
        // that branch unchecked RBDBox.
        if (r.ToPrinter) {
            r.Checked["SaveRBDBox"] = false;
            r.Enabled["RBDBox"] = true;
            if (!r.IsChecked("RBDBox"))
                r.Enabled["NumPages"] = false;
            r.Enabled["PageText"] = true;
            r.Enabled["SaveRBDBox"] = false;
        } else {
            // Text file picked: the diagram cannot be printed, so RBDBox and the page controls go
            // off and only the viewer box is offered.
            r.Checked["RBDBox"] = false;
            r.Enabled["RBDBox"] = false;
            r.Enabled["NumPages"] = r.Enabled["PageText"] = false;
            r.Enabled["SaveRBDBox"] = true;
        }
    } else if (control == "RBDBox") {
        // The page count follows RBDBox: checking it enables NumPages, and unchecking it disables
        // NumPages again.
        r.Enabled["NumPages"] = r.IsChecked("RBDBox");
    }
}

int PrintSections(const PrintSectionsServices& s, Document& doc, const PrintSectionsRecord& r)
{
    // Hidden tables view and phase tables, each filled once when first needed.
    TablesView view(doc, s.FinalResults, s.NumPools);
    bool viewFilled = false;
    PhasePrintTables phase;
    bool phaseFilled = false;
    std::vector<const CellTable*> tables;
    std::vector<nameObj> names;
    for (const PrintSection& section : PrintSectionTable()) {
        // A box that is still checked but disabled is not printed either.
        if (!r.IsChecked(section.Box) || !r.IsEnabled(section.Box))
            continue;
        // Each source is filled at most once, and only when a chosen section needs it. Without a
        // PhaseTables function, the phasing tables stay default-constructed.
        if (!section.FromPhases() && !viewFilled) {
            view.Setup();
            viewFilled = true;
        }
        if (section.FromPhases() && !phaseFilled) {
            if (s.PhaseTables)
                phase = s.PhaseTables(doc);
            phaseFilled = true;
        }
        // A section's tables go under one name.
        for (const CellTable* t : section.Tables(view, phase))
            tables.push_back(t);
        // There is one name per section, even when the section adds two tables, as the results
        // section does.
        names.emplace_back();
        names.back().SetName(section.Title);
    }
    // Text file: the tables go to PrintTable with "EDITOR", and the diagram goes to the viewer
    // only if SaveRBDBox is checked. This path returns 0 in every case.
    if (!r.ToPrinter) {
        if (!tables.empty())
            PrintTable(s.Tables, tables, names, "EDITOR");
        if (r.IsChecked("SaveRBDBox"))
            ViewDiagram(s.Viewer, doc);
        return 0;
    }
    if (!tables.empty())
        PrintTable(s.Tables, tables, names, "PRINTER");
    if (r.IsChecked("RBDBox")) {
        // The page count is truncated, so 2.5 gives 2, and any value below 1 hands 0 pages to
        // PrintDiagram.
        const int pages = static_cast<int>(r.NumPages);
        PrintDiagram(s.Viewer, doc, pages);
        return pages;
    }
    return 0;
}

// ---- the widget ----------------------------------------------------------------------------

PrintBoxObj::PrintBoxObj(const DialogContext& ctx, PrintSectionsRecord record)
    : QDialog(ctx.Parent), record_(std::move(record))
{
    setObjectName("PrintSectionsBox");
    setWindowTitle(tr("Print"));
    auto* layout = new QVBoxLayout(this);

    auto* destination = new QGroupBox(tr("Send to"), this);
    destination->setObjectName("PrintRadBox");
    destination->setProperty("id", 100);
    auto* destLayout = new QVBoxLayout(destination);
    auto* printer = new QRadioButton(tr("&Printer"), destination);
    printer->setObjectName("PrinterButton");
    printer->setProperty("id", 1001);
    auto* textFile = new QRadioButton(tr("&Text file"), destination);
    textFile->setObjectName("TextFileButton");
    textFile->setProperty("id", 1002);
    destLayout->addWidget(printer);
    destLayout->addWidget(textFile);
    auto* group = new QButtonGroup(this);
    group->addButton(printer, 1001);
    group->addButton(textFile, 1002);
    // The radio buttons also go into controls_, but Show and Read handle them apart from the check
    // boxes.
    controls_["PrinterButton"] = printer;
    controls_["TextFileButton"] = textFile;
    layout->addWidget(destination);

    auto* diagram = new QGroupBox(tr("Diagram"), this);
    auto* dl = new QGridLayout(diagram);
    // Each check box is registered in controls_ under its object name, which is the key the record
    // uses.
    auto addCheck = [this](QWidget* owner, const char* name, int id, const QString& text) {
        auto* box = new QCheckBox(text, owner);
        box->setObjectName(name);
        box->setProperty("id", id);
        controls_[name] = box;
        return box;
    };
    dl->addWidget(addCheck(diagram, "RBDBox", 102, tr("Print the &diagram")), 0, 0);
    pageText_ = new QLabel(tr("Pa&ges:"), diagram);
    pageText_->setObjectName("PageText");
    pageText_->setProperty("id", 112);
    numPages_ = new QDoubleSpinBox(diagram);
    numPages_->setObjectName("NumPages");
    numPages_->setProperty("id", 103);
    numPages_->setDecimals(1);
    numPages_->setRange(0, 20);
    numPages_->setAlignment(Qt::AlignRight);
    dl->addWidget(pageText_, 0, 1);
    dl->addWidget(numPages_, 0, 2);
    dl->addWidget(addCheck(diagram, "SaveRBDBox", 113, tr("&Show the diagram in the viewer")), 1, 0, 1, 3);
    layout->addWidget(diagram);

    auto* tablesBox = new QGroupBox(tr("Tables"), this);
    auto* tl = new QGridLayout(tablesBox);
    // The check boxes in their places on the form, five to a column.
    std::vector<const PrintSection*> placed(PrintSectionTable().size());
    for (const PrintSection& s : PrintSectionTable())
        placed.at(static_cast<std::size_t>(s.FormPlace)) = &s;
    for (int i = 0; i < static_cast<int>(placed.size()); ++i) {
        const PrintSection& s = *placed[static_cast<std::size_t>(i)];
        // Row i % 5 and column i / 5, so place 7 lands in row 2 of the second column.
        tl->addWidget(addCheck(tablesBox, s.Box, s.BoxId, tr(s.Caption)), i % 5, i / 5);
    }
    layout->addWidget(tablesBox);

    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    layout->addWidget(buttons);
    ButtonRow row = RowButtons(*buttons);
    row.HelpId = 971;
    row.HelpTopic = PrintSectionsHelpTopic;
    // The form is read back before accept, so Record() holds what was on screen at OK.
    row.OnOk = [this] {
        Read();
        accept();
    };
    SetUpButtonRow(*this, ctx, row);
    // The page count's caption has a state of its own ("PageText"): it becomes
    // the box's buddy, for its mnemonic, only after the button row has made
    // the other captions follow their boxes.
    pageText_->setBuddy(numPages_);
    // Reading first lets the pick reaction see the current checks; Show then repaints the changed
    // enables.
    connect(group, &QButtonGroup::idClicked, this, [this] {
        Read();
        PrintSectionsPicked(record_, "PrintRadBox");
        Show();
    });
    connect(controls_["RBDBox"], &QAbstractButton::clicked, this, [this] {
        Read();
        PrintSectionsPicked(record_, "RBDBox");
        Show();
    });
    // This puts the loaded record on the form; until it runs, the controls keep their default
    // states.
    Show();
}

QAbstractButton* PrintBoxObj::Control(const std::string& name) const
{
    auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
}

void PrintBoxObj::Show()
{
    controls_["PrinterButton"]->setChecked(record_.ToPrinter);
    controls_["TextFileButton"]->setChecked(!record_.ToPrinter);
    // The radio buttons are skipped because their state comes from ToPrinter, not from Checked.
    for (auto& [name, button] : controls_) {
        if (name == "PrinterButton" || name == "TextFileButton")
            continue;
        button->setChecked(record_.IsChecked(name));
        button->setEnabled(record_.IsEnabled(name));
    }
    numPages_->setValue(record_.NumPages);
    numPages_->setEnabled(record_.IsEnabled("NumPages"));
    pageText_->setEnabled(record_.IsEnabled("PageText"));
}

void PrintBoxObj::Read()
{
    record_.ToPrinter = controls_["PrinterButton"]->isChecked();
    // Only check states and the page count are read; enabled states live only in the record.
    for (auto& [name, button] : controls_)
        if (name != "PrinterButton" && name != "TextFileButton")
            record_.Checked[name] = button->isChecked();
    record_.NumPages = numPages_->value();
}

int ChoosePrintSections(const DialogContext& ctx, Document& doc,
                        const PrintSectionsServices& services)
{
    // Results are offered only when final results exist. A cancelled dialog returns 0 and produces
    // no output.
    PrintBoxObj box(ctx, LoadPrintSections(doc, services.FinalResults != nullptr));
    if (ctx.Run(box) != QDialog::Accepted)
        return 0;
    return PrintSections(services, doc, box.Record());
}

} // namespace kelvor
