#pragma once
// The topology analysis run before every simulation. It rejects a diagram with
// any directed cycle (naming the first element on one in the order of its
// visits: nodes, then blocks, the highest number first), and gives every
// block and connect node the list of nodes at which its path enters further
// down, with the link through which it enters each; the simulation passes lost
// and restored paths along exactly these lists. When no
// cycle is found every node also builds its list of in-links.
//
// Expects the downstream lists from the links (BuildDownstreamLists, or
// RBDBasicObj::BuildDownstreamFromLinks on every block and node), and the
// usual numbering: block i has object number i, node j has NumBlocks + j.
//
// Cost: every link and element is indexed once, and the visits walk with a
// stack of their own, never the machine's, however long a series is. Each
// element's visit is worked out once, downstream first, and reused by the
// visits that pass through it, so an acyclic diagram as the editor makes it
// costs about its size plus the lengths of the lists given; only the part of
// a diagram above a cycle or an element fed by more outputs than it has
// inputs is walked again for each visit.

#include <iostream>
#include <string>

namespace kelvor {

class Document;

// The element at which a cycle was found.
struct LoopElement {
    bool Found = false;
    std::string Kind; // "RBDBlock" or "RBDNode"
    int Id = 0;       // number within its kind
    std::string Name; // the element's name

    explicit operator bool() const { return Found; }
};

// What RBDBasicObj::BuildDownstreamFromLinks gives every block and node
// 1..NumBlocks, 1..NumNodes, in one pass over the links.
void BuildDownstreamLists(Document& doc);

// Analyses the paths of `doc`. Downstream entries that name no element are
// reported on `diagnostics` (one line each: the element's name with its
// control characters replaced, " ObjNum=" and its object number) and skipped.
LoopElement AnalyzePaths(Document& doc, std::ostream& diagnostics = std::cout);

} // namespace kelvor
