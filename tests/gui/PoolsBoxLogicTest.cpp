// The pools dialog's logic: create, update and delete pools of each kind, and
// what that does to the blocks bound to them.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dialogs/ErrorList.h"
#include "dialogs/PoolsEdit.h"
#include "files/RBDFile.h"
#include "model/Alerts.h"
#include "model/Block.h"
#include "model/Document.h"
#include "model/DocumentEdit.h"
#include "model/Pools.h"
#include "tests/support/RecordingAlerts.h"

namespace kelvor {
namespace {

// Collects, across every edit the document reports, the items named as changed, and whether any
// edit touched the settings.
struct Recorder : DocumentObserver {
    void DocumentEdited(const Document&, const EditChanges& c) override
    {
        changed.insert(changed.end(), c.Changed.begin(), c.Changed.end());
        settings = settings || c.Settings;
    }
    std::vector<const DiagramItem*> changed;
    bool settings = false;
};

// Each test gets a fresh document watched by the recorder, and an opened pools editor that raises
// its questions and errors through alerts.
class PoolsBoxLogic : public ::testing::Test {
protected:
    PoolsBoxLogic()
    {
        // The observer is attached before Open, so every edit from the first one on is recorded.
        doc.Observer = &recorder;
        editor.Open();
    }

    // Adds a block built from the default template with only its name text set. The returned
    // reference points into doc.
    RBDBlockObj& Block(const std::string& name)
    {
        RBDBlockObj& b = doc.NewBlock();
        BlockDataRecord data = DefaultBlockTemplateData();
        data.Texts[BlockDataRecord::TextBlockName] = name;
        b.SetBlockData(data);
        return b;
    }

    // A block bound to a spare (2) or cold-standby (3) pool.
    RBDBlockObj& Spared(const std::string& name, int type, const std::string& pool)
    {
        RBDBlockObj& b = Block(name);
        b.SparingType = type;
        b.InfiniteSpares = 0;
        b.SparePoolName = pool;
        return b;
    }

    // The count needed sets a floor that the pool's units may not drop below, as the resource
    // refusal test shows.
    RBDBlockObj& UsingResources(const std::string& name, const std::string& pool, int needed)
    {
        RBDBlockObj& b = Block(name);
        b.UsesResources = 1;
        b.ResourcePoolName = pool;
        b.ResourcesNeeded = needed;
        return b;
    }

    // The kind is chosen before the fields are filled, because KindChosen reloads the state for
    // that kind, as the kinds test shows with Value1. On failure, ASSERT_TRUE inside a helper ends
    // only the helper, and the calling test goes on.
    void Create(int kind, const std::string& name, double units, double cost)
    {
        editor.KindChosen(kind);
        editor.State.Name = name;
        editor.State.Value1 = units;
        editor.State.Cost = cost;
        ASSERT_TRUE(editor.Create());
    }

    // The match needs both name and kind, since one name can belong to pools of different kinds at
    // once. It returns nullptr when nothing matches.
    const SparePoolObj* Pool(const std::string& name, int kind) const
    {
        for (const auto& p : doc.PoolGroup)
            if (p->PoolName == name && p->PoolType == kind)
                return p.get();
        return nullptr;
    }

    // Returns an empty list when nothing was alerted, so comparisons fail instead of reading past
    // the end.
    std::vector<std::string> LastAlert() const
    {
        return alerts.alerts.empty() ? std::vector<std::string>{} : alerts.alerts.back().lines;
    }

