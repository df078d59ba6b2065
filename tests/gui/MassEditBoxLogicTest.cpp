// The mass edit dialog's logic: which pages a selection needs, the probability
// check and each change applied alone and together.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/MassEdit.h"
#include "model/Block.h"
#include "model/Document.h"
#include "model/DocumentEdit.h"
#include "model/Link.h"
#include "model/Node.h"

namespace kelvor {
namespace {

// Keeps only the Changed list of the latest reported edit, each report replacing the last, so
// after one apply it holds exactly what that edit touched and stays empty when no edit is
// reported.
struct Recorder : DocumentObserver {
    void DocumentEdited(const Document&, const EditChanges& c) override { changed = c.Changed; }
    std::vector<const DiagramItem*> changed;
};

// Two ordinary blocks, one event, a start node, two connect nodes (with two and
// three in-links) and an end node, all selected in that order, and a link.
struct MassEditFixture {
    // The selection order fixes the indices the tests use: 0 and 1 blocks, 2 the event, 3 start, 4
    // and 5 the connect nodes with two and three in-links, 6 end, 7 the link.
    MassEditFixture()
    {
        // Two phases, so every phase value list set by a mass edit has two entries, as in {100,
        // 100} for blocks.
        doc.NumPhases = 2;
        for (int i = 0; i < 2; ++i) {
            RBDBlockObj& b = doc.NewBlock();
            b.SetBlockData(DefaultBlockTemplateData());
            // Finite spares from a named pool, so that the infinite spares change shows as
            // InfiniteSpares 1 and the pool name "unnamed".
            b.SparingType = 2;
            b.InfiniteSpares = 0;
            b.SparePoolName = "P";
            blocks.push_back(&b);
        }
        event = &doc.NewBlock();
        event->SetEventDefaults();
        start = &Node(1, 0);
        k2 = &Node(2, 2);
        k3 = &Node(2, 3);
        end = &Node(3, 1);
        link = &doc.NewLink();
        // The link joins start to k2 and is selected, but no case expects it among the changed
        // items.
        link->SetEnds(start->Id, k2->Id, "RBDNode", "RBDNode");
        selection = {blocks[0], blocks[1], event, start, k2, k3, end, link};
        // Cleared and observed only after the building, so neither DiagramModified nor the
        // recorder reflects the set-up, only what ApplyMassEditRecord does.
        doc.DiagramModified = 0;
        doc.Observer = &recorder;
    }

    // Type 1 is used for the start, 2 for the connect nodes and 3 for the end; each node starts at
    // k 1 whatever its in-links.
    RBDNodeObj& Node(int type, int inLinks)
    {
        RBDNodeObj& n = doc.NewNode();
        n.SetType(type);
        n.InLinks = inLinks;
        n.SetK(1);
        return n;
    }

