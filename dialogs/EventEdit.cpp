/*
 * Converts between an event block and the record its properties form shows. LoadEventRecord reads
 * the block, CheckEventRecord validates and repairs the edited record while collecting messages,
 * and ApplyEventRecord writes the accepted record back as a full block data record inside a
 * document edit.
 */
#include "dialogs/EventEdit.h"

#include <charconv>

#include "dialogs/NameRule.h"
#include "dialogs/ValueBox.h"
#include "model/Distributions.h"
#include "model/Block.h"
#include "model/DialogBounds.h"
#include "model/Document.h"
#include "model/DocumentEdit.h"

namespace kelvor {


EventsBoxRecord LoadEventRecord(const RBDBlockObj& event)
{
    EventsBoxRecord r;
    r.Name = event.BlockName;
    r.Probability = event.FailureParams.empty() ? 0.0 : event.FailureParams[0];
    // Streams 1 to 6 are independent and shown as digits; from 7 up they are system streams, shown
    // by letter.
    if (event.FailureStream < 7) {
        r.SystemStream = false;
        r.IndepStream = std::to_string(event.FailureStream);
    } else {
        r.SystemStream = true;
        r.SystemLetter = SystemStreamLetter(event.FailureStream);
    }
    r.InitCost = event.InitialCost;
    r.SuccessCost = event.OperatingCost;
    r.FailCost = event.RepairCost;
    r.UsesPhases = event.UsesPhases;
    return r;
}

int CheckEventRecord(const RBDBlockObj& event, EventsBoxRecord& r, ErrorList& errors)
{
    int focus = 0;
    auto fail = [&](const std::string& message, int control) {
        errors.Add(message);
        // Only the first failure sets the focus, so the user lands on the first control that
        // failed, in check order.
        if (!focus)
            focus = control;
    };
    // A refused name or out-of-range value is put back (the block's name, 0.8, or 1 for a cost),
    // so the form that is refilled after the alert shows a valid value. A NaN value is not
    // replaced.
    if (r.Name.empty() || HasBlankOrControl(r.Name)) {
        fail("'Event Name' field can't be blank or have blank spaces!     ", EventNameId);
        r.Name = event.BlockName;
    }
    if (IsNoNumber(r.Probability)) {
        fail(NotANumberMessage("Probability of success"), ProbValId);
    } else if (!bounds::Within(r.Probability, 0.0, 1.0)) {
        fail(bounds::SuccessProbabilityMessage, ProbValId);
        r.Probability = 0.8;
    }
    const struct {
        double& value;
        const char* field;
        const char* message;
        int id;
    } costs[] = {
        {r.InitCost, "Initial cost", bounds::EventInitialCostMessage, InitCostId},
        {r.SuccessCost, "Cost per success", bounds::SuccessCostMessage, SuccessCostId},
        {r.FailCost, "Cost per failure", bounds::FailureCostMessage, FailCostId},
    };
    for (const auto& c : costs) {
        if (IsNoNumber(c.value)) {
            fail(NotANumberMessage(c.field), c.id);
        } else if (!bounds::Within(c.value, 0.0, bounds::MaxWhole)) {
            fail(c.message, c.id);
            c.value = 1.0;
        }
    }
    return focus;
}

void ApplyEventRecord(Document& doc, RBDBlockObj& event, const EventsBoxRecord& r)
{
    using R = BlockDataRecord;
    BlockDataRecord d;
    d.Flags[R::FlagIsEvent] = 1;
    d.Flags[R::FlagUsesPhases] = r.UsesPhases ? 1 : 0;
    d.Integers[R::IntFailureDist] = 17;
    d.Integers[R::IntFailureParamCount] = 1;
    d.Integers[R::IntRepairDist] = 1;
    d.Integers[R::IntRepairParamCount] = 1;
    // An independent failure stream keeps repair stream 9, while a system stream is used for both
    // failure and repair.
    d.Integers[R::IntRepairStream] = 9;
    if (r.SystemStream) {
        const int stream = SystemStreamNumber(r.SystemLetter);
        d.Integers[R::IntFailureStream] = stream;
        d.Integers[R::IntRepairStream] = stream;
    } else {
        int stream = 1;
        const char* first = r.IndepStream.data();
        // When the text is not a number, from_chars leaves stream at 1.
        std::from_chars(first, first + r.IndepStream.size(), stream);
        d.Integers[R::IntFailureStream] = stream;
    }
    d.Reals[R::RealInitialCost] = r.InitCost;
    d.Reals[R::RealOperatingCost] = r.SuccessCost;
    d.Reals[R::RealRepairCost] = r.FailCost;
    d.Texts = {r.Name, "unnamed", "unnamed"};
    d.FailureParams = {r.Probability, 0.0, 0.0, 0.0};
    d.RepairParams = {0.0, 0.0, 0.0, 0.0};
    d.SparingType = 0;

    DocumentEdit edit(doc);
    event.SetBlockData(d);
    edit.Changed(event);
}

} // namespace kelvor
