/*
 * Checks how DocumentEdit batches changes, using a recording observer attached to a Document.
 * Edits nest by joining the edit already open. The document reports once, when the outermost edit
 * ends, with the added, changed and removed elements and the restacked, settings and modified
 * flags. The observer asserts on every report that removed elements can still be read and are
 * already out of ChildOrder, and that no edit is open while it reports.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "model/Block.h"
#include "model/Document.h"
#include "model/DocumentEdit.h"
#include "model/Link.h"
#include "model/Node.h"

namespace kelvor {
namespace {

// Keeps each report as (kind:id) texts, and checks that removed elements are still
// alive and already out of the drawing while they are reported.
struct RecordingObserver : DocumentObserver {
    // One observer call, turned into names so that whole lists can be compared; the flags are
    // copied from EditChanges as given.
    struct Report {
        std::vector<std::string> added, changed, removed;
        bool restacked = false, settings = false, modified = false;
    };
    static std::string Name(const DiagramItem* item)
    {
        // Joins kind and Id with a colon, so the first block made reads "RBDBlock:1".
        return item->RefName + ":" + std::to_string(item->Id);
    }
    void DocumentEdited(const Document& doc, const EditChanges& c) override
    {
        Report r;
        for (auto* i : c.Added)
            r.added.push_back(Name(i));
        for (auto* i : c.Changed)
            r.changed.push_back(Name(i));
        for (auto* i : c.Removed) {
            r.removed.push_back(Name(i)); // reads the element: it must be alive
            for (auto* present : doc.ChildOrder)
                EXPECT_NE(present, i) << "reported removed but still drawn";
        }
        r.restacked = c.Restacked;
        r.settings = c.Settings;
        r.modified = c.Modified;
        EXPECT_EQ(doc.OpenEdit, nullptr) << "reported while the edit was still open";
        reports.push_back(r);
    }
    std::vector<Report> reports;
};

using Names = std::vector<std::string>;

TEST(DocumentEdit, ReportsOnceWhatTheOutermostEditDid)
{
    Document doc;
    RecordingObserver obs;
    doc.Observer = &obs;
    {
        DocumentEdit edit(doc);
        RBDNodeObj& n1 = edit.NewNode();
        RBDBlockObj& b1 = edit.NewBlock(); // moves the node's object number
        {
            DocumentEdit inner(doc); // joins the outer edit
            LinkObj& l = inner.NewLink();
            l.SetEnds(b1.Id, n1.Id, b1.RefName, n1.RefName);
            inner.Changed(b1); // already reported as added
            inner.Commit();
            // The inner Commit only hands its work to the outer edit, so nothing is reported yet.
            EXPECT_TRUE(obs.reports.empty());
        }
        // Blocks are numbered before nodes, so adding b1 moved n1 from object number 1 to 2.
        EXPECT_EQ(n1.ElementNumber, 2);
        // The diagram is marked modified only when the outermost edit ends.
        EXPECT_EQ(doc.DiagramModified, 0);
    }
    ASSERT_EQ(obs.reports.size(), 1u);
    // Added keeps the order of creation across both edits, and b1 is not listed again as changed.
    EXPECT_EQ(obs.reports[0].added, (Names{"RBDNode:1", "RBDBlock:1", "RBDLink:1"}));
    EXPECT_EQ(obs.reports[0].changed, Names{});
    EXPECT_TRUE(obs.reports[0].restacked);
    EXPECT_TRUE(obs.reports[0].modified);
    EXPECT_EQ(doc.DiagramModified, 1);
}

TEST(DocumentEdit, RemovedElementsLiveUntilReportedAndAddedThenRemovedVanish)
{
    Document doc;
    RBDBlockObj& b1 = doc.NewBlock();
    RBDBlockObj& b2 = doc.NewBlock();
    RecordingObserver obs;
    doc.Observer = &obs;
    {
        DocumentEdit edit(doc);
        edit.Changed(b1);
        edit.Changed(b1);
        edit.Changed(b2);
        edit.Remove(b1); // a removal wins over an earlier change
        LinkObj& tmp = edit.NewLink();
        // An element added and removed within one edit appears in neither list.
        edit.Remove(tmp);
        edit.Remove(b1); // no longer in the drawing: ignored
        edit.Remove(*doc.DefaultBlock); // the template never leaves
    }
    ASSERT_EQ(obs.reports.size(), 1u);
    EXPECT_EQ(obs.reports[0].added, Names{});
    // Duplicate changes collapse to one entry, and b1's changes give way to its removal.
    EXPECT_EQ(obs.reports[0].changed, Names{"RBDBlock:2"});
    EXPECT_EQ(obs.reports[0].removed, Names{"RBDBlock:1"});
    // Only b2 remains in Blocks; the template is kept apart from it and is still found as block 0.
    EXPECT_EQ(doc.Blocks.size(), 1u);
    EXPECT_EQ(doc.FindBlock(0), doc.DefaultBlock.get());
}

TEST(DocumentEdit, ViewOnlyAndEmptyEditsLeaveTheDiagramUnmodified)
{
    Document doc;
    RBDBlockObj& b1 = doc.NewBlock();
    RecordingObserver obs;
    doc.Observer = &obs;
    {
        DocumentEdit edit(doc); // nothing done: nothing reported
    }
    EXPECT_TRUE(obs.reports.empty());
    {
        // A view-only edit still reports its changes but does not mark the diagram modified.
        DocumentEdit marks(doc, DocumentEdit::Kind::ViewOnly);
        b1.SetSelected(1);
        marks.Changed(b1);
    }
    ASSERT_EQ(obs.reports.size(), 1u);
    EXPECT_FALSE(obs.reports[0].modified);
    EXPECT_EQ(doc.DiagramModified, 0);
    {
        DocumentEdit pools(doc);
        // A settings change alone counts as a modification.
        pools.SettingsChanged();
    }
    ASSERT_EQ(obs.reports.size(), 2u);
    EXPECT_TRUE(obs.reports[1].settings);
    EXPECT_EQ(doc.DiagramModified, 1);
}

TEST(DocumentEdit, AnExceptionStillReportsWhatWasDone)
{
    Document doc;
    RecordingObserver obs;
    doc.Observer = &obs;
    // The edit's destructor runs during unwinding, and it must still report the new block and
    // close the edit.
    EXPECT_THROW(
        {
            DocumentEdit edit(doc);
            edit.NewBlock();
            throw std::runtime_error("command failed");
        },
        std::runtime_error);
    ASSERT_EQ(obs.reports.size(), 1u);
    EXPECT_EQ(obs.reports[0].added, Names{"RBDBlock:1"});
    EXPECT_EQ(doc.OpenEdit, nullptr);
}

TEST(DocumentEdit, RemoveAllElementsEmptiesTheDrawingButKeepsTheTemplate)
{
    Document doc;
    {
        DocumentEdit edit(doc);
        edit.NewBlock();
        edit.NewNode();
        edit.NewLink();
    }
    RecordingObserver obs;
    doc.Observer = &obs;
    {
        DocumentEdit edit(doc);
        edit.RemoveAllElements();
    }
    EXPECT_TRUE(doc.Blocks.empty() && doc.Nodes.empty() && doc.Links.empty());
    // Only the template is still drawn.
    EXPECT_EQ(doc.ChildOrder, std::vector<DiagramItem*>{doc.DefaultBlock.get()});
    ASSERT_EQ(obs.reports.size(), 1u);
    // Removal is reported links first, then nodes, then blocks.
    EXPECT_EQ(obs.reports[0].removed, (Names{"RBDLink:1", "RBDNode:1", "RBDBlock:1"}));
}

} // namespace
} // namespace kelvor
