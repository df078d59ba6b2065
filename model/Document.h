#pragma once
// One diagram and its settings: the element containers that stand for the drawing,
// the counts and numbering of its elements, the phase and simulation settings and
// the pool records. Nothing here is global; two documents can live side by side.
//
// Lists that the diagram numbers from 1 are 0-based std::vector here: entry i of
// the diagram is element [i - 1] (PhaseEndTimes, SystemStreams, pool name lists).

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/Alerts.h"
#include "model/Element.h"
#include "model/StackingOrder.h"

namespace kelvor {

class RBDBlockObj;
class RBDNodeObj;
class LinkObj;
class SparePoolObj;
class DocumentEdit;
class DocumentObserver;

// Node number that stands for "no such node" (start or end node absent).
inline constexpr int NoNodeId = 99999;

// What the editor is doing; the model's setters read it (EditorFlags::EditState).
enum EditStateValue {
    EditPlacingBlock = 0,
    EditPlacingNode = 1,
    EditPlacingLink = 2,
    EditIdle = 3,
    EditBusy = 4,
};

// How a simulation runs. All but DebugColors are kept in the companion file.
struct SimSettings {
    double SimLength = 1000.0;
    double SimRuns = 1.0;
    double TimeSlice = 10000000.0;
    double SimFailures = 25.0;
    double StatsStartTime = 0.0;
    double StatsStartFailures = 0.0;
    int TimeBasedStop = 1;
    int GraphicsOn = 1;
    int DebugColors = 0; // animation in debug colours (links, block states)
};

// The view and look of the diagram, kept in its companion settings file. The
// editor's view shows and changes these values directly.
struct CompanionSettings {
    std::string FaceName = "Face"; // status-face set
    int SmallButtons = 0;          // the small tool bar is the one shown
    int NegDrawWarningOff = 0;     // no warning for negative draws
    double AoGraphYMin = 0.0;      // y range of the availability graphs
    double AoGraphYMax = 1.0;
    double Zoom = 24.0;            // visible width of the diagram world
    double ViewOriginX = 0.0;      // world x at the left edge of the view
    double ViewOriginY = 80.0;     // world y at the top edge of the view
};

// Editor state that the model reads.
struct EditorFlags {
    int PasteInProgress = 0;             // link anchors are offset while set
    EditStateValue EditState = EditIdle;
    int ElementRedrawSuppressed = 0;     // no element redraws while set
    int LabelFontSize = 7;               // element label size for the zoom; 1 hides the labels
    int NodeAoShown = 0;                 // nodes show their availability values
};

class Document {
public:
    // A new, empty diagram with the start-up settings and the default-block
    // template ("RBDBlock" 0, hidden) in place.
    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // ---- element counts and numbering -------------------------------------
    int NumBlocks = 0;
    int NumNodes = 0;
    int NumLinks = 0;
    int NumObjects = 0; // NumBlocks + NumNodes whenever no edit is under way
    int HasStartNode = 0;
    int HasEndNode = 0;
    int StartNodeId = NoNodeId;
    int EndNodeId = NoNodeId;

    // ---- document state ------------------------------------------------------
    int DiagramModified = 0;
    int OptionsModified = 0;
    std::string ModelName = "Unnamed RBD";
    int NumPhases = 0;
    std::vector<double> PhaseEndTimes{0.0};
    std::array<int, 4> SystemStreams{7, 8, 9, 10}; // in the companion file; New keeps them
    int NodeAoAvailable = 0; // the nodes hold availabilities from a simulation

    // ---- settings (each group one owner; copies are one assignment) -----------
    SimSettings Sim;
    CompanionSettings Companion;
    EditorFlags Flags;
    std::string ModelDir;     // folder of the diagram (file dialogs open there), ending with a separator
    int FileFromVersion2 = 0; // the last companion file read was of version 2.0
    int FileFromVersion3 = 0; // ... of version 3 (older layout)

    // ---- pools -----------------------------------------------------------------
    std::vector<std::unique_ptr<SparePoolObj>> PoolGroup; // in the order added
    int NumSparePools = 0;
    int NumColdPools = 0;
    int NumResourcePools = 0;
    std::vector<std::string> SparePoolNames{"unnamed"};
    std::vector<std::string> ColdPoolNames{"unnamed"};
    std::vector<std::string> ResourcePoolNames{"unnamed"};

    // ---- services ----------------------------------------------------------------
    AlertService* Alerts = nullptr; // none: alerts are dropped and answered with 1
    // Shows an alert through Alerts; returns its answer.
    int ShowAlert(const std::vector<std::string>& lines, bool offerCancel, bool yesNo,
                  bool isError);
    // Called when an element's picture should be refreshed on the screen (the GUI
    // connects it; the model only reports).
    std::function<void(const DiagramItem&)> RefreshItem;
    void Refresh(const DiagramItem& item);

    // ---- the edit path ---------------------------------------------------------------
    // Every change of the drawing goes through a DocumentEdit (model/DocumentEdit.h),
    // which reports it to the observer on commit.
    DocumentObserver* Observer = nullptr;
    DocumentEdit* OpenEdit = nullptr; // the outermost edit under way, if any

