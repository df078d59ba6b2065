#pragma once
// Test helpers for diagrams built in memory: nodes, blocks and links as the
// editor leaves them, and the downstream lists Simulate builds from the links.

#include "model/Block.h"
#include "model/Document.h"
#include "model/Link.h"
#include "model/Node.h"

#include <string>

namespace kelvor::test {

inline RBDNodeObj& AddNode(Document& doc, int type, int k, const std::string& name)
{
    RBDNodeObj& n = doc.NewNode();
    n.SetType(type);
    n.SetK(k);
    n.SetName(name);
    return n;
}

inline RBDBlockObj& AddBlock(Document& doc, const std::string& name)
{
    RBDBlockObj& b = doc.NewBlock();
    b.BlockName = name;
    return b;
}

// Links from -> to and counts the link at both ends; returns the link's number.
inline int AddLink(Document& doc, RBDBasicObj& from, RBDBasicObj& to)
{
    LinkObj& l = doc.NewLink();
    l.SetEnds(from.Id, to.Id, from.RefName, to.RefName);
    from.AdjustLinkCount(1);
    to.AdjustLinkCount(0);
    return l.Id;
}

// Every element's downstream lists from the links, as Simulate builds them first.
inline void BuildDownstreamLists(Document& doc)
{
    for (auto& b : doc.Blocks)
        b->BuildDownstreamFromLinks();
    for (auto& n : doc.Nodes)
        n->BuildDownstreamFromLinks();
}

} // namespace kelvor::test
