/*
 * Finds each selected diagram item again in the document, counts the editable kinds, checks the
 * event probability and applies the record. Only blocks and connect nodes are matched, first by
 * type name and then by a lookup under their element kind and id. Each member is passed to its own
 * mass-edit setter, and only members whose setter set the diagram's modified mark are reported
 * through one DocumentEdit.
 */
#include "dialogs/MassEdit.h"

#include <cstring>

#include "dialogs/EventEdit.h"
#include "dialogs/ValueBox.h"
#include "model/Distributions.h"
#include "model/Block.h"
#include "model/Document.h"
#include "model/DocumentEdit.h"
#include "model/Node.h"

namespace kelvor {

namespace {

// The member found again among the diagram's elements: a block or a node of
// the document, or null for anything else.
RBDBlockObj* FindBlockMember(const Document& doc, const DiagramItem* item)
{
    // The type name is compared before the lookup, so other items are never looked up; an element
    // that is not a block still yields null through the cast.
    if (!item || std::strcmp(item->TypeName(), "RBDBlockObj") != 0)
        return nullptr;
    return dynamic_cast<RBDBlockObj*>(doc.FindElement("RBDBlock", item->Id));
}

RBDNodeObj* FindConnectNode(const Document& doc, const DiagramItem* item)
{
    if (!item || std::strcmp(item->TypeName(), "RBDNodeObj") != 0)
        return nullptr;
    auto* node = dynamic_cast<RBDNodeObj*>(doc.FindElement("RBDNode", item->Id));
    // Nodes of any other type are left out.
    return node && node->NodeType == NodeTypeConnect ? node : nullptr;
}

} // namespace

MassEditKinds ScanMassEditSelection(const Document& doc,
                                    const std::vector<DiagramItem*>& selection)
{
    MassEditKinds kinds;
    for (const DiagramItem* item : selection) {
        // The connect-node test comes first; a block counts as an event when IsEvent is set, so
        // two blocks, one event block and a link count as {2, 1, 0}.
        if (FindConnectNode(doc, item))
            ++kinds.ConnectNodes;
        else if (const RBDBlockObj* block = FindBlockMember(doc, item))
            ++(block->IsEvent ? kinds.Events : kinds.Blocks);
    }
    return kinds;
}

std::string CheckMassEditRecord(MassEditRecord& record)
{
    // Text that is no number matters only where the probability is applied.
    if (IsNoNumber(record.Probability))
        return record.Success ? NotANumberMessage("Set success probability") : std::string();
    // Both ends pass: 0 and 1 are valid, while 1.3 or -0.1 is reset to 0.8 with the message,
    // whether or not Success is checked.
    if (record.Probability >= 0.0 && record.Probability <= 1.0)
        return std::string();
    record.Probability = 0.8;
    return MassEditProbabilityMessage;
}

void ApplyMassEditRecord(Document& doc, const std::vector<DiagramItem*>& selection,
                         const MassEditRecord& r)
{
    DocumentEdit edit(doc);
    // The stream texts are converted once, before the loop, and are shared by every member.
    const int blockStream = SystemStreamNumber(r.BStream);
    const int eventStream = SystemStreamNumber(r.EStream);
    // The setters mark the diagram for what really changes; that mark tells
    // which members to report.
    const int modified = doc.DiagramModified;
    for (const DiagramItem* item : selection) {
        // The mark is cleared before each member so that a setter's mark shows a change of that
        // member alone.
        doc.DiagramModified = 0;
        const DiagramItem* changed = nullptr;
        if (RBDNodeObj* node = FindConnectNode(doc, item)) {
            // Without KOfOne, k becomes the node's own input count, so a node with three inputs
            // gets k = 3.
            node->MassEdit(r.NReqPhase, r.NUsesPhases, r.SetK, r.KOfOne ? 1 : node->InLinks);
            changed = node;
        } else if (RBDBlockObj* block = FindBlockMember(doc, item)) {
            if (block->IsEvent)
                block->MassEditEvent(r.Success, r.EReqPhase, r.EUsesPhases, r.ESysStream,
                                     eventStream, r.Probability);
            else
                block->MassEditBlock(r.SysDep, r.Independent, r.BReqPhase, r.BUsesPhases,
                                     r.BSysStream, r.InfSpare, r.NoRepair, blockStream);
            changed = block;
        }
        if (changed && doc.DiagramModified)
            edit.Changed(*changed);
    }
    // The mark from before the edit is put back after the loop.
    doc.DiagramModified = modified;
}

} // namespace kelvor
