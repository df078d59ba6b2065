#pragma once
// The event properties dialog without its widgets: what the form shows for an
// event block, the checks of its values and the write-back through the block
// data record.

#include <string>

#include "dialogs/ErrorList.h"

namespace kelvor {

class Document;
class RBDBlockObj;

// Control ids of "EventPropBox".
enum EventBoxControlId {
    EventNameId = 1001,
    ProbValId = 1002,
    InitCostId = 1015,
    SuccessCostId = 1016,
    FailCostId = 1017,
};

// What the form shows.
struct EventsBoxRecord {
    std::string Name;             // "EventName"
    double Probability = 0.0;     // "ProbVal"
    bool SystemStream = true;     // "SystemRadButton" selected (else "IndepRadButton")
    std::string SystemLetter = "A"; // "SystemComboBox": "A" to "D"
    std::string IndepStream = "1";  // "IndepFComboBox": "1" to "6"
    int UsesPhases = 0;           // "CharChange"
    double InitCost = 0.0;        // "InitCost"
    double SuccessCost = 0.0;     // "SuccessCost"
    double FailCost = 0.0;        // "FailCost"

    bool operator==(const EventsBoxRecord&) const = default;
};

// What the form shows for the event.
EventsBoxRecord LoadEventRecord(const RBDBlockObj& event);

// Every failure adds its message and puts its box back. Returns the id of the
// first control that failed, 0 when all passed.
int CheckEventRecord(const RBDBlockObj& event, EventsBoxRecord& record, ErrorList& errors);

// Writes a checked record into the event through the document's edit path: the
// event gets failure code 17 with its probability, repair code 1, no sparing,
// resources or switching.
void ApplyEventRecord(Document& doc, RBDBlockObj& event, const EventsBoxRecord& record);

} // namespace kelvor
