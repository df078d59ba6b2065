// The phase dialog's logic without widgets: the define page's edits with their
// messages, the phasing tables, and what OK and Cancel write into the document.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/PhaseBoxLogic.h"
#include "model/Block.h"
#include "model/Document.h"
#include "model/DocumentEdit.h"
#include "model/Node.h"

namespace kelvor {
namespace {

using K = PhasingKind;
using S = PhaseBoxState;

// A diagram with two phases and phased elements whose names are not in number
// order: blocks "Pump", "Motor" and "Valve" (unphased), event "Start", node "Join"
// with three in-links and k 2.
struct PhasedDoc {
    // The document and pointers into it. The pointers stay valid only while the document keeps
    // these elements.
    Document doc;
    RBDBlockObj* pump = nullptr;
    RBDBlockObj* motor = nullptr;
    RBDBlockObj* valve = nullptr;
    RBDBlockObj* start = nullptr;
    RBDNodeObj* join = nullptr;

    // With 2 phases the ends are 10 and 25. With 0, the document gets NumPhases 0 and end times
    // {0.0}, the same form Apply writes after a clear, and every element is given no phase values.
    // Any other count also gets end times {0.0}, so tests that want other phases set NumPhases and
    // PhaseEndTimes themselves.
    explicit PhasedDoc(int phases = 2)
    {
        {
            // The edit lives only in this inner scope, so it has ended before names, links and
            // phase values are written directly. Blocks take ids 1 to 4 in this order: RowIds
            // later list Motor as 2 and Pump as 1, and further blocks start at 5.
            DocumentEdit e(doc);
            pump = &e.NewBlock();
            motor = &e.NewBlock();
            valve = &e.NewBlock();
            start = &e.NewBlock();
            join = &e.NewNode();
        }
        pump->BlockName = "Pump";
        motor->BlockName = "Motor";
        valve->BlockName = "Valve";
        start->BlockName = "Start";
        start->IsEvent = 1;
        join->NodeName = "Join";
        join->InLinks = 3;
        join->NodeK = 2;
        doc.NumPhases = phases;
        doc.PhaseEndTimes = phases == 2 ? std::vector<double>{10.0, 25.0}
                                        : std::vector<double>{0.0};
        // Block values are stresses in hundredths, with -1 for C and 0 for L, so Pump reads 1.50
        // and C, and Motor reads L and 1.00. The event values 2 and 1 read F and P.
        const std::vector<int> pumpValues{150, -1};
        const std::vector<int> motorValues{0, 100};
        const std::vector<int> startValues{2, 1};
        const std::vector<int> joinValues{3, 1};
        pump->SetPhases(1, phases ? &pumpValues : nullptr);
        motor->SetPhases(1, phases ? &motorValues : nullptr);
        start->SetPhases(1, phases ? &startValues : nullptr);
        join->SetPhases(1, phases ? &joinValues : nullptr);
        // Cleared last, so tests can tell whether OK or Cancel marked the diagram as changed.
        doc.DiagramModified = 0;
    }
};

// Collects one column of a grid of rows. Every row must have at least column+1 cells.
std::vector<std::string> Column(const std::vector<std::vector<std::string>>& grid, int column)
{
    std::vector<std::string> out;
    for (const auto& line : grid)
        out.push_back(line[static_cast<std::size_t>(column)]);
    return out;
}

TEST(PhaseBoxLogicTest, ModelWithoutPhasesOpensInAddModeWithOkAndClearInactive)
{
    PhasedDoc m(0);
    S s(m.doc);
    // A model without phases opens on the new-phase row 1, with start 0.00 and no tables shown.
    EXPECT_EQ(s.EditPhaseCount(), 0);
    EXPECT_FALSE(s.OkEnabled);
    EXPECT_FALSE(s.ClearEnabled);
    EXPECT_FALSE(s.ImpEnabled);
    EXPECT_FALSE(s.DeleteEnabled);
    for (K k : {K::Blocks, K::Nodes, K::Events})
        EXPECT_FALSE(s.PageShown(k));
    EXPECT_EQ(s.PhaseNum, "1");
    EXPECT_EQ(s.StartTime, "0.00");
    EXPECT_EQ(s.SelectedRow, 1);
    EXPECT_EQ(s.PhaseRowSelected, 0);

    // With no phases the start is 0, and an end of 0 does not lie after it, so nothing is added.
    s.EndTimeBox = 0.0;
    s.SetTime();
    ASSERT_EQ(s.Errors.Messages(),
              std::vector<std::string>{"New phase time must be between 0 and 999,999,999.999999!     "});
    EXPECT_EQ(s.EditPhaseCount(), 0);
}

TEST(PhaseBoxLogicTest, AddingPhasesProposesTheNextEndWithTheSameLength)
{
    PhasedDoc m(0);
    S s(m.doc);
    s.EndTimeBox = 10.0;
    s.SetTime();
    // The next phase starts at the end just set, and the proposed end adds the same length again:
    // 10 + (10 − 0) = 20, then 25 + (25 − 10) = 40.
    EXPECT_EQ(s.StartTime, "10.000000");
    EXPECT_DOUBLE_EQ(s.EndTimeBox, 20.0);
    s.EndTimeBox = 25.0;
    s.SetTime();
    EXPECT_TRUE(s.Errors.Messages().empty());
    EXPECT_EQ(s.EditPhaseCount(), 2);
    EXPECT_DOUBLE_EQ(s.EndTimeBox, 40.0);
    EXPECT_EQ(s.StartTime, "25.000000");
    EXPECT_EQ(s.PhaseNum, "3");
    EXPECT_EQ(s.SelectedRow, 3);
    EXPECT_TRUE(s.OkEnabled && s.ImpEnabled && s.ClearEnabled);
    EXPECT_FALSE(s.DeleteEnabled);
    // DefineCell takes the column first, then the row, both counted from 1. The third row is the
    // empty new-phase row.
    const std::vector<std::vector<std::string>> rows = {
        {"1", "0.00", "10.000000"}, {"2", "10.000000", "25.000000"}, {"3", "", ""}};
    ASSERT_EQ(s.DefineRows(), 3);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(s.DefineCell(c, r), rows[r - 1][c - 1]) << c << "," << r;
    // The tables wait for the implement button.
    EXPECT_FALSE(s.PageShown(K::Blocks));
    s.Implement();
    EXPECT_TRUE(s.PageShown(K::Blocks));
    // Implement gives each new phase a default in each table: 1.00 for blocks, P for events, and
    // the node's own k for nodes, here Join's 2. Row 0 of the blocks table is Motor, the first by
    // name.
    EXPECT_EQ(s.Table(K::Blocks).Cells[0], (std::vector<std::string>{"1.00", "1.00"}));
    EXPECT_EQ(s.Table(K::Events).Cells[0], (std::vector<std::string>{"F", "P"}));
    EXPECT_EQ(s.Table(K::Nodes).Cells[0], (std::vector<std::string>{"2", "2"}));
}

// Edits on a diagram whose phases end at 10, 25 and 40: each case picks a row,
// types an end time and sets it; the message (or none) and the end times after.
TEST(PhaseBoxLogicTest, SetTimeChecksAgainstBothNeighbours)
{
    struct Case {
        int row;
        double value;
        const char* message;
        std::vector<std::string> ends;
    };
    // Row 2 must lie strictly between row 1's end, 10, and row 3's end, 40. Row 1 must lie between
    // 0 and 25. The last row only has to pass its start and stay at most 999,999,999.999999.
    const std::vector<Case> cases = {
        {2, 30.0, "", {"10.000000", "30.000000", "40.000000"}},
        {2, 40.0, "Phase time must be between 10.000000 and 40.000000!     ",
         {"10.000000", "25.000000", "40.000000"}},
        {2, 10.0, "Phase time must be between 10.000000 and 40.000000!     ",
         {"10.000000", "25.000000", "40.000000"}},
        {1, 0.0, "Phase time must be between 0.00 and 25.000000!     ",
         {"10.000000", "25.000000", "40.000000"}},
        // Rounds to the six decimals shown, 25.000000: not below the next end.
        {1, 24.9999999, "Phase time must be between 0.00 and 25.000000!     ",
         {"10.000000", "25.000000", "40.000000"}},
        {3, 25.0, "Phase time must be at least 0.000001 greater than the previous phase end time!     ",
         {"10.000000", "25.000000", "40.000000"}},
        {3, 1e9, "Phase time must be between 25.000000 and 999,999,999.999999!     ",
         {"10.000000", "25.000000", "40.000000"}},
        {3, 999999999.999999, "", {"10.000000", "25.000000", "999999999.999999"}},
        {3, 25.000001, "", {"10.000000", "25.000000", "25.000001"}},
        // The typed time, not the six decimals it rounds to, must lie 0.000001
        // after the start.
        {3, 25.0000008, "Phase time must be at least 0.000001 greater than the previous phase end time!     ",
         {"10.000000", "25.000000", "40.000000"}},
        {2, 10.0000006, "Phase time must be at least 0.000001 greater than the previous phase end time!     ",
         {"10.000000", "25.000000", "40.000000"}},
        // Also when it rounds to the start itself.
        {2, 10.0000004, "Phase time must be at least 0.000001 greater than the previous phase end time!     ",
         {"10.000000", "25.000000", "40.000000"}},
    };
    for (const Case& c : cases) {
        PhasedDoc m(0);
        m.doc.NumPhases = 3;
        m.doc.PhaseEndTimes = {10.0, 25.0, 40.0};
        S s(m.doc);
        // Picking an existing row puts the dialog in edit mode for that row. SetTime then returns
        // to add mode whether or not the value was accepted.
        s.PickDefineRow(c.row);
        EXPECT_EQ(s.PhaseRowSelected, 1);
        EXPECT_EQ(s.PhaseNum, std::to_string(c.row));
        s.EndTimeBox = c.value;
        s.SetTime();
        std::vector<std::string> expected;
        // An empty message stands for no message.
        if (*c.message)
            expected.push_back(c.message);
        EXPECT_EQ(s.Errors.Messages(), expected) << c.row << " " << c.value;
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(s.DefineCell(3, r), c.ends[r - 1]) << c.row << " " << c.value;
        // The start of each row is the end of the row before it.
        EXPECT_EQ(s.DefineCell(2, 2), s.DefineCell(3, 1));
        EXPECT_EQ(s.DefineCell(2, 3), s.DefineCell(3, 2));
        // Back in add mode on the new-phase row.
        EXPECT_EQ(s.PhaseRowSelected, 0);
        EXPECT_EQ(s.SelectedRow, 4);
        EXPECT_EQ(s.PhaseNum, "4");
        // Implement is offered only after a change was accepted.
        EXPECT_EQ(s.ImpEnabled, !*c.message);
    }
}

TEST(PhaseBoxLogicTest, ANewPhaseEndsAtLeast0000001AfterTheLastAsTyped)
{
    PhasedDoc m(0);
    S s(m.doc);
    // 0.0000006 rounds to the 0.000001 shown, but as typed it is less than 0.000001 after the
    // start 0.
    s.EndTimeBox = 0.0000006; // shown as 0.000001
    s.SetTime();
    EXPECT_EQ(s.Errors.Messages(),
              std::vector<std::string>{"New phase time must be at least 0.000001 greater than the "
                                       "previous phase end time!     "});
    EXPECT_EQ(s.EditPhaseCount(), 0);
    s.EndTimeBox = 0.0000004; // shown as 0.000000, yet after 0
    s.SetTime();
    EXPECT_EQ(s.Errors.Messages(),
              std::vector<std::string>{"New phase time must be at least 0.000001 greater than the "
                                       "previous phase end time!     "});
    s.EndTimeBox = 0.000001;
    s.SetTime();
    EXPECT_TRUE(s.Errors.Messages().empty());
    // 0.0000019 is only 0.0000009 after the end 0.000001, so it is refused, even though it shows
    // as 0.000002.
    s.EndTimeBox = 0.0000019;
    s.SetTime();
    EXPECT_EQ(s.Errors.Messages().size(), 1u);
    s.EndTimeBox = 0.0000014; // shown as 0.000001, the end before
    s.SetTime();
    EXPECT_EQ(s.Errors.Messages(),
              std::vector<std::string>{"New phase time must be at least 0.000001 greater than the "
                                       "previous phase end time!     "});
    // Exactly 0.000001 after the last end is enough.
    s.EndTimeBox = 0.000002;
    s.SetTime();
    EXPECT_TRUE(s.Errors.Messages().empty());
    EXPECT_EQ(s.EditPhaseCount(), 2);
    EXPECT_EQ(s.DefineCell(3, 2), "0.000002");
}

// A new phase after one that ends at 999,999,999, where one unit in the last
// place of a time is about 0.00000012: each typed end, the message (or none)
// and the end stored.
TEST(PhaseBoxLogicTest, ANewPhaseAfterALateEndIsCheckedAsTyped)
{
    const std::string step =
        "New phase time must be at least 0.000001 greater than the previous phase end time!     ";
    struct Case {
        double value;
        std::string message;
        const char* stored;
    };
    // Near 999,999,999, one micro-unit is about eight units in the last place. So .0000004 and
    // .0000008 are distinct doubles above the end, yet each is less than 0.000001 after it.
    // 999999999.0 is not after the end at all and gets the range message instead.
    const Case cases[] = {
        {999999999.0,
         "New phase time must be between 999999999.000000 and 999,999,999.999999!     ", ""},
        {999999999.0000004, step, ""},
        {999999999.0000008, step, ""},
        {999999999.000001, "", "999999999.000001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        PhasedDoc m(0);
        m.doc.NumPhases = 1;
        m.doc.PhaseEndTimes = {999999999.0};
        S s(m.doc);
        // Row 2 is the new-phase row here, so the dialog stays in add mode.
        s.PickDefineRow(2);
        ASSERT_EQ(s.PhaseRowSelected, 0);
        s.EndTimeBox = c.value;
        s.SetTime();
        EXPECT_EQ(s.Errors.Messages(),
                  c.message.empty() ? std::vector<std::string>{}
                                    : std::vector<std::string>{c.message});
        EXPECT_EQ(s.DefineCell(3, 2), c.stored);
    }
}

TEST(PhaseBoxLogicTest, TimesCompareInMicroUnits)
{
    PhasedDoc m(0);
    m.doc.NumPhases = 2;
    m.doc.PhaseEndTimes = {0.1, 0.3};
    S s(m.doc);
    s.PickDefineRow(1);
    // Both sides are compared as whole micro-units. 0.30000000000000004 and 0.3 both give 300000,
    // so the typed end equals the next end and is refused.
    s.EndTimeBox = 0.1 + 0.2; // 0.30000000000000004: the same micro-units as 0.3
    s.SetTime();
    EXPECT_EQ(s.Errors.Messages(),
              std::vector<std::string>{"Phase time must be between 0.00 and 0.300000!     "});
    s.EndTimeBox = 0.1 + 0.2 - 0.000001;
    s.SetTime(); // add mode now: must be above 0.3
    EXPECT_EQ(s.Errors.Messages(),
              std::vector<std::string>{
                  "New phase time must be between 0.300000 and 999,999,999.999999!     "});
    s.EndTimeBox = 0.1 + 0.2 + 0.000001;
    s.SetTime();
    EXPECT_TRUE(s.Errors.Messages().empty());
    // The third row's end, 0.300001, shows that the value was added as a new phase after 0.3.
    EXPECT_EQ(s.DefineCell(3, 3), "0.300001");
}

TEST(PhaseBoxLogicTest, DeletingAMiddlePhaseGivesItsSpanToTheNextAndKeepsValues)
{
    PhasedDoc m;
    m.doc.NumPhases = 3;
    m.doc.PhaseEndTimes = {10.0, 25.0, 40.0};
    const std::vector<int> pumpValues{150, -1, 300};
    m.pump->SetPhases(1, &pumpValues);
    S s(m.doc);
    // Row 2 runs from 10 to 25. Deleting it renumbers row 3 as 2, which starts at row 1's end, 10,
    // and keeps its own end, 40.
    s.PickDefineRow(2);
    EXPECT_TRUE(s.DeleteEnabled);
    s.DeleteSelected();
    EXPECT_EQ(s.EditPhaseCount(), 2);
    EXPECT_EQ(s.DefineCell(2, 2), "10.000000");
    EXPECT_EQ(s.DefineCell(3, 2), "40.000000");
    EXPECT_EQ(s.DefineCell(1, 3), "3");
    EXPECT_EQ(s.DefineCell(3, 3), "");
    EXPECT_EQ(s.PhaseNum, "2");
    EXPECT_EQ(s.StartTime, "10.000000");
    EXPECT_DOUBLE_EQ(s.EndTimeBox, 40.0);
    EXPECT_EQ(s.PhaseRowSelected, 1);
    // DeletedPhases lists phase numbers as the document had them. StoredPhaseCount counts the
    // stored phases that remain.
    EXPECT_EQ(s.DeletedPhases(), std::vector<int>{2});
    EXPECT_EQ(s.StoredPhaseCount(), 2);
    // The delete hides the tables until Implement builds them again.
    EXPECT_FALSE(s.PageShown(K::Blocks));
    s.Implement();
    // Sorted by name, row 1 is Pump, showing its values for old phases 1 and 3, 150 and 300, as
    // stresses.
    EXPECT_EQ(s.Table(K::Blocks).Cells[1], (std::vector<std::string>{"1.50", "3.00"})); // Pump

    s.Apply(m.doc);
    EXPECT_EQ(m.doc.NumPhases, 2);
    EXPECT_EQ(m.doc.PhaseEndTimes, (std::vector<double>{10.0, 40.0}));
    EXPECT_EQ(m.pump->PhaseValues, (std::vector<int>{150, 300}));
    EXPECT_EQ(m.join->PhaseValues, (std::vector<int>{3, 2})); // own k in the third phase at opening
    EXPECT_EQ(m.doc.DiagramModified, 1);
}

TEST(PhaseBoxLogicTest, DeletingTheOnlyPhaseLeavesStartTimeZero)
{
    PhasedDoc m;
    m.doc.NumPhases = 1;
    m.doc.PhaseEndTimes = {10.0};
    S s(m.doc);
    s.PickDefineRow(1);
    s.DeleteSelected();
    EXPECT_EQ(s.EditPhaseCount(), 0);
    EXPECT_EQ(s.StartTime, "0.00");
    EXPECT_EQ(s.PhaseNum, "1");
    EXPECT_EQ(s.PhaseRowSelected, 0);
    // With no phases there is nothing to implement, clear or delete.
    EXPECT_FALSE(s.ImpEnabled || s.ClearEnabled || s.DeleteEnabled);
    // OK stays usable to confirm "no phases", as after Clear.
    EXPECT_TRUE(s.OkEnabled);
    EXPECT_EQ(s.DefineCell(2, 1), "");
    s.Apply(m.doc);
    EXPECT_EQ(m.doc.NumPhases, 0);
}

TEST(PhaseBoxLogicTest, DeletingTheLastPhaseReturnsToAddMode)
{
    PhasedDoc m;
    S s(m.doc);
    // Row 2 is the last phase. Deleting it returns the dialog to add mode on the row it freed,
    // which starts at row 1's end, 10.
    s.PickDefineRow(2);
    s.DeleteSelected();
    EXPECT_EQ(s.EditPhaseCount(), 1);
    EXPECT_EQ(s.StartTime, "10.000000");
    EXPECT_EQ(s.PhaseNum, "2");
    EXPECT_EQ(s.SelectedRow, 2);
    EXPECT_EQ(s.PhaseRowSelected, 0);
    EXPECT_FALSE(s.DeleteEnabled);
    EXPECT_TRUE(s.ImpEnabled);
}

TEST(PhaseBoxLogicTest, ClearRemovesEveryPhaseAndOkWritesNone)
{
    PhasedDoc m;
    S s(m.doc);
    s.Clear();
    EXPECT_EQ(s.EditPhaseCount(), 0);
    // Clear marks every stored phase as deleted, so Apply writes the same empty form that a
    // diagram without phases has.
    EXPECT_EQ(s.DeletedPhases(), (std::vector<int>{1, 2}));
    EXPECT_EQ(s.StoredPhaseCount(), 0);
    EXPECT_EQ(s.PhaseNum, "1");
    EXPECT_EQ(s.StartTime, "0.00");
    EXPECT_EQ(s.DefineRows(), 1);
    EXPECT_FALSE(s.ClearEnabled || s.DeleteEnabled || s.ImpEnabled);
    EXPECT_TRUE(s.OkEnabled);
    s.Apply(m.doc);
    EXPECT_EQ(m.doc.NumPhases, 0);
    EXPECT_EQ(m.doc.PhaseEndTimes, std::vector<double>{0.0});
    EXPECT_EQ(m.pump->FillStyle, 1);
    EXPECT_EQ(m.pump->UsesPhases, 1);
    EXPECT_EQ(m.doc.DiagramModified, 1);
}

TEST(PhaseBoxLogicTest, ImplementThenCancelLeavesTheModelConsistent)
{
    PhasedDoc m;
    S s(m.doc);
    s.EndTimeBox = 30.0;
    s.SetTime();
    s.Implement();
    // ApplyCancel is static and takes only the document, so edits held in s, implemented or not,
    // never reach it.
    PhaseBoxState::ApplyCancel(m.doc);
    EXPECT_EQ(m.doc.NumPhases, 2);
    EXPECT_EQ(m.doc.PhaseEndTimes, (std::vector<double>{10.0, 25.0}));
    EXPECT_EQ(m.doc.DiagramModified, 0);
}

TEST(PhaseBoxLogicTest, CancelGivesPhasedElementsWithoutValuesTheirDefaults)
{
    PhasedDoc m;
    m.valve->UsesPhases = 1; // phased but holding no values yet
    PhaseBoxState::ApplyCancel(m.doc);
    // A phased element without values gets 100, shown as 1.00, for each of the document's two
    // phases. Elements that already have values keep them.
    EXPECT_EQ(m.valve->PhaseValues, (std::vector<int>{100, 100}));
    EXPECT_EQ(m.pump->PhaseValues, (std::vector<int>{150, -1}));
}

TEST(PhaseBoxLogicTest, OkWithoutChangesLeavesTheDiagramUnmodified)
{
    PhasedDoc m;
    S s(m.doc);
    // Apply with nothing changed neither sets the modified flag nor rewrites any values.
    s.Apply(m.doc);
    EXPECT_EQ(m.doc.DiagramModified, 0);
    EXPECT_EQ(m.pump->PhaseValues, (std::vector<int>{150, -1}));
}

TEST(PhaseBoxLogicTest, TablesAreSortedByNameWithTheirCellTexts)
{
    PhasedDoc m;
    S s(m.doc);
    // PhasingGrid returns a header row, then one row per table row. The phase columns P1 to P9 are
    // all present, and those past the second phase show "-".
    const auto blocks = PhasingGrid(s.Table(K::Blocks), 2);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0], (std::vector<std::string>{"Block", "P1", "P2", "P3", "P4", "P5", "P6",
                                                   "P7", "P8", "P9"}));
    EXPECT_EQ(blocks[1], (std::vector<std::string>{"Motor", "L", "1.00", "-", "-", "-", "-", "-",
                                                   "-", "-"}));
    EXPECT_EQ(blocks[2], (std::vector<std::string>{"Pump", "1.50", "C", "-", "-", "-", "-", "-",
                                                   "-", "-"}));
    // RowIds map the sorted rows back to block ids. Valve is left out because it is unphased, and
    // Start appears only in the events table because it is an event.
    EXPECT_EQ(s.Table(K::Blocks).RowIds, (std::vector<int>{2, 1}));
    const auto nodes = PhasingGrid(s.Table(K::Nodes), 2);
    EXPECT_EQ(nodes[0][2], "Base k");
    EXPECT_EQ(nodes[0][3], "P1");
    // The node row holds the name, in-links 3 and base k 2, followed by the phase values 3 and 1.
    EXPECT_EQ(nodes[1], (std::vector<std::string>{"Join", "3", "2", "3", "1", "-", "-", "-", "-",
                                                  "-", "-", "-"}));
    const auto events = PhasingGrid(s.Table(K::Events), 2);
    EXPECT_EQ(Column(events, 0), (std::vector<std::string>{"Event", "Start"}));
    EXPECT_EQ(events[1][1], "F");
    EXPECT_EQ(events[1][2], "P");
}

TEST(PhaseBoxLogicTest, InsertionOrderByName)
{
    PhasedDoc m(0);
    std::vector<RBDBlockObj*> extra;
    {
        DocumentEdit e(m.doc);
        for (const char* name : {"C", "A", "B", "A"}) {
            RBDBlockObj& b = e.NewBlock();
            b.BlockName = name;
            b.UsesPhases = 1;
            extra.push_back(&b);
        }
    }
    // Pump and Motor are taken out, so only the four new blocks, ids 5 to 8, fill the table.
    m.pump->UsesPhases = m.motor->UsesPhases = 0;
    S s(m.doc);
    // An equal name inserted before the end goes before its equal.
    EXPECT_EQ(s.Table(K::Blocks).Names, (std::vector<std::string>{"A", "A", "B", "C"}));
    // The ids follow the names A, A, B, C, so the second A, id 8, comes before the first A, id 6.
    EXPECT_EQ(s.Table(K::Blocks).RowIds, (std::vector<int>{8, 6, 7, 5}));
}

TEST(PhaseBoxLogicTest, BlockCellPicks)
{
    PhasedDoc m;
    S s(m.doc);
    // Row 2 is "Pump"; phase 1 holds 1.50.
    s.StressBox = 1.5;
    s.PickBlockPage(S::BlockTableId, 2, 1);
    EXPECT_EQ(s.Cell(K::Blocks, 2, 1), "1.00"); // picked with its own text: back to 1.00
    // The second pick with 1.5 finds 1.00, a different text, and writes 1.50.
    s.PickBlockPage(S::BlockTableId, 2, 1);
    EXPECT_EQ(s.Cell(K::Blocks, 2, 1), "1.50");
    s.StressBox = 2.019;
    // The stress text is cut, not rounded, to two decimals, so 2.019 gives 2.01. A row set writes
    // it to every phase of row 1, Motor.
    s.PickBlockPage(S::BlockRowSet, 1, 1);
    EXPECT_EQ(s.Table(K::Blocks).Cells[0], (std::vector<std::string>{"2.01", "2.01"}));
    // A column reset writes 1.00 to every row, even where Pump held C.
    s.PickBlockPage(S::BlockColumnReset, 1, 2);
    EXPECT_EQ(s.Cell(K::Blocks, 1, 2), "1.00");
    EXPECT_EQ(s.Cell(K::Blocks, 2, 2), "1.00");
    s.BlockChoice = "Cut";
    // Choosing Cut hides the stress box.
    s.PickBlockPage(S::BlockComboId, 1, 1);
    EXPECT_FALSE(s.StressBoxShown);
    s.PickBlockPage(S::BlockColumnSet, 1, 2);
    EXPECT_EQ(s.Cell(K::Blocks, 2, 2), "C");
    s.BlockChoice = "Link";
    s.PickBlockPage(S::BlockComboId, 0, 0);
    s.PickBlockPage(S::BlockTableId, 1, 1);
    EXPECT_EQ(s.Cell(K::Blocks, 1, 1), "L");
    s.BlockChoice = "Stress";
    s.PickBlockPage(S::BlockComboId, 0, 0);
    EXPECT_TRUE(s.StressBoxShown);
    // Out of range stresses, 0.009 included (it would show as 0.00).
    for (double bad : {0.0, 0.009, -1.0, 9999.01}) {
        s.StressBox = bad;
        // Each refused stress gives only its own message and puts the box back to 1.0.
        s.PickBlockPage(S::BlockTableId, 1, 2);
        EXPECT_EQ(s.Errors.Messages(),
                  std::vector<std::string>{"Stress value must be between 0 and 9999!     "})
            << bad;
        EXPECT_EQ(s.StressBox, 1.0);
    }
    s.StressBox = 1.15;
    s.PickBlockPage(S::BlockTableId, 2, 1);
    EXPECT_EQ(s.Cell(K::Blocks, 2, 1), "1.15");
    s.Apply(m.doc);
    // 1.15 is stored as 115. Motor's first phase, set to L, is stored as 0.
    EXPECT_EQ(m.pump->PhaseValues, (std::vector<int>{115, -1}));
    EXPECT_EQ(m.motor->PhaseValues[0], 0);
}

TEST(PhaseBoxLogicTest, NodeCellPicks)
{
    PhasedDoc m;
    m.join->InLinks = 12;
    m.join->NodeK = 5;
    S s(m.doc);
    s.NodeChoice = "Increment";
    s.PickNodePage(S::NodeComboId, 0, 0);
    EXPECT_FALSE(s.KValBoxShown);
    s.KValBox = 0.5; // not checked while the choice is not "k"
    for (int i = 0; i < 12; ++i)
        s.PickNodePage(S::NodeTableId, 1, 3);
    EXPECT_TRUE(s.Errors.Messages().empty());
    EXPECT_EQ(s.Cell(K::Nodes, 1, 1), "12");
    s.NodeChoice = "Decrement";
    for (int i = 0; i < 4; ++i)
        s.PickNodePage(S::NodeTableId, 1, 4);
    EXPECT_EQ(s.Cell(K::Nodes, 1, 2), "0");
    s.NodeChoice = "k";
    s.PickNodePage(S::NodeComboId, 0, 0);
    EXPECT_TRUE(s.KValBoxShown);
    s.KValBox = 13;
    // 13 is more than Join's 12 in-links.
    s.PickNodePage(S::NodeTableId, 1, 4);
    EXPECT_EQ(s.Errors.Messages(),
              std::vector<std::string>{"The k value for node 'Join' must be between 0 and 12!     "});
    EXPECT_EQ(s.Cell(K::Nodes, 1, 2), "1");
    EXPECT_EQ(s.KValBox, 1.0);
    s.KValBox = 2.5;
    s.PickNodePage(S::NodeTableId, 1, 4);
    EXPECT_EQ(s.Errors.Messages(), std::vector<std::string>{"k value must be an integer!     "});
    s.KValBox = -1.5;
    // -1.5 fails both checks, and both messages are reported.
    s.PickNodePage(S::NodeTableId, 1, 4);
    EXPECT_EQ(s.Errors.Messages(),
              (std::vector<std::string>{"k value must be an integer!     ",
                                        "k value to use for changes must be between 0 and 9999!     "}));
    s.KValBox = 7;
    s.PickNodePage(S::NodeTableId, 1, 4);
    EXPECT_EQ(s.Cell(K::Nodes, 1, 2), "7");
    // AllToN sets every phase of the row to the in-link count, AllToOne sets them to 1, and
    // RowToOwnK sets them to the node's own k, 5.
    s.PickNodePage(S::NodeAllToN, 1, 3);
    EXPECT_EQ(s.Table(K::Nodes).Cells[0], (std::vector<std::string>{"12", "12"}));
    s.PickNodePage(S::NodeAllToOne, 1, 3);
    EXPECT_EQ(s.Table(K::Nodes).Cells[0], (std::vector<std::string>{"1", "1"}));
    s.PickNodePage(S::NodeRowToOwnK, 1, 3);
    EXPECT_EQ(s.Table(K::Nodes).Cells[0], (std::vector<std::string>{"5", "5"}));
    // A selection outside the phase columns changes nothing.
    s.PickNodePage(S::NodeAllToOne, 1, 2);
    EXPECT_EQ(s.Table(K::Nodes).Cells[0], (std::vector<std::string>{"5", "5"}));
    s.Apply(m.doc);
    EXPECT_EQ(m.join->PhaseValues, (std::vector<int>{5, 5}));
}

TEST(PhaseBoxLogicTest, EventCellPicks)
{
    PhasedDoc m;
    S s(m.doc);
    const struct {
        const char* choice;
        int control;
        int column;
        std::vector<std::string> row;
    } steps[] = {
        {"Cut", S::EventTableId, 2, {"F", "C"}},
        {"Cut", S::EventTableId, 2, {"F", "C"}}, // no toggling
        {"Link", S::EventRowSet, 1, {"L", "L"}},
        {"Prior", S::EventColumnSet, 1, {"P", "L"}},
        {"Fire", S::EventRowReset, 2, {"F", "P"}},
        {"Cut", S::EventColumnSet, 1, {"C", "P"}},
        {"Cut", S::EventColumnReset, 1, {"F", "P"}},
        {"Fire", S::EventColumnSet, 2, {"F", "F"}},
        {"Fire", S::EventColumnReset, 2, {"F", "P"}},
    };
    // Each step applies one choice with one control to row 1, Start, whose phases open as F and P.
    // Here a reset puts cells back to those opening values, unlike the blocks page, where a reset
    // writes 1.00.
    for (const auto& step : steps) {
        s.EventChoice = step.choice;
        s.PickEventPage(step.control, 1, step.column);
        EXPECT_EQ(s.Table(K::Events).Cells[0], step.row) << step.choice << " " << step.control;
    }
    s.EventChoice = "Cut";
    s.PickEventPage(S::EventTableId, 1, 2);
    s.Apply(m.doc);
    // C is stored as -1 for an event.
    EXPECT_EQ(m.start->PhaseValues, (std::vector<int>{2, -1}));
}

TEST(PhaseBoxLogicTest, PrintButtonsAnswerWithOrWithoutASelectedCell)
{
    PhasedDoc m;
    S s(m.doc);
    // Print picks answer true with or without a selected cell, while a plain table pick answers
    // false.
    EXPECT_TRUE(s.PickBlockPage(S::BlockPrint, 0, 0));
    EXPECT_TRUE(s.PickBlockPage(S::BlockPrint, 1, 1));
    EXPECT_TRUE(s.PickNodePage(S::NodePrint, 1, 3));
    EXPECT_TRUE(s.PickEventPage(S::EventPrint, 0, 0));
    EXPECT_FALSE(s.PickEventPage(S::EventTableId, 1, 1));
}

TEST(PhaseBoxLogicTest, AddedColumnsKeepTheirCellsAcrossRefills)
{
    PhasedDoc m;
    S s(m.doc);
    s.EndTimeBox = 30.0;
    s.SetTime();
    s.Implement();
    s.StressBox = 2.0;
    // Row 2 is Pump, and column 3 is the phase added just before.
    s.PickBlockPage(S::BlockTableId, 2, 3);
    s.EndTimeBox = 31.0;
    s.SetTime();
    s.Implement();
    // The refill keeps the added phase 3 cell at 2.00 and gives the new phase 4 the default 1.00.
    // Events get P for both added phases.
    EXPECT_EQ(s.Table(K::Blocks).Cells[1], (std::vector<std::string>{"1.50", "C", "2.00", "1.00"}));
    EXPECT_EQ(s.Table(K::Events).Cells[0], (std::vector<std::string>{"F", "P", "P", "P"}));
    // Deleting the added phase 3 takes its column away; phase 4 keeps its own.
    s.PickDefineRow(3);
    s.DeleteSelected();
    s.Apply(m.doc); // OK fills the tables itself
    EXPECT_EQ(m.doc.NumPhases, 3);
    EXPECT_EQ(m.doc.PhaseEndTimes, (std::vector<double>{10.0, 25.0, 31.0}));
    // After phase 3 is deleted, the old phase 4 becomes the third, holding its defaults: 100 for
    // Pump and 1, shown as P, for Start.
    EXPECT_EQ(m.pump->PhaseValues, (std::vector<int>{150, -1, 100}));
    EXPECT_EQ(m.start->PhaseValues, (std::vector<int>{2, 1, 1}));
}

TEST(PhaseBoxLogicTest, NineHundredNinetyNinePhases)
{
    PhasedDoc m(0);
    S s(m.doc);
    // Ends 1 to 998 add 998 phases one after another, leaving the new-phase row as row 999.
    for (int i = 1; i <= 998; ++i) {
        s.EndTimeBox = i;
        s.SetTime();
    }
    EXPECT_EQ(s.SelectedRow, 999);
    EXPECT_EQ(s.PhaseRowSelected, 0);
    EXPECT_EQ(s.DefineRows(), 999);
    s.EndTimeBox = 999;
    s.SetTime();
    // The 999th phase is the last one the table takes.
    EXPECT_EQ(s.EditPhaseCount(), 999);
    // No new-phase row: the last row stays in edit mode.
    EXPECT_EQ(s.DefineRows(), 999);
    EXPECT_EQ(s.SelectedRow, 999);
    EXPECT_EQ(s.PhaseRowSelected, 1);
    EXPECT_EQ(s.PhaseNum, "999");
    EXPECT_EQ(s.StartTime, "998.000000");
    EXPECT_TRUE(s.DeleteEnabled);
    // Row 1000 does not exist, so the pick is ignored.
    s.PickDefineRow(1000);
    EXPECT_EQ(s.SelectedRow, 999);
    EXPECT_EQ(s.PhaseRowSelected, 1);
    // A row before the last is checked against its successor, and its successor's
    // start follows it.
    s.PickDefineRow(500);
    // Row 500 runs from 499 to 500, and row 501 ends at 501, so an end of 501 is not below the
    // next end.
    s.EndTimeBox = 501.0;
    s.SetTime();
    EXPECT_EQ(s.Errors.Messages(),
              std::vector<std::string>{"Phase time must be between 499.000000 and 501.000000!     "});
    s.PickDefineRow(500);
    s.EndTimeBox = 500.5;
    s.SetTime();
    EXPECT_TRUE(s.Errors.Messages().empty());
    EXPECT_EQ(s.DefineCell(2, 501), "500.500000");
    // With no new-phase row, the selection stays on row 999 in edit mode after the edit.
    EXPECT_EQ(s.SelectedRow, 999);
    EXPECT_EQ(s.PhaseRowSelected, 1);
    // The last row accepts a later end.
    s.EndTimeBox = 2000.0;
    s.SetTime();
    EXPECT_EQ(s.DefineCell(3, 999), "2000.000000");
    // Deleting a phase brings the new-phase row back.
    s.PickDefineRow(999);
    s.DeleteSelected();
    EXPECT_EQ(s.EditPhaseCount(), 998);
    EXPECT_EQ(s.SelectedRow, 999);
    EXPECT_EQ(s.PhaseRowSelected, 0);
}

TEST(PhaseBoxLogicTest, CellTextsAndValues)
{
    // Block values are hundredths: 150 gives 1.50 and 1 gives 0.01, while -1 and 0 give C and L.
    EXPECT_EQ(BlockCellText(150), "1.50");
    EXPECT_EQ(BlockCellText(115), "1.15");
    EXPECT_EQ(BlockCellText(1), "0.01");
    EXPECT_EQ(BlockCellText(-1), "C");
    EXPECT_EQ(BlockCellText(0), "L");
    EXPECT_EQ(BlockCellText(999900), "9999.00");
    EXPECT_EQ(BlockCellValue("1.15"), 115);
    EXPECT_EQ(BlockCellValue("0.29"), 29);
    EXPECT_EQ(BlockCellValue("9999.00"), 999900);
    EXPECT_EQ(BlockCellValue("C"), -1);
    EXPECT_EQ(BlockCellValue("L"), 0);
    EXPECT_EQ(EventCellText(2), "F");
    // Both 2 and 7 give F, and 1 gives P.
    EXPECT_EQ(EventCellText(7), "F");
    EXPECT_EQ(EventCellText(1), "P");
    EXPECT_EQ(EventCellValue("P"), 1);
    EXPECT_EQ(EventCellValue("F"), 2);
    EXPECT_EQ(StressText(2.019), "2.01");
    // Stress text is cut, not rounded, so 0.999999 gives 0.99, not 1.00.
    EXPECT_EQ(StressText(0.999999), "0.99");
    // PhaseMicros turns a time into whole micro-units, and PhaseTimeText shows them with six
    // decimals, up to the largest allowed end.
    EXPECT_EQ(PhaseTimeText(PhaseMicros(999999999.999999)), "999999999.999999");
    EXPECT_EQ(PhaseTimeText(0), "0.000000");
}

} // namespace
} // namespace kelvor
