#pragma once
// The node properties dialog without its widgets: what the form shows for a node,
// the checks of a connect node's name, number and k, and the write-back, which
// renumbers the nodes and the link ends when the node's role or number changes.
//
// Node numbering: every node has an Id from 1 to NumNodes, the start and end
// nodes included. A connect node's number, as the user sees it, counts connect
// nodes only: its Id minus the start and end nodes whose Id is lower.

#include <string>

#include "dialogs/ErrorList.h"

namespace kelvor {

class Document;
class RBDNodeObj;

// Ids of the role buttons of "NodeTypeRad"; the node type is the id minus 1010.
enum NodeRoleButtonId {
    StartButtonId = 1011,
    ConnectButtonId = 1012,
    EndButtonId = 1013,
};

// Control ids of "NodeDetailsBox".
enum NodeBoxControlId {
    NodeTypeRadId = 101,
    NodeNameId = 102,
    NodeNumId = 103,
    PathsReqBoxId = 105,
};

// The type given to the dialog for a node the editor has just placed. It counts
// as a connect node, but already holds the last Id.
inline constexpr int NewNodeType = 4;

// What the form shows.
struct NodeBoxRecord {
    int Role = ConnectButtonId; // the selected button of "NodeTypeRad"
    std::string Name;           // "NodeName"
    double Number = 0.0;        // "NodeNum"
    double K = 0.0;             // "PathsReqBox"
    int UsesPhases = 0;         // "PhaseBox"

    // Enabled states.
    bool StartEnabled = true;
    bool EndEnabled = true;
    bool NameEnabled = true;   // "NodeName"
    bool NumberEnabled = true; // "NodeNum"
    bool KEnabled = true;      // "PathsReqText" and "PathsReqBox"
    bool PhaseEnabled = true;  // "PhaseBox", "PhaseText1", "PhaseText2"

    bool operator==(const NodeBoxRecord&) const = default;
};

// What the dialog notes about the node when it opens.
struct NodeBoxSetup {
    int Type = 2;           // the type given to the dialog (1 start, 2 connect, 3 end, 4 new)
    int Id = 0;             // the node's Id
    int Ends = 0;           // start and end nodes that exist (0 to 2)
    int ConnectNumber = 0;  // Id minus the start and end nodes below it
    int ProposedNumber = 0; // for a start or end node made a connect node
    int NodeK = 0;
    int InLinks = 0;
    int NumNodes = 0;
    std::string NodeName;
    std::string NumberText;
    int UsesPhases = 0;

    bool WasStartOrEnd() const { return Type == 1 || Type == 3; }
};

NodeBoxSetup SetUpNodeBox(const Document& doc, const RBDNodeObj& node, int type);

// The form as it opens for the node.
NodeBoxRecord LoadNodeRecord(const Document& doc, const NodeBoxSetup& setup);

// A role button was picked: the form follows the new role.
void NodeRoleChosen(const NodeBoxSetup& setup, NodeBoxRecord& record, int role);

// Checks a connect node's name, number and k (nothing for a start or end node).
// Every failure adds its message and puts its box back. Returns the id of the
// first control that failed, 0 when all passed.
int CheckNodeRecord(const NodeBoxSetup& setup, NodeBoxRecord& record, ErrorList& errors);

// Writes a checked record back through the document's edit path: role, number,
// k, phases and name, and the renumbering of the nodes and link ends it brings.
void ApplyNodeRecord(Document& doc, RBDNodeObj& node, const NodeBoxSetup& setup,
                     const NodeBoxRecord& record);

} // namespace kelvor