    Document doc;
    Recorder recorder;
    RecordingAlerts alerts;
    // The editor is declared after doc and alerts, so both exist when it is constructed with them.
    PoolsEditor editor{doc, &alerts};
};

TEST_F(PoolsBoxLogic, CreatesASparePoolWithRoundedStockAndClearsTheEditor)
{
    // No kind is chosen, so the editor's starting kind is used; Pool("Pumps", 2) confirms it is
    // the spare kind.
    editor.State.Name = "Pumps";
    editor.State.Value1 = 3.6;
    editor.State.Cost = 12.0;
    // The checkbox setters come before the values they enable. Those values are stored only while
    // their box is checked, as the next test shows.
    editor.NewSparesChecked(true);
    editor.State.Value2 = 2.4;
    editor.State.Value3 = 500.0;
    editor.EmergencyChecked(true);
    editor.State.Value4 = 12.0;
    ASSERT_TRUE(editor.Create());
    EXPECT_TRUE(alerts.alerts.empty());

    const SparePoolObj* p = Pool("Pumps", 2);
    ASSERT_NE(p, nullptr);
    // Counts are rounded to nearest, so 3.6 units store 4 and 2.4 new spares store 2. The arrival
    // interval, emergency time and cost stay as entered.
    EXPECT_EQ(p->PoolUnits, 4);
    EXPECT_EQ(p->PoolNewSpares, 2);
    EXPECT_EQ(p->PoolArrivalInterval, 500.0);
    EXPECT_EQ(p->PoolEmergencyTime, 12.0);
    EXPECT_EQ(p->PoolCost, 12.0);
    EXPECT_EQ(doc.NumSparePools, 1);
    EXPECT_EQ(doc.SparePoolNames, std::vector<std::string>{"Pumps"});
    // Creating marks the diagram modified, reports a settings edit to the observer and sets
    // PoolsChanged.
    EXPECT_EQ(doc.DiagramModified, 1);
    EXPECT_TRUE(recorder.settings);
    EXPECT_TRUE(editor.PoolsChanged);

    // The editor is cleared: the kind's names, "unnamed", the default values.
    EXPECT_EQ(editor.State.Names, std::vector<std::string>{"Pumps"});
    EXPECT_EQ(editor.State.Name, "unnamed");
    EXPECT_EQ(editor.State.Value1, 0.0);
    EXPECT_EQ(editor.State.Value2, 1.0);
    EXPECT_EQ(editor.State.Value3, 720.0);
    EXPECT_EQ(editor.State.Value4, 24.0);
    EXPECT_EQ(editor.State.Cost, 1.0);

    // Chosen again, the pool's values come back.
    editor.NameChosen("Pumps");
    EXPECT_EQ(editor.State.Value1, 4.0);
    EXPECT_EQ(editor.State.Cost, 12.0);
    EXPECT_TRUE(editor.State.NewChecked && editor.State.Value2Enabled && editor.State.Value3Enabled);
    EXPECT_EQ(editor.State.Value2, 2.0);
    EXPECT_EQ(editor.State.Value3, 500.0);
    EXPECT_TRUE(editor.State.EmerChecked && editor.State.Value4Enabled);
    EXPECT_EQ(editor.State.Value4, 12.0);
}

TEST_F(PoolsBoxLogic, UncheckedArrivalsAndOrdersStoreZero)
{
    editor.State.Name = "Spares";
    // The zeros pass because the range checks for these fields apply only while they are checked.
    editor.State.Value2 = 0.0; // would be refused if checked
    editor.State.Value3 = 0.0;
    editor.State.Value4 = 0.0;
    ASSERT_TRUE(editor.Create());
    const SparePoolObj* p = Pool("Spares", 2);
    ASSERT_NE(p, nullptr);
    // Unchecked fields are stored as zero, and a stored zero reads back as unchecked and disabled.
    EXPECT_EQ(p->PoolNewSpares, 0);
    EXPECT_EQ(p->PoolArrivalInterval, 0.0);
    EXPECT_EQ(p->PoolEmergencyTime, 0.0);
    editor.NameChosen("Spares");
    EXPECT_FALSE(editor.State.NewChecked || editor.State.Value2Enabled || editor.State.Value3Enabled);
    EXPECT_FALSE(editor.State.EmerChecked || editor.State.Value4Enabled);
}

TEST_F(PoolsBoxLogic, BadInputGivesItsMessagesAndCreatesNothing)
{
    // Each case gives a kind, the inputs and checkboxes, the messages of its single alert, and the
    // editor state expected afterwards. A refused field is reset to its default for the kind, a
    // refused name becomes "unnamed", and every other field keeps its input.
    struct Case {
        const char* what;
        int kind;
        std::string name;
        double value1, value2, value3, value4, cost;
        bool newChecked, emerChecked;
        std::vector<std::string> messages;
        std::string nameAfter;
        double value1After, value2After, value3After, value4After, costAfter;
    };
    const std::string costMsg = "The cost per spare must be between 0 and 999,999,999!     ";
    const std::string coldMsg =
        "The number of cold standby components must be between 1 and 999,999,999!     ";
    const std::string resMsg = "The number of resources must be between 1 and 999,999,999!     ";
    const double nan = std::nan("");
    // The name rules hold for every kind. At the top of the range, 999999999.6 rounds to
    // 1,000,000,000, one past the maximum, so it is refused. "everything at once" shows the order
    // of the messages: name, cost, stock, new spares, arrival, emergency.
    const std::vector<Case> cases = {
        {"empty name", 2, "", 1, 1, 720, 24, 1, false, false,
         {"The pool name '' is invalid!     "}, "unnamed", 1, 1, 720, 24, 1},
        {"Unnamed", 3, "Unnamed", 1, 1, 720, 24, 1, false, false,
         {"The pool name 'Unnamed' is invalid!     "}, "unnamed", 1, 1, 720, 24, 1},
        {"unnamed", 4, "unnamed", 1, 1, 720, 24, 1, false, false,
         {"The pool name 'unnamed' is invalid!     "}, "unnamed", 1, 1, 720, 24, 1},
        {"blank", 2, "A B", 1, 1, 720, 24, 1, false, false,
         {"A pool name can't have blank spaces!     "}, "unnamed", 1, 1, 720, 24, 1},
        {"cost of a resource", 4, "R", 1, 1, 720, 24, -1, false, false, {costMsg}, "R", 1, 1,
         720, 24, 1},
        {"stock", 2, "S", -1, 1, 720, 24, 1, false, false,
         {"The initial stock level must be between 0 and 999,999,999!     "}, "S", 0, 1, 720, 24,
         1},
        {"new spares 0", 2, "S", 1, 0, 720, 24, 1, true, false,
         {"The number of new spares must be between 1 and 99,999!     "}, "S", 1, 1, 720, 24, 1},
        {"arrival interval", 2, "S", 1, 3, 0, 24, 1, true, false,
         {"The new spares arrival rate must be between 0.000001 and 999,999,999.999999!     "},
         "S", 1, 3, 720, 24, 1},
        {"emergency time", 2, "S", 1, 3, 10, 1e10, 1, true, true,
         {"The time to receive an emergency spare must be between 0.000001 and "
          "999,999,999.999999!     "},
         "S", 1, 3, 10, 24, 1},
        {"cold standbys 0", 3, "C", 0, 1, 720, 24, 1, false, false, {coldMsg}, "C", 1, 1, 720,
         24, 1},
        {"resources 0", 4, "R", 0, 1, 720, 24, 1, false, false, {resMsg}, "R", 1, 1, 720, 24, 1},
        // The count is whole: what rounds to 0 is refused as 0 is.
        {"cold standbys 0.4", 3, "C", 0.4, 1, 720, 24, 1, false, false, {coldMsg}, "C", 1, 1, 720,
         24, 1},
        {"resources 0.4", 4, "R", 0.4, 1, 720, 24, 1, false, false, {resMsg}, "R", 1, 1, 720, 24,
         1},
        {"resources 999999999.6", 4, "R", 999999999.6, 1, 720, 24, 1, false, false, {resMsg}, "R",
         1, 1, 720, 24, 1},
        // A box holding no number is named and keeps its text (NaN stays).
        {"no numbers", 2, "S", nan, 1, nan, 24, nan, true, false,
         {"'Cost per spare' value is not a number!     ",
          "'Initial stock level' value is not a number!     ",
          "'Time between arrivals' value is not a number!     "},
         "S", nan, 1, nan, 24, nan},
        {"resource count no number", 4, "R", nan, 1, 720, 24, 1, false, false,
         {"'Number of resources in the pool' value is not a number!     "}, "R", nan, 1, 720, 24,
         1},
        {"everything at once", 2, "a b", -1, 0, 0, 0, 2e9, true, true,
         {"A pool name can't have blank spaces!     ", costMsg,
          "The initial stock level must be between 0 and 999,999,999!     ",
          "The number of new spares must be between 1 and 99,999!     ",
          "The new spares arrival rate must be between 0.000001 and 999,999,999.999999!     ",
          "The time to receive an emergency spare must be between 0.000001 and "
          "999,999,999.999999!     "},
         "unnamed", 0, 1, 720, 24, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        alerts.alerts.clear();
        // KindChosen runs for each case so each starts from that kind's state. The checkbox flags
        // are then written straight into the state, which the checks read.
        editor.KindChosen(c.kind);
        PoolsBoxState& s = editor.State;
        s.Name = c.name;
        s.Value1 = c.value1;
        s.Value2 = c.value2;
        s.Value3 = c.value3;
        s.Value4 = c.value4;
        s.Cost = c.cost;
        s.NewChecked = c.newChecked;
        s.EmerChecked = c.emerChecked;
        // Every refusal comes as exactly one error alert that lists all of the case's messages in
        // FormatErrorLines form.
        EXPECT_FALSE(editor.Create());
        ASSERT_EQ(alerts.alerts.size(), 1u);
        EXPECT_EQ(alerts.alerts[0].lines, FormatErrorLines(c.messages));
        EXPECT_TRUE(alerts.alerts[0].isError);
        EXPECT_EQ(s.Name, c.nameAfter);
        // NaN never equals itself, so an expected NaN is matched with isnan.
        auto same = [](double actual, double expected) {
            return std::isnan(expected) ? std::isnan(actual) : actual == expected;
        };
        EXPECT_TRUE(same(s.Value1, c.value1After)) << s.Value1;
        EXPECT_TRUE(same(s.Value2, c.value2After)) << s.Value2;
        EXPECT_TRUE(same(s.Value3, c.value3After)) << s.Value3;
        EXPECT_TRUE(same(s.Value4, c.value4After)) << s.Value4;
        EXPECT_TRUE(same(s.Cost, c.costAfter)) << s.Cost;
        // No case creates a pool.
        EXPECT_TRUE(doc.PoolGroup.empty());
    }
    // Refused creates never mark the diagram modified.
    EXPECT_EQ(doc.DiagramModified, 0);

    // One standby is enough.
    editor.KindChosen(3);
    editor.State.Name = "C";
    editor.State.Value1 = 1.0;
    EXPECT_TRUE(editor.Create());
    EXPECT_NE(Pool("C", 3), nullptr);
}

TEST_F(PoolsBoxLogic, KindsChangeTheLabelsAndTheNameList)
{
    Create(2, "S1", 1, 1);
    Create(4, "R1", 2, 5);
    Create(2, "S2", 1, 1);
    // Names lists only the pools of the chosen kind; a kind with none lists just "unnamed".
    editor.KindChosen(4);
    EXPECT_EQ(editor.State.Names, std::vector<std::string>{"R1"});
    EXPECT_EQ(editor.State.ValLabel1, "Number of resources in the pool");
    EXPECT_EQ(editor.State.CostLabel, "Cost per resource");
    // The spare group, holding the new-spares and emergency fields, shows only for the spare kind.
    // Value1 starts at 1 for resources and 0 for spares, and switching kind leaves values 2 to 4
    // disabled. The spare label keeps its leading space.
    EXPECT_FALSE(editor.State.SpareGroupShown);
    EXPECT_EQ(editor.State.Value1, 1.0);
    editor.KindChosen(3);
    EXPECT_EQ(editor.State.Names, std::vector<std::string>{"unnamed"});
    EXPECT_EQ(editor.State.ValLabel1, "Number of cold standby components");
    EXPECT_EQ(editor.State.CostLabel, "Cost per spare");
    editor.KindChosen(2);
    EXPECT_EQ(editor.State.Names, (std::vector<std::string>{"S1", "S2"}));
    EXPECT_EQ(editor.State.ValLabel1, " Initial stock level");
    EXPECT_TRUE(editor.State.SpareGroupShown);
    EXPECT_EQ(editor.State.Value1, 0.0);
    EXPECT_FALSE(editor.State.Value2Enabled || editor.State.Value3Enabled || editor.State.Value4Enabled);
}

TEST_F(PoolsBoxLogic, SameNameAndKindAsksToUpdateAndTheBlocksTakeTheNewCost)
{
    Create(2, "A", 5, 10);
    // The same name under another kind is a separate pool, created without the update question.
    Create(3, "A", 2, 10); // another kind: created beside it
    EXPECT_TRUE(alerts.alerts.empty());
    RBDBlockObj& spared = Spared("P1", 2, "A");
    RBDBlockObj& cold = Spared("P2", 3, "A");
    // Both blocks start at cost 10, and the recorder is emptied so only the update's changes are
    // seen.
    spared.SpareCost = cold.SpareCost = 10.0;
    recorder.changed.clear();

    // Cancel leaves the pool as it was.
    alerts.answer = 0;
    // answer 0 declines the update question, which offers Cancel. The pool keeps its 5 units and
    // the block keeps its cost.
    Create(2, "A", 7, 12);
    ASSERT_EQ(alerts.alerts.size(), 1u);
    EXPECT_EQ(alerts.alerts[0].lines,
              (std::vector<std::string>{"Pool 'A' already exists, do you     ",
                                        "want to update the pool with the new data?     "}));
    EXPECT_TRUE(alerts.alerts[0].offerCancel);
    EXPECT_EQ(Pool("A", 2)->PoolUnits, 5);
    EXPECT_EQ(spared.SpareCost, 10.0);

    // OK replaces it; only the spare-pool block takes the new cost.
    alerts.answer = 1;
    // Accepting replaces the pool in place: there are still two pools, one of them spare, and one
    // spare name. Only the block whose sparing type matches the updated pool's kind takes cost 12,
    // and only that block is reported as changed.
    Create(2, "A", 7, 12);
    EXPECT_EQ(Pool("A", 2)->PoolUnits, 7);
    EXPECT_EQ(doc.PoolGroup.size(), 2u);
    EXPECT_EQ(doc.NumSparePools, 1);
    EXPECT_EQ(doc.SparePoolNames, std::vector<std::string>{"A"});
    EXPECT_EQ(spared.SpareCost, 12.0);
    EXPECT_EQ(cold.SpareCost, 10.0);
    EXPECT_EQ(recorder.changed, std::vector<const DiagramItem*>{&spared});

    // A cost of 0 reaches the blocks too.
    Create(2, "A", 7, 0);
    EXPECT_EQ(spared.SpareCost, 0.0);
}

TEST_F(PoolsBoxLogic, AResourcePoolSmallerThanABlockNeedsIsRefused)
{
    Create(4, "Crew", 3, 5);
    UsingResources("Pump", "Crew", 2);
    alerts.alerts.clear();
    // Two alerts appear: the update question, then the refusal. The block needs 2 units and the
    // new pool would have 1, so the pool keeps its 3 units. A value of 2, equal to the need, is
    // accepted.
    Create(4, "Crew", 1, 5);
    ASSERT_EQ(alerts.alerts.size(), 2u);
    EXPECT_EQ(alerts.alerts[1].lines,
              (std::vector<std::string>{"There is at least one block using more resources than     ",
                                        "the number you've specified. Edit was unsuccessful.     "}));
    EXPECT_TRUE(alerts.alerts[1].isError);
    EXPECT_EQ(Pool("Crew", 4)->PoolUnits, 3);
    Create(4, "Crew", 2, 5);
    EXPECT_EQ(Pool("Crew", 4)->PoolUnits, 2);
}

TEST_F(PoolsBoxLogic, DeletingAPoolInUseAsksAndFreesItsBlocks)
{
    struct Case {
        int kind;
        std::vector<std::string> question;
    };
    const std::vector<Case> cases = {
        {2,
         {"One or more blocks use the 'P' pool.     ",
          "If you delete it, these blocks will now have infinite spares.     ",
          "Are you sure you want to delete the 'P' pool?     "}},
        {3,
         {"One or more blocks use the 'P' pool.     ",
          "If you delete it, these blocks will now have infinite spares.     ",
          "Are you sure you want to delete the 'P' pool?     "}},
        {4,
         {"One or more blocks use the 'P' resource.     ",
          "If you delete it, these blocks will not require a resource.     ",
          "Are you sure you want to delete the 'P' resource?     "}},
    };
    // Each kind runs in a fresh document and editor, with two blocks bound to pool "P". A third
    // spared block is bound to no pool and must come through unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Document d;
        RecordingAlerts a;
        PoolsEditor e(d, &a);
        e.Open();
        e.KindChosen(c.kind);
        e.State.Name = "P";
        e.State.Value1 = 2;
        ASSERT_TRUE(e.Create());
        std::vector<RBDBlockObj*> users;
        for (int i = 0; i < 2; ++i) {
            RBDBlockObj& b = d.NewBlock();
            b.SetBlockData(DefaultBlockTemplateData());
            if (c.kind == 4) {
                b.UsesResources = 1;
                b.ResourcePoolName = "P";
                b.ResourcesNeeded = 1;
            } else {
                b.SparingType = c.kind;
                b.InfiniteSpares = 0;
                b.SparePoolName = "P";
            }
            users.push_back(&b);
        }
        RBDBlockObj& other = d.NewBlock();
        other.SetBlockData(DefaultBlockTemplateData());
        other.SparingType = 1;
        other.InfiniteSpares = 0;

        // Cancel: nothing changes.
        a.answer = 0;
        // With the question declined, Delete still returns true, but the pool stays.
        e.State.Name = "P";
        EXPECT_TRUE(e.Delete());
        EXPECT_EQ(a.alerts.back().lines, c.question);
        EXPECT_TRUE(a.alerts.back().offerCancel);
        EXPECT_EQ(d.PoolGroup.size(), 1u);

        a.answer = 1;
        // The flag is reset so the check below sees that the deletion set it.
        d.DiagramModified = 0;
        e.State.Name = "P";
        EXPECT_TRUE(e.Delete());
        EXPECT_TRUE(d.PoolGroup.empty());
        EXPECT_EQ(d.DiagramModified, 1);
        // With no pool of the kind left, the name and the name list fall back to "unnamed" and
        // every pool count is zero.
        EXPECT_EQ(e.State.Name, "unnamed");
        EXPECT_EQ(e.State.Names, std::vector<std::string>{"unnamed"});
        EXPECT_EQ(d.NumSparePools + d.NumColdPools + d.NumResourcePools, 0);
        // Spare and cold users go back to infinite spares with no sparing type. Resource users
        // stop needing resources. Both kinds get the pool name "unnamed".
        for (RBDBlockObj* b : users) {
            if (c.kind == 4) {
                EXPECT_EQ(b->UsesResources, 0);
                EXPECT_EQ(b->ResourcePoolName, "unnamed");
                EXPECT_EQ(b->ResourcesNeeded, 0);
            } else {
                EXPECT_EQ(b->InfiniteSpares, 1);
                EXPECT_EQ(b->SparingType, 0);
                EXPECT_EQ(b->SparePoolName, "unnamed");
            }
        }
        EXPECT_EQ(other.SparingType, 1);
        EXPECT_EQ(other.InfiniteSpares, 0);
    }
}

TEST_F(PoolsBoxLogic, DeletingAPoolNobodyUsesAsksOnlyTheLastLine)
{
    Create(2, "A", 1, 1);
    Create(2, "B", 1, 1);
    editor.State.Name = "A";
    EXPECT_TRUE(editor.Delete());
    // With no block bound, the question is only its last line. The pool is deleted, leaving B in
    // the document's spare names and in the editor's list.
    EXPECT_EQ(LastAlert(), std::vector<std::string>{"Are you sure you want to delete the 'A' pool?     "});
    EXPECT_EQ(doc.SparePoolNames, std::vector<std::string>{"B"});
    EXPECT_EQ(doc.NumSparePools, 1);
    EXPECT_EQ(editor.State.Names, std::vector<std::string>{"B"});
}

TEST_F(PoolsBoxLogic, DeletingANameThatIsNoPoolOfTheKindSaysSo)
{
    Create(2, "A", 1, 1);
    Create(2, "B", 1, 1);
    alerts.alerts.clear();
    editor.KindChosen(3);
    editor.State.Name = "A";
    // Delete looks only among pools of the chosen kind. A exists only as a spare pool, so under
    // the cold standby kind Delete returns false with this error and removes nothing.
    EXPECT_FALSE(editor.Delete());
    EXPECT_EQ(LastAlert(), std::vector<std::string>{"There is no cold standby pool named 'A'!     "});
    EXPECT_EQ(doc.NumSparePools, 2);
    EXPECT_EQ(doc.NumColdPools, 0);
    EXPECT_EQ(doc.PoolGroup.size(), 2u);
    // "unnamed" deletes nothing and asks nothing.
    alerts.alerts.clear();
    editor.State.Name = "unnamed";
    // "unnamed" returns true, with no question and no change.
    EXPECT_TRUE(editor.Delete());
    EXPECT_TRUE(alerts.alerts.empty());
}

TEST_F(PoolsBoxLogic, CloseCreatesAValidNewPoolAndKeepsTheDialogOpenOnErrors)
{
    // Close with the name "unnamed" returns true and creates nothing.
    EXPECT_TRUE(editor.Close()); // "unnamed": nothing to do
    EXPECT_TRUE(doc.PoolGroup.empty());
    EXPECT_TRUE(alerts.alerts.empty());

    editor.State.Name = "New";
    editor.State.Value1 = 2;
    // Close creates a pool from a valid new name and, unlike Create, leaves the state as it is.
    EXPECT_TRUE(editor.Close());
    EXPECT_NE(Pool("New", 2), nullptr);
    EXPECT_EQ(editor.State.Name, "New"); // not cleared: the dialog closes

    editor.State.Name = "Bad name";
    // Invalid input makes Close return false with one alert, so the dialog stays open.
    EXPECT_FALSE(editor.Close());
    EXPECT_EQ(alerts.alerts.size(), 1u);
}

TEST_F(PoolsBoxLogic, TheDiagramFileHoldsThePoolsAfterASave)
{
    Create(2, "Pumps", 3, 12.5);
    Create(3, "Gens", 1, 100);
    Create(4, "Crew", 2, 40);
    editor.State.Name = "Gens";
    editor.KindChosen(3);
    editor.State.Name = "Gens";
    // Delete sees the name set after KindChosen, so the cold pool Gens is removed.
    ASSERT_TRUE(editor.Delete());
    const std::string text = DiagramFileText(doc);
    // The pool table is the tail of the file text, from its header on.
    const std::string table = text.substr(text.find("PoolType"));
    // Lines end in CRLF, and the deleted cold pool is absent. Unchecked arrival values print as
    // zeros, costs print with two decimals, and each pool name is followed by a space.
    EXPECT_EQ(table,
              "PoolType___InitStock___NumNew___ArriveEvery______EmergOrder___SpareCost____PoolName\r\n"
              "SparePool       3         0        0.000000        0.000000       12.50    Pumps \r\n"
              "Resource        2         0        0.000000        0.000000       40.00    Crew \r\n");
    // The pool count written in the file is 2, the pools that are left.
    EXPECT_NE(text.find("Pools=        2"), std::string::npos);
}

} // namespace
} // namespace kelvor
