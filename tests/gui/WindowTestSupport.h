#pragma once
// Shared pieces of the window tests: an editor with scripted services in a
// temporary program folder, a menu bar that records what it is asked, and a
// small diagram built in memory.

#include <QDir>
#include <QFile>
#include <QPoint>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/Editor.h"
#include "editor/Sounds.h"
#include "model/Block.h"
#include "model/Document.h"
#include "model/Link.h"
#include "model/Node.h"
#include "tests/support/ServiceDoubles.h"
#include "tests/support/RecordingAlerts.h"

namespace kelvor::windowtest {

// Records every call of the editor on its menu bar.
class RecordingMenuBar : public MainMenu {
public:
    void DisableItems(MenuGroup group) override
    {
        calls.push_back("D" + std::to_string(static_cast<int>(group)));
    }
    void DisableAllItems() override { calls.push_back("DA"); }
    void EnableItems(MenuGroup group) override
    {
        calls.push_back("E" + std::to_string(static_cast<int>(group)));
    }
    void EnableModelItems() override { calls.push_back("EM"); }
    void EnableAllItems() override { calls.push_back("EA"); }
    void SetRecentLabels(const std::array<QString, 4>& l) override { labels = l; }
    void ShowProperties() override {}
    void ShowPopupMenu(int, const QPoint&) override {}
    void ClearPopupMenu() override {}
    // The save question of a close: closeFile's answer (none: not cancelled).
    bool CloseFile() override { return closeFile ? closeFile() : false; }
    void CloseFileBeforeEnd() override { calls.push_back("CE"); }

    std::vector<std::string> calls;
    std::array<QString, 4> labels;
    std::function<bool()> closeFile;
};

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString ProgramDir() const { return dir.path() + "/"; }
    // The user's settings folder: beside the program folder, not in it.
    QString ConfigDir() const { return configDir.path() + "/"; }

    void WriteProgramFile(const QString& relative, const QByteArray& bytes)
    {
        const QString path = ProgramDir() + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // An editor whose services are all scripted; `now` is the clock. With
    // `userConfig` the settings folder is the user's own (AppConfigLocation)
    // instead of the fixture's.
    Editor& MakeEditor(QDateTime now = QDateTime(QDate(2024, 5, 14), QTime(10, 0, 0)),
                       bool userConfig = false)
    {
        EditorServices s;
        s.Alerts = &alerts;
        s.FilePrompts = &prompts;
        s.Help = &help;
        s.Sounds = &sounds;
        s.ProgramDir = ProgramDir();
        s.ConfigDir = userConfig ? QString() : ConfigDir();
        s.IntroBoxMs = 0;
        s.IntroFaceMs = 0;
        s.Now = [now] { return now; };
        s.MakeMenuBar = [this](Editor&) {
            auto m = std::make_unique<RecordingMenuBar>();
            menu = m.get();
            return std::unique_ptr<MainMenu>(std::move(m));
        };
        editor = std::make_unique<Editor>(s);
        editor->Quit = [this] { ++quits; };
        return *editor;
    }

    Editor& StartEditor(QDateTime now = QDateTime(QDate(2024, 5, 14), QTime(10, 0, 0)))
    {
        Editor& e = MakeEditor(now);
        e.StartUp();
        return e;
    }

    QTemporaryDir dir;
    QTemporaryDir configDir;
    RecordingAlerts alerts;
    ScriptedFilePrompts prompts;
    RecordingHelpOpener help;
    ScriptedSoundLauncher sounds;
    RecordingMenuBar* menu = nullptr;
    int quits = 0;
    std::unique_ptr<Editor> editor;
};

// ---- a diagram in memory -------------------------------------------------------------

inline RBDBlockObj& AddBlock(Document& d, const std::string& name, double x, double y,
                             bool event = false)
{
    RBDBlockObj& b = d.NewBlock();
    b.CopyBlockData(*d.DefaultBlock, false);
    b.SetName(name, {event ? 1 : 0});
    b.DrawAt(x, y);
    return b;
}

// type 1 start, 2 connect, 3 end.
inline RBDNodeObj& AddNode(Document& d, int type, double x, double y)
{
    RBDNodeObj& n = d.NewNode();
    n.SetType(type);
    if (type == 1)
        d.StartNodeId = n.Id, d.HasStartNode = 1;
    if (type == 3)
        d.EndNodeId = n.Id, d.HasEndNode = 1;
    n.SetNumber(type == 1 ? -1 : type == 3 ? -2 : n.Id);
    n.DrawAt(x, y);
    return n;
}

inline LinkObj& Connect(Document& d, RBDBasicObj& from, RBDBasicObj& to)
{
    LinkObj& l = d.NewLink();
    l.SetEnds(from.Id, to.Id, from.RefName, to.RefName);
    const double x1 = from.PositionX + RBDBasicObj::AnchorOffsetX;
    const double y1 = from.PositionY + RBDBasicObj::AnchorOffsetY;
    const double x2 = to.PositionX + RBDBasicObj::AnchorOffsetX;
    const double y2 = to.PositionY + RBDBasicObj::AnchorOffsetY;
    double tx, ty, w1x, w1y, w2x, w2y;
    ComputeArrowHead(to.RefName, x1, y1, x2, y2, tx, ty, w1x, w1y, w2x, w2y);
    l.Points = {Point{x1, y1}, Point{tx, ty}, Point{w1x, w1y}, Point{w2x, w2y}, Point{tx, ty},
                Point{x2, y2}};
    from.AdjustLinkCount(1);
    to.AdjustLinkCount(0);
    return l;
}

// start -> n1 -> Pump A, Pump B, Pump C -> n2 (2 of 3) -> Cooler -> Grid power
// (an event) -> end
struct DemoDiagram {
    RBDNodeObj* start;
    RBDNodeObj* split;
    RBDBlockObj* pumps[3];
    RBDNodeObj* vote;
    RBDBlockObj* cooler;
    RBDBlockObj* power;
    RBDNodeObj* end;
};

inline DemoDiagram BuildDemoDiagram(Document& d)
{
    DemoDiagram g{};
    g.start = &AddNode(d, 1, 1.5, 76.0);
    g.split = &AddNode(d, 2, 4.0, 76.0);
    g.pumps[0] = &AddBlock(d, "Pump A", 7.0, 77.5);
    g.pumps[1] = &AddBlock(d, "Pump B", 7.0, 76.0);
    g.pumps[2] = &AddBlock(d, "Pump C", 7.0, 74.5);
    g.vote = &AddNode(d, 2, 10.0, 76.0);
    g.cooler = &AddBlock(d, "Cooler", 13.0, 76.0);
    g.power = &AddBlock(d, "Grid power", 16.0, 76.0, true);
    g.end = &AddNode(d, 3, 19.0, 76.0);
    Connect(d, *g.start, *g.split);
    for (RBDBlockObj* p : g.pumps) {
        Connect(d, *g.split, *p);
        Connect(d, *p, *g.vote);
    }
    Connect(d, *g.vote, *g.cooler);
    Connect(d, *g.cooler, *g.power);
    Connect(d, *g.power, *g.end);
    g.vote->SetK(2);
    g.vote->ShowKofN(2, 3);
    return g;
}

} // namespace kelvor::windowtest
