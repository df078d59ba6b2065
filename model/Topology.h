#pragma once
// The topology analysis run before every simulation. It rejects a diagram with
// a cycle, and gives every block and connect node the list of nodes at which its
// path enters further down, with the link through which it enters each; the
// simulation passes lost and restored paths along exactly these lists. When no
// cycle is found every node also builds its list of in-links.
//
// Expects RBDBasicObj::BuildDownstreamFromLinks to have run on every block and
// node, and the usual numbering: block i has object number i, node j has
// NumBlocks + j.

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

// Analyses the paths of `doc`. Downstream entries that name no element are
// reported on `diagnostics` (one line each: the element's name, " ObjNum=" and
// its object number) and skipped.
LoopElement AnalyzePaths(Document& doc, std::ostream& diagnostics = std::cout);

} // namespace kelvor
