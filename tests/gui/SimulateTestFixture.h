#pragma once
// The Simulate command's test fixture: an editor offscreen whose modal dialogs
// are answered by script, with hooks into the simulation screen's steps and
// final wait, and a small model to simulate.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QToolBar>

#include <deque>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "editor/SimScreen.h"
#include "engine/HeadlessHost.h"
#include "engine/RunPipeline.h"
#include "tests/engine/EngineFixtures.h"
#include "tests/gui/MenuTestFixture.h"

namespace kelvor::testing {

// start -> "pump" (failure 100, repair 10) -> end, all at y 40.
inline void BuildOneBlock(Document& doc)
{
    test::DiagramBuilder build(doc);
    RBDNodeObj& s = build.Start();
    RBDBlockObj& b = build.Block("pump", test::Fixed(100), test::Fixed(10));
    RBDNodeObj& e = build.End();
    build.Link(s, b);
    build.Link(b, e);
    for (RBDBasicObj* x : {static_cast<RBDBasicObj*>(&s), static_cast<RBDBasicObj*>(&b),
                           static_cast<RBDBasicObj*>(&e)})
        x->PositionY = 40;
    doc.NumObjects = doc.NumBlocks + doc.NumNodes;
}

class SimulateTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        Rebuild();
    }

    // A new editor with scripted modal dialogs; `adjust` may change its
    // services first.
    void Rebuild(const std::function<void(EditorServices&)>& adjust = {})
    {
        EditorServices services = editor->Services();
        if (adjust)
            adjust(services);
        services.Exec = [this](QDialog& d) {
            dialogs.push_back(d.objectName().toStdString());
            if (script.empty())
                return int(QDialog::Rejected);
            auto answer = script.front();
            script.pop_front();
            return answer(d);
        };
        editor = std::make_unique<Editor>(services);
        editor->Quit = [this] { ++quits; };
        editor->StartUp();
        menu = dynamic_cast<mainMenuObj*>(editor->MenuBar());
        editor->SimState.SimScreenOpened = [this](SimScreen& s) {
            screen = &s;
            s.OnStep = [this](double t) {
                if (onStep)
                    onStep(*screen, t);
            };
            s.OnFinalWait = [this] {
                ++finalWaits;
                if (onFinalWait)
                    onFinalWait(*screen);
                // Return to the editor as the user would.
                if (returnAtFinalWait)
                    screen->PaletteButton("EarlyButton")->trigger();
            };
        };
    }

    // start -> "pump" (failure 100, repair 10) -> end, simulated for 1000.
    void OneBlockModel(bool animated)
    {
        Document& doc = Doc();
        BuildOneBlock(doc);
        for (int i = 1; i <= 2; ++i)
            doc.FindNode(i)->PositionX = 10.0 + 20.0 * (i - 1);
        doc.FindBlock(1)->PositionX = 20;
        doc.Sim.GraphicsOn = animated ? 1 : 0;
        doc.Sim.TimeSlice = 10000000.0; // the fastest animation
        editor->ModelOpen = 1;
        editor->RefreshDrawing();
        menu->EnableAllItems();
    }

    // The diagram built in the document, open in the editor at zoom 48 with
    // the view moved away from its start (the good-path box changes both).
    void ShowAtZoom48()
    {
        Document& doc = Doc();
        doc.NumObjects = doc.NumBlocks + doc.NumNodes;
        editor->ModelOpen = 1;
        editor->RefreshDrawing();
        doc.Companion.Zoom = 48;
        editor->SetView(5, 70);
        menu->EnableAllItems();
    }

    // Accepts the options box, optionally with the graph on at `sample`.
    void AcceptOptions(double sample = 0.0)
    {
        script.push_back([sample](QDialog& d) {
            if (sample > 0.0) {
                d.findChild<QCheckBox*>("AvailGraphBox")->setChecked(true);
                d.findChild<QLineEdit*>("SampleBox")->setText(QString::number(sample));
            }
            return int(QDialog::Accepted);
        });
    }

    // The same model and answers through the headless host.
    HeadlessHost Headless(double sample = 0.0)
    {
        Document doc;
        BuildOneBlock(doc);
        struct Answers : RunQuestions {
            double sample;
            DialogPick AskGoodPaths(RBDNodeObj&, double&, bool) override { return DialogPick::Cancel; }
            DialogPick AskRunOptions(RunOptionsRecord& r) override
            {
                if (sample > 0.0) {
                    r.Switches.AoGraphOn = 1;
                    r.SampleInterval = sample;
                }
                return DialogPick::OK;
            }
            bool AsksAgain() const override { return false; }
        } answers;
        answers.sample = sample;
        HeadlessHost host;
        std::ostringstream diag;
        RunPreparation prep = PrepareSimulation(doc, host, answers, diag);
        EXPECT_TRUE(prep.Prepared());
        prep.Run->Run();
        headlessTable = prep.Run->Sim().FinalResultsTable;
        return host;
    }

    std::string Pane(int i) const { return editor->Window()->StatusPaneText(i).toStdString(); }

    std::deque<std::function<int(QDialog&)>> script;
    std::vector<std::string> dialogs;
    SimScreen* screen = nullptr;
    std::function<void(SimScreen&, double)> onStep;
    std::function<void(SimScreen&)> onFinalWait;
    // The results box prints through the editor's table printer.
    RecordingTablePrinter* printer = &tablePrinter;
    std::shared_ptr<TextTable> headlessTable;
    int finalWaits = 0;
    // Off: the test leaves the final wait itself.
    bool returnAtFinalWait = true;
};


} // namespace kelvor::testing
