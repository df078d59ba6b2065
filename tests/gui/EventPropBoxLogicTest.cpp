// The event dialog's logic: the form for an event, the checks and the write-back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/EventEdit.h"
#include "model/Block.h"
#include "model/Document.h"

namespace kelvor {
namespace {

// The name has no blanks, so it passes the name check that the bad-input cases test.
RBDBlockObj& NewEvent(Document& doc)
{
    RBDBlockObj& e = doc.NewBlock();
    e.SetEventDefaults();
    e.BlockName = "Valve";
    return e;
}

// Load, check and apply is the path an unchanged OK takes. The record must come back equal and the
// diagram must still be marked changed.
TEST(EventPropBoxLogic, OkUnchangedGivesTheSameRecord)
{
    Document doc;
    doc.NumPhases = 2;
    RBDBlockObj& e = NewEvent(doc);
    // Stream 8 on both failure and repair is system stream B; the table in
    // StreamsAreWrittenAsChosen maps B to 8 and 8.
    e.FailureStream = e.RepairStream = 8;
    e.InitialCost = 3.0;
    e.OperatingCost = 4.5;
    e.RepairCost = 6.0;
    const std::vector<int> phases{2, 1};
    e.SetPhases(1, &phases);

    EventsBoxRecord r = LoadEventRecord(e);
    // Probability 0.8 and the system letter B are read from the event's fields. The three costs
    // are the values set just above.
    EXPECT_EQ(r, (EventsBoxRecord{"Valve", 0.8, true, "B", "1", 1, 3.0, 4.5, 6.0}));
    ErrorList errors(5);
    // A result of zero means no control needs focus, that is, no field was refused.
    ASSERT_EQ(CheckEventRecord(e, r, errors), 0);
    // Clearing the flag first shows that applying an unchanged record still sets it.
    doc.DiagramModified = 0;
    ApplyEventRecord(doc, e, r);
    EXPECT_EQ(LoadEventRecord(e), r);
    EXPECT_EQ(doc.DiagramModified, 1);
    EXPECT_EQ(e.PhaseValues, phases);

    // What an edited event always is.
    EXPECT_EQ(e.FailureDist, 17);
    // Whatever the record says, the event is written with a single-parameter failure distribution
    // 17 holding the probability, and a repair distribution 1 with parameter 0.
    EXPECT_EQ(e.FailureParamCount, 1);
    EXPECT_EQ(e.FailureParams, std::vector<double>{0.8});
    EXPECT_EQ(e.RepairDist, 1);
    EXPECT_EQ(e.RepairParamCount, 1);
    EXPECT_EQ(e.RepairParams, std::vector<double>{0.0});
    EXPECT_EQ(e.FailureStream, 8);
    EXPECT_EQ(e.RepairStream, 8);
    EXPECT_EQ(e.IsEvent, 1);
    EXPECT_EQ(e.SparingType, 0);
    EXPECT_EQ(e.SparePoolName, "unnamed");
    EXPECT_EQ(e.ResourcePoolName, "unnamed");
    EXPECT_EQ(e.LabelText, "Valve");

    // A second OK changes nothing more.
    const BlockDataRecord once = e.GetBlockData();
    // Applying the record just loaded again must leave every field of the block data as it was.
    ApplyEventRecord(doc, e, LoadEventRecord(e));
    const BlockDataRecord twice = e.GetBlockData();
    EXPECT_EQ(twice.Flags, once.Flags);
    EXPECT_EQ(twice.Integers, once.Integers);
    EXPECT_EQ(twice.Reals, once.Reals);
    EXPECT_EQ(twice.Texts, once.Texts);
}

TEST(EventPropBoxLogic, StreamsAreWrittenAsChosen)
{
    struct Case {
        bool system;
        std::string letter;
        std::string indep;
        int failure;
        int repair;
    };
    // System letters A to D give streams 7 to 10 on both sides. An independent stream n gives
    // failure stream n and repair stream 9; for example "3" gives 3 and 9.
    const std::vector<Case> cases = {
        {true, "A", "1", 7, 7},  {true, "B", "1", 8, 8},  {true, "C", "1", 9, 9},
        {true, "D", "1", 10, 10}, {false, "B", "3", 3, 9}, {false, "A", "6", 6, 9},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh document and event, so no stream carries over from the case
        // before.
        Document doc;
        RBDBlockObj& e = NewEvent(doc);
        EventsBoxRecord r = LoadEventRecord(e);
        r.SystemStream = c.system;
        r.SystemLetter = c.letter;
        r.IndepStream = c.indep;
        ApplyEventRecord(doc, e, r);
        EXPECT_EQ(e.FailureStream, c.failure) << c.letter << c.indep;
        EXPECT_EQ(e.RepairStream, c.repair) << c.letter << c.indep;
        const EventsBoxRecord back = LoadEventRecord(e);
        EXPECT_EQ(back.SystemStream, c.system);
        // Only the kind of stream chosen is read back and compared; the other field is not
        // checked.
        if (c.system)
            EXPECT_EQ(back.SystemLetter, c.letter);
        else
            EXPECT_EQ(back.IndepStream, c.indep);
    }
}

TEST(EventPropBoxLogic, BadInputGivesItsMessageAndPutsTheValueBack)
{
    const std::string name = "'Event Name' field can't be blank or have blank spaces!     ";
    const std::string prob = "Success probability must be between 0 and 1!     ";
    const std::string init = "Initial cost must be between 0 and 999,999,999!     ";
    const std::string success = "Cost per success must be between 0 and 999,999,999!     ";
    const std::string fail = "Cost per failure must be between 0 and 999,999,999!     ";
    // The case's input goes in, and it lists the messages expected, the record after the check
    // with refused fields put back, and the id of the control that should get focus.
    struct Case {
        const char* what;
        EventsBoxRecord input;
        std::vector<std::string> messages;
        EventsBoxRecord after;
        int focus;
    };
    const EventsBoxRecord ok{"Valve", 0.5, true, "A", "1", 0, 2.0, 2.0, 2.0};
    // with copies ok and applies one change to it, so each case differs from the good record in
    // one field.
    auto with = [&](auto change) {
        EventsBoxRecord r = ok;
        change(r);
        return r;
    };
    // The bounds are inclusive: probability 0 and 1 pass, and a cost of 999,999,999 passes while
    // 1e9 fails. Refused values return to the event's own 0.8 and 1.0, not to ok's 0.5 and 2.0.
    // With all five refused, focus goes to the name.
    const std::vector<Case> cases = {
        {"all good", ok, {}, ok, 0},
        {"probability 0", with([](auto& r) { r.Probability = 0.0; }), {},
         with([](auto& r) { r.Probability = 0.0; }), 0},
        {"probability 1", with([](auto& r) { r.Probability = 1.0; }), {},
         with([](auto& r) { r.Probability = 1.0; }), 0},
        {"probability 1.2", with([](auto& r) { r.Probability = 1.2; }), {prob},
         with([](auto& r) { r.Probability = 0.8; }), ProbValId},
        {"probability -0.1", with([](auto& r) { r.Probability = -0.1; }), {prob},
         with([](auto& r) { r.Probability = 0.8; }), ProbValId},
        {"empty name", with([](auto& r) { r.Name = ""; }), {name}, ok, EventNameId},
        {"name with a blank", with([](auto& r) { r.Name = "Main valve"; }), {name}, ok,
         EventNameId},
        {"initial cost -5", with([](auto& r) { r.InitCost = -5.0; }), {init},
         with([](auto& r) { r.InitCost = 1.0; }), InitCostId},
        {"cost per success too high", with([](auto& r) { r.SuccessCost = 1e9; }), {success},
         with([](auto& r) { r.SuccessCost = 1.0; }), SuccessCostId},
        {"cost per failure 999,999,999", with([](auto& r) { r.FailCost = 999999999.0; }), {},
         with([](auto& r) { r.FailCost = 999999999.0; }), 0},
        {"cost per failure -1", with([](auto& r) { r.FailCost = -1.0; }), {fail},
         with([](auto& r) { r.FailCost = 1.0; }), FailCostId},
        {"all five", EventsBoxRecord{"a b", 2.0, true, "A", "1", 0, -1.0, -1.0, -1.0},
         {name, prob, init, success, fail},
         EventsBoxRecord{"Valve", 0.8, true, "A", "1", 0, 1.0, 1.0, 1.0}, EventNameId},
    };
    Document doc;
    // One event serves every case, since it is only the source of the values put back.
    RBDBlockObj& e = NewEvent(doc);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventsBoxRecord r = c.input;
        ErrorList errors(5);
        // The check returns the focus id and edits the record in place, which is why r is compared
        // with c.after.
        EXPECT_EQ(CheckEventRecord(e, r, errors), c.focus);
        EXPECT_EQ(errors.Messages(), c.messages);
        EXPECT_EQ(r, c.after);
    }
}

} // namespace
} // namespace kelvor
