#pragma once
// The one way the drawing changes. A command opens a DocumentEdit on the document,
// adds, removes and changes elements through it and commits; the commit sets
// DiagramModified and tells the document's observer (the scene) exactly what was
// added, changed and removed, while removed elements are still alive. They are
// destroyed only after the observer has dropped whatever it kept of them, so no
// picture outlives its element.
//
// Edits nest: an edit opened while another is open on the same document joins it,
// and everything is reported once, when the outermost edit commits.

#include <memory>
#include <vector>

namespace kelvor {

class Document;
class DiagramItem;
class RBDBlockObj;
class RBDNodeObj;
class LinkObj;

// What one committed edit did to the drawing. Each element appears at most once,
// in the first list that applies: Removed before Added before Changed. An element
// added and removed again in the same edit is left out altogether.
struct EditChanges {
    std::vector<const DiagramItem*> Added;   // in the order they were added
    std::vector<const DiagramItem*> Changed; // data, position, links or marks changed
    std::vector<const DiagramItem*> Removed; // out of the drawing, alive until the report ends
    bool Restacked = false;                  // the stacking order changed
    bool Settings = false;                   // pools, phases or settings changed
    bool Modified = false;                   // the commit set DiagramModified

    bool Empty() const
    {
        return Added.empty() && Changed.empty() && Removed.empty() && !Restacked && !Settings;
    }
};

// Whoever shows the drawing. Told once per outermost commit, never during one.
class DocumentObserver {
public:
    virtual ~DocumentObserver() = default;
    virtual void DocumentEdited(const Document& doc, const EditChanges& changes) = 0;
};

class DocumentEdit {
public:
    // What the commit does to DiagramModified: a change of the drawing sets it; a
    // change of what is only shown (selection marks, node Ao labels) leaves it.
    enum class Kind { ChangesDiagram, ViewOnly };

    explicit DocumentEdit(Document& doc, Kind kind = Kind::ChangesDiagram);
    // Commits when still open (also while an exception unwinds: what was done to
    // the document is real, and the scene must follow it).
    ~DocumentEdit();
    DocumentEdit(const DocumentEdit&) = delete;
    DocumentEdit& operator=(const DocumentEdit&) = delete;

    Document& Doc() const { return doc_; }

    // New elements numbered as the editor numbers placed ones (Document::NewBlock ...).
    RBDBlockObj& NewBlock();
    std::vector<RBDBlockObj*> NewBlocks(int count);
    RBDNodeObj& NewNode();
    LinkObj& NewLink();
    // Puts an element made elsewhere (a paste, a file) into the drawing.
    RBDBlockObj& AddBlock(std::unique_ptr<RBDBlockObj> block);
    RBDNodeObj& AddNode(std::unique_ptr<RBDNodeObj> node);
    LinkObj& AddLink(std::unique_ptr<LinkObj> link);
    // Takes a block, node or link out of the drawing now; it is destroyed after
    // the commit has been reported. Counts and numbering are the caller's.
    void Remove(const DiagramItem& item);
    // Takes many out at once, in time linear in the drawing (one by one, each
    // would search the element lists), reported in the order given.
    void Remove(const std::vector<const DiagramItem*>& items);
    // Takes every block, node and link out of the drawing (the template stays).
    void RemoveAllElements();
    // The element's data, position, links or marks changed.
    void Changed(const DiagramItem& item);
    // The stacking order changed without an element coming or going.
    void Restacked();
    // The diagram changed where no element shows it (pools, phases, settings):
    // the commit sets DiagramModified all the same.
    void SettingsChanged();

    // Reports the changes (outermost edit only) and ends the edit. Further calls
    // do nothing.
    void Commit();
    bool IsOpen() const { return open_; }

private:
    struct Pending;
    DocumentEdit* Root();
    void Record(const DiagramItem* item, int list);

    Document& doc_;
    Kind kind_;
    bool open_ = true;
    DocumentEdit* outer_ = nullptr; // the edit this one joined, if any
    std::unique_ptr<Pending> pending_; // the outermost edit's record
};

} // namespace kelvor