    // ---- the drawing ---------------------------------------------------------------
    // Owning containers in the order elements were added. An element's number is
    // its Id field; lookups go by Id, not by position (numbers may be provisional
    // while an edit is under way).
    std::unique_ptr<RBDBlockObj> DefaultBlock; // the template, "RBDBlock" 0
    std::vector<std::unique_ptr<RBDBlockObj>> Blocks;
    std::vector<std::unique_ptr<RBDNodeObj>> Nodes;
    std::vector<std::unique_ptr<LinkObj>> Links;
    // Stacking order of the drawing, first drawn first: links lie before the
    // template, blocks and nodes after it (newest right after the template).
    StackingOrder ChildOrder;

    // Lookups by number within the kind; nullptr when absent. FindBlock(0) is the
    // template.
    RBDBlockObj* FindBlock(int id) const;
    RBDNodeObj* FindNode(int id) const;
    LinkObj* FindLink(int id) const;
    // Block or node by kind name ("RBDBlock" or "RBDNode") and number.
    RBDBasicObj* FindElement(const std::string& kind, int id) const;
    // Any picture by kind name ("RBDBlock", "RBDNode" or "RBDLink") and number.
    DiagramItem* FindChild(const std::string& kind, int id) const;
    // Block or node by object number (ElementNumber).
    RBDBasicObj* FindByNumber(int elementNumber) const;
    // The links that start or end at the element of kind name `kind` and
    // number `id` (what LinkObj::Touches tells), each once, in the order of
    // Links. Kept from one call to the next until a link comes, goes or
    // changes its ends; the list is good until then.
    const std::vector<LinkObj*>& LinksAt(const std::string& kind, int id) const;

    // Take ownership of an element and put it into the drawing; counts and
    // identity are left to the caller.
    RBDBlockObj& AddBlock(std::unique_ptr<RBDBlockObj> block);
    RBDNodeObj& AddNode(std::unique_ptr<RBDNodeObj> node);
    LinkObj& AddLink(std::unique_ptr<LinkObj> link);
    // Take an element out of the drawing and hand it back; counts are left alone.
    std::unique_ptr<RBDBlockObj> RemoveBlock(const RBDBlockObj& block);
    std::unique_ptr<RBDNodeObj> RemoveNode(const RBDNodeObj& node);
    std::unique_ptr<LinkObj> RemoveLink(const LinkObj& link);
    // Takes many blocks, nodes and links out at once, in time linear in the
    // drawing, and hands them back in the order given (items not in the
    // drawing, the template among them, are left out).
    std::vector<std::unique_ptr<DiagramItem>> RemoveItems(const std::vector<const DiagramItem*>& items);

    // New elements (default-constructed) numbered as the editor numbers placed ones: a block takes
    // ("RBDBlock", NumBlocks, NumBlocks) and moves every node's object number up
    // by one; a node takes ("RBDNode", NumNodes, NumObjects); a link takes
    // ("RBDLink", NumLinks). The counts go up first.
    RBDBlockObj& NewBlock();
    // `count` new blocks numbered one after the other as NewBlock numbers
    // them; the nodes' object numbers move up once, by `count`.
    std::vector<RBDBlockObj*> NewBlocks(int count);
    RBDNodeObj& NewNode();
    LinkObj& NewLink();
    // Takes back what NewBlock or NewNode did to the numbering for the newest
    // block or node (its placing was cancelled): its count and NumObjects go
    // down by one and, for a block, every node's object number with them.
    // Taking the element out of the drawing is the caller's.
    void UndoNewElement(const RBDBasicObj& newest);

    // Restacking (the caller's edit reports it): a dropped block or node goes
    // right after the template, a moved link right before it.
    void StackAfterTemplate(DiagramItem* item);
    void StackBeforeTemplate(DiagramItem* item);

    // A block or node of this document has taken a new Id or object number,
    // or a link a new Id (SetIdentity tells it); the lookups above notice it.
    void ElementIdentityChanged() const;
    void LinkIdentityChanged() const;
    // A link of this document has taken new ends (LinkObj::SetEnds tells it).
    void LinkEndsChanged() const;

private:
    // Where the lookups find an element that is not at its usual place
    // (Id i at position i - 1): its position by Id, per kind, and by object
    // number. Made when first needed and again after anything that can change
    // them (an element added, removed or renumbered); what they give is
    // checked against the element found, and a key beyond the table is
    // searched for.
    struct PositionTable {
        std::vector<int> At; // [key]: position + 1 (object numbers: nodes negative); 0 none
        bool Fresh = false;
    };
    mutable PositionTable blockIds_;
    mutable PositionTable nodeIds_;
    mutable PositionTable linkIds_;
    mutable PositionTable numbers_;
    // The links at each end (kind name, number), for LinksAt; made when first
    // needed and again after a link came, went or took new ends.
    struct LinkEndTable {
        std::vector<std::string> Kinds;
        std::vector<std::unordered_map<int, std::vector<LinkObj*>>> At; // per kind, by number
        std::size_t Count = 0; // links indexed
        bool Fresh = false;
    };
    mutable LinkEndTable linkEnds_;

    void InsertAfterTemplate(DiagramItem* item);
    void InsertBeforeTemplate(DiagramItem* item);
    void RemoveFromChildOrder(const DiagramItem* item);
};

// Whether a model name names a file: not the name of a diagram never saved
// ("Unnamed RBD") nor the answer of a file prompt left without a choice
// ("NoFile").
inline bool NamesAFile(const std::string& modelName)
{
    return modelName != "Unnamed RBD" && modelName != "NoFile";
}

} // namespace kelvor
