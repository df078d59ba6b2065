#pragma once
// The part that every element of a diagram shares, and the base of blocks and nodes.
//
// Lists that the diagram numbers from 1 (phase values, downstream lists) are
// 0-based std::vector here: entry i of the diagram is element [i - 1]. An empty
// list stands for a list that has not been built yet.

#include <memory>
#include <string>
#include <vector>

namespace kelvor {

class Document;
class LinkObj;

// What the drawing knows of any picture in it: its kind name ("RBDBlock",
// "RBDNode", "RBDLink"), its number within the kind, and a name text. Blocks,
// nodes and links all derive from it so that the document can keep them in one
// stacking order and find them by (kind, number).
class DiagramItem {
public:
    DiagramItem() = default;
    DiagramItem(const DiagramItem&) = default;
    DiagramItem& operator=(const DiagramItem&) = default;
    virtual ~DiagramItem() = default;

    // The element's type name ("RBDBasicObj", "RBDBlockObj", "RBDNodeObj", "LinkObj").
    virtual const char* TypeName() const { return "DiagramItem"; }

    std::string RefName;     // kind name, e.g. "RBDBlock"
    int Id = 0;              // number within the kind, 1..count (0 for the template)
    std::string GraphicName; // the name text that blocks and nodes set to their name
    bool Hidden = false;     // drawn or not (the default-block template is hidden)

    Document* Doc = nullptr; // the document the element belongs to (set when added)
};

class RBDBasicObj : public DiagramItem {
public:
    RBDBasicObj() = default;
    RBDBasicObj(const RBDBasicObj&) = default;
    RBDBasicObj& operator=(const RBDBasicObj&) = default;
    ~RBDBasicObj() override = default;

    const char* TypeName() const override { return "RBDBasicObj"; }

    // A copy with every field, the lists included.
    virtual std::unique_ptr<RBDBasicObj> Clone() const;

    // Fields. What a run reads at every event comes last, next to the
    // derived element's own run-time fields, so that it shares few cache lines.
    int ElementNumber = 0;     // object number: a block's number, or NumBlocks + node number
    int OutLinks = 0;          // links that start here
    int AuxValue = 0;          // on a clipboard copy: the Id the copied element had
    int SelectedMark = 0;      // 1 while selected
    double PositionX = 0.0;    // drawing position, world units
    double PositionY = 0.0;
    int UsesPhases = 0;        // 1 when the element carries its own per-phase values
    std::vector<int> PhaseValues;     // one value per mission phase (0-based)
    int InLinks = 0;           // links that end here
    int DownstreamCount = 0;   // entries of DownstreamNodes and DownstreamLinks
    int K = 0;                 // good inputs needed to pass a good path on
    int KPermanent = 0;        // live inputs needed not to be lost for good
    int GoodInputs = 0;        // inputs that are good now (run time)
    int LiveInputs = 0;        // inputs not lost for good (run time)
    std::vector<int> DownstreamNodes; // object numbers of the downstream nodes
    std::vector<int> DownstreamLinks; // link Id through which each downstream node is entered

    // Sets the kind name, the number within the kind and the object number.
    void SetIdentity(const std::string& name, int id, int number);
    void SetAuxValue(int value);
    void SetSelected(int flag);

    // 0 adds an in-link, 1 adds an out-link, 2 removes an in-link, 3 removes an
    // out-link. Removing an in-link from a node with phase values lowers every phase
    // value above the new in-link count to it, and tells the user once.
    void AdjustLinkCount(int direction);

    // After the element has moved to (x, y), re-routes every link 1..linkCount that
    // starts or ends at the element with Id elementId of kind `kind`. While the
    // document's PasteInProgress is set, the anchor is offset by (+12, -8).
    void MoveLinks(int linkCount, int elementId, double x, double y, const std::string& kind,
                   bool noRedraw);

    // Replaces both downstream lists by the first `count` entries of nodes and links.
    void SetDownstream(int count, const std::vector<int>& nodes, const std::vector<int>& links);

    // DownstreamNodes from the element's out-links, in link-number order; the
    // second form from those links, already found by the caller.
    void BuildDownstreamFromLinks();
    void BuildDownstreamFromLinks(const std::vector<const LinkObj*>& linksFromHere);

    // Places the element; keeps the position in PositionX and PositionY.
    virtual void DrawAt(double x, double y);

protected:
    // Sets UsesPhases and, when the document has phases and usesPhases is on,
    // makes PhaseValues exactly one value per phase: `values` as far as they
    // go (they may be PhaseValues itself), then firstDefault for phase 1 and
    // otherDefault for the others. New given values for a list the element
    // had mark the diagram modified. Returns whether the element now carries
    // its own phase values.
    bool AdoptPhaseValues(int usesPhases, const std::vector<int>* values, int firstDefault,
                          int otherDefault);

public:

    // The picture's link anchor relative to the drawing position.
    static constexpr double AnchorOffsetX = 0.26;
    static constexpr double AnchorOffsetY = -0.21;
    // Extra offset of the anchor while a paste is in progress.
    static constexpr double PasteOffsetX = 12.0;
    static constexpr double PasteOffsetY = 8.0;
};

} // namespace kelvor