    Document doc;
    Recorder recorder;
    std::vector<RBDBlockObj*> blocks;
    RBDBlockObj* event = nullptr;
    RBDNodeObj* start = nullptr;
    RBDNodeObj* k2 = nullptr;
    RBDNodeObj* k3 = nullptr;
    RBDNodeObj* end = nullptr;
    LinkObj* link = nullptr;
    std::vector<DiagramItem*> selection;
};

// The tests read the fixture's members directly; a test that needs untouched state per case builds
// its own MassEditFixture.
class MassEditBoxLogic : public ::testing::Test, protected MassEditFixture {};

TEST_F(MassEditBoxLogic, ThePagesFollowTheKindsSelected)
{
    // Start, end and the link count as none of the kinds, so {start, end, link} makes Any() false
    // while the full selection counts k2 and k3 as its 2 connect nodes.
    const MassEditKinds all = ScanMassEditSelection(doc, selection);
    EXPECT_EQ(all.Blocks, 2);
    EXPECT_EQ(all.Events, 1);
    EXPECT_EQ(all.ConnectNodes, 2);
    const MassEditKinds ends = ScanMassEditSelection(doc, {start, end, link});
    EXPECT_FALSE(ends.Any());
    const MassEditKinds blocksOnly = ScanMassEditSelection(doc, {blocks[1]});
    EXPECT_EQ(blocksOnly.Blocks, 1);
    EXPECT_EQ(blocksOnly.Events + blocksOnly.ConnectNodes, 0);
}

TEST_F(MassEditBoxLogic, NothingCheckedChangesNothing)
{
    // Values are filled in but no check flag is set, so nothing applies and the event keeps its
    // probability of 0.8 and the blocks their stream 9.
    MassEditRecord r;
    r.Probability = 0.3;
    r.BStream = "C";
    ApplyMassEditRecord(doc, selection, r);
    EXPECT_EQ(doc.DiagramModified, 0);
    EXPECT_TRUE(recorder.changed.empty());
    EXPECT_EQ(event->FailureParams[0], 0.8);
    EXPECT_EQ(blocks[0]->FailureStream, 9);
}

TEST_F(MassEditBoxLogic, EachChangeAloneReachesOnlyItsKind)
{
    struct Case {
        const char* what;
        void (*check)(MassEditRecord&);
        std::vector<int> changed; // 0, 1 blocks, 2 event, 4 and 5 connect nodes (selection index)
    };
    // Stream "C" changes no block and k of one changes no node, since a fresh fixture's nodes
    // already have k 1; all inputs sets k2 to 2 and k3 to 3, so both change.
    const std::vector<Case> cases = {
        {"dependency", [](MassEditRecord& r) { r.SysDep = true; r.Independent = true; }, {0, 1}},
        {"block phases", [](MassEditRecord& r) { r.BReqPhase = true; }, {0, 1}},
        {"block stream", [](MassEditRecord& r) { r.BSysStream = true; r.BStream = "C"; }, {}},
        {"block stream A", [](MassEditRecord& r) { r.BSysStream = true; r.BStream = "A"; }, {0, 1}},
        {"infinite spares", [](MassEditRecord& r) { r.InfSpare = true; }, {0, 1}},
        {"no repair", [](MassEditRecord& r) { r.NoRepair = true; }, {0, 1}},
        {"probability", [](MassEditRecord& r) { r.Success = true; r.Probability = 0.25; }, {2}},
        {"event phases", [](MassEditRecord& r) { r.EReqPhase = true; }, {2}},
        {"event stream", [](MassEditRecord& r) { r.ESysStream = true; r.EStream = "D"; }, {2}},
        {"node phases", [](MassEditRecord& r) { r.NReqPhase = true; }, {4, 5}},
        {"k all inputs", [](MassEditRecord& r) { r.SetK = true; r.KOfOne = false; }, {4, 5}},
        {"k of one", [](MassEditRecord& r) { r.SetK = true; r.KOfOne = true; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture per case, so one case's changes never carry into the next.
        MassEditFixture fresh;
        MassEditRecord r;
        c.check(r);
        ApplyMassEditRecord(fresh.doc, fresh.selection, r);
        std::vector<const DiagramItem*> expected;
        for (int i : c.changed)
            expected.push_back(fresh.selection[static_cast<std::size_t>(i)]);
        EXPECT_EQ(fresh.recorder.changed, expected);
        // DiagramModified is expected to be 1 exactly when the recorder reports some item, and 0
        // otherwise.
        EXPECT_EQ(fresh.doc.DiagramModified, expected.empty() ? 0 : 1);
    }
}

TEST_F(MassEditBoxLogic, EveryChangeTogether)
{
    MassEditRecord r;
    r.SysDep = true;
    r.Independent = true;
    r.BReqPhase = true;
    r.BUsesPhases = true;
    r.BSysStream = true;
    r.BStream = "B";
    r.InfSpare = true;
    r.NoRepair = true;
    r.Success = true;
    r.Probability = 1.0;
    r.EReqPhase = true;
    r.EUsesPhases = true;
    r.ESysStream = true;
    r.EStream = "A";
    r.NReqPhase = true;
    r.NUsesPhases = true;
    r.SetK = true;
    r.KOfOne = false;
    // An empty string from the check means the record is accepted.
    ASSERT_EQ(CheckMassEditRecord(r), "");
    ApplyMassEditRecord(doc, selection, r);
    for (RBDBlockObj* b : blocks) {
        EXPECT_EQ(b->DependsOnSystem, 0);
        EXPECT_EQ(b->UsesPhases, 1);
        EXPECT_EQ(b->PhaseValues, (std::vector<int>{100, 100}));
        EXPECT_EQ(b->FailureStream, 8);
        EXPECT_EQ(b->RepairStream, 8);
        EXPECT_EQ(b->InfiniteSpares, 1);
        EXPECT_EQ(b->SparePoolName, "unnamed");
        EXPECT_EQ(b->RepairDist, 18);
    }
    EXPECT_EQ(event->FailureParams[0], 1.0);
    EXPECT_EQ(event->UsesPhases, 1);
    EXPECT_EQ(event->PhaseValues, (std::vector<int>{2, 1}));
    EXPECT_EQ(event->FailureStream, 7);
    EXPECT_EQ(event->RepairStream, 7);
    // All inputs sets k to the in-link count, 2 and 3; the end node keeps 1 and start's phases
    // stay off, so start, end and the link are missing from the changed list.
    EXPECT_EQ(k2->NodeK, 2);
    EXPECT_EQ(k3->NodeK, 3);
    EXPECT_EQ(k3->UsesPhases, 1);
    EXPECT_EQ(start->UsesPhases, 0);
    EXPECT_EQ(end->NodeK, 1);
    EXPECT_EQ(doc.DiagramModified, 1);
    EXPECT_EQ(recorder.changed,
              (std::vector<const DiagramItem*>{blocks[0], blocks[1], event, k2, k3}));

    // k of one, and the phases off again.
    MassEditRecord again;
    // KOfOne is left at the record's default, which the expectations below show gives k 1 for both
    // connect nodes; NUsesPhases false switches the phases off.
    again.SetK = true;
    again.NReqPhase = true;
    again.NUsesPhases = false;
    ApplyMassEditRecord(doc, selection, again);
    EXPECT_EQ(k2->NodeK, 1);
    EXPECT_EQ(k3->NodeK, 1);
    EXPECT_EQ(k3->UsesPhases, 0);
}

// Phases switched on in the same edit as k take the new k as their values,
// as the node dialog sets k before the phases.
TEST_F(MassEditBoxLogic, PhasesSwitchedOnWithKTakeTheNewK)
{
    struct Case {
        const char* what;
        bool kOfOne;
        int k2;           // k and both phase values of the node with two in-links
        int k3;           // the same for three
        const char* text; // k-of-n label of the node with three
    };
    // In the k of one case the label reads "1 / 3": new k over the three in-links.
    const Case cases[] = {
        {"all inputs", false, 2, 3, "3 / 3"},
        {"k of one", true, 1, 1, "1 / 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture gives every node k 1, so the k of one case first raises k to the in-links;
        // setting k 1 is then a real change, and the phase values must follow the new k 1, not the
        // old 2 or 3.
        MassEditFixture fresh; // k 1 for every node
        if (c.kOfOne)
            for (RBDNodeObj* n : {fresh.k2, fresh.k3})
                n->SetK(n->InLinks);
        MassEditRecord r;
        r.NReqPhase = true;
        r.NUsesPhases = true;
        r.SetK = true;
        r.KOfOne = c.kOfOne;
        ApplyMassEditRecord(fresh.doc, fresh.selection, r);
        EXPECT_EQ(fresh.k2->NodeK, c.k2);
        EXPECT_EQ(fresh.k3->NodeK, c.k3);
        EXPECT_EQ(fresh.k2->UsesPhases, 1);
        EXPECT_EQ(fresh.k2->PhaseValues, (std::vector<int>{c.k2, c.k2}));
        EXPECT_EQ(fresh.k3->PhaseValues, (std::vector<int>{c.k3, c.k3}));
        EXPECT_EQ(fresh.k3->KofNText, c.text);
    }
}

TEST_F(MassEditBoxLogic, ProbabilityCheck)
{
    // Both ends, 0 and 1, are accepted and the probability is left as given.
    for (double p : {0.0, 1.0, 0.5}) {
        MassEditRecord r;
        r.Probability = p;
        EXPECT_EQ(CheckMassEditRecord(r), "");
        EXPECT_EQ(r.Probability, p);
    }
    // Just above 1 or below 0 is refused with the message, and the probability is put back to 0.8.
    for (double p : {1.0001, -0.1}) {
        MassEditRecord r;
        r.Probability = p;
        EXPECT_EQ(CheckMassEditRecord(r), "Success probability for events must be between 0 and 1!     ");
        EXPECT_EQ(r.Probability, 0.8);
    }
}

} // namespace
} // namespace kelvor
