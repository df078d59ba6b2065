#pragma once
// What the diagram's nodes need from a running simulation. The run driver
// (engine) owns the run's data and implements RunHooks; the nodes' path logic
// reads and writes the counters below and hands the end node's effects on the
// whole system to the hooks. Nothing here is global: each simulation has its own.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvor {

class RBDNodeObj;

// Run data that the path logic of the nodes reads and writes.
//
// Indexing: every list is 0-based. The entry of the link with Id i is [i - 1];
// the entry of the node with Id j is [j - 1].
struct RunPathState {
    // Per link: 1 while every element upstream that feeds the link is up (good)
    // or not lost for good (live); each element that is down holds it 1 lower.
    std::vector<int> LinkGoodCount;
    std::vector<int> LinkLiveCount;

    // Per node: status timing (only kept when NodeStatsOn or NodeReportOn).
    std::vector<double> NodeLastChange;
    std::vector<double> NodeGreenTime;
    std::vector<double> NodeYellowTime;
    std::vector<double> NodeRedTime;

    // Per node: the node of Id j at [j - 1], filled once per simulation, so
    // that passing a path change downstream is a lookup by index. Empty: the
    // nodes look their successors up in the diagram.
    std::vector<RBDNodeObj*> NodesById;
    RBDNodeObj* NodeById(int id) const
    {
        return id >= 1 && static_cast<std::size_t>(id) <= NodesById.size()
                   ? NodesById[static_cast<std::size_t>(id - 1)]
                   : nullptr;
    }

    // The nodes a change of a path is being handed on from, each with the
    // next entry of its downstream lists to hand it to (RBDNodeObj keeps it;
    // empty between changes). A stack of its own, so that a long series of
    // nodes does not exhaust the machine's.
    struct PassFrame {
        RBDNodeObj* From = nullptr;
        std::size_t Next = 0;
        std::size_t Count = 0;
    };
    std::vector<PassFrame> PassStack;

    // Run options and state the nodes read.
    bool AnimationOn = false;
    bool PhaseSimulationOn = false;
    bool NodeStatsOn = false;
    bool NodeReportOn = false;
    bool SimEnded = false;

    // Sizes the link counters for numLinks links, every entry 1 (a run's start).
    void ResetLinkCounts(int numLinks)
    {
        LinkGoodCount.assign(static_cast<std::size_t>(numLinks), 1);
        LinkLiveCount.assign(static_cast<std::size_t>(numLinks), 1);
    }

    // Sizes the node timing lists for numNodes nodes, every entry 0.
    void ResetNodeTimes(int numNodes)
    {
        const auto n = static_cast<std::size_t>(numNodes);
        NodeLastChange.assign(n, 0.0);
        NodeGreenTime.assign(n, 0.0);
        NodeYellowTime.assign(n, 0.0);
        NodeRedTime.assign(n, 0.0);
    }

    int& GoodCount(int linkId) { return Entry(LinkGoodCount, linkId, "link"); }
    int& LiveCount(int linkId) { return Entry(LinkLiveCount, linkId, "link"); }

    bool KeepsNodeTimes() const { return NodeStatsOn || NodeReportOn; }

    // A bad Id here is a broken topology; fail loudly rather than write
    // outside the run's arrays.
    template <typename T>
    static T& Entry(std::vector<T>& list, int id, const char* what)
    {
        if (id < 1 || static_cast<std::size_t>(id) > list.size())
            throw std::out_of_range(std::string("no run entry for ") + what + " " +
                                    std::to_string(id));
        return list[static_cast<std::size_t>(id - 1)];
    }
    template <typename T>
    static const T& Entry(const std::vector<T>& list, int id, const char* what)
    {
        return Entry(const_cast<std::vector<T>&>(list), id, what);
    }
};

// The run as the nodes see it. The end node's effects on the system (its colour,
// the blocks that idle while it is down, failure counting and the stop after a
// number of failures, the event log) belong to the run driver.
class RunHooks {
public:
    virtual ~RunHooks() = default;

    virtual RunPathState& Paths() = 0;

    // Current simulated time.
    virtual double SimTime() const = 0;

    // The end node has just gone down (its status is already 2): the system
    // turns red and the operating blocks that depend on the system are
    // interrupted.
    virtual void EndNodeDown(RBDNodeObj& endNode) = 0;

    // The end node has just come back up (its status is already 0): the system
    // is up again, the failure is counted, its down time recorded, statistics
    // start or the run ends when the failure count says so, the system turns
    // yellow when failed blocks remain, and idle blocks are released.
    virtual void EndNodeRestored(RBDNodeObj& endNode) = 0;

    // The end node is down for good (its status is already 3): the line
    // "System permanently down" goes to the event log and a run that stops by
    // failures ends.
    virtual void EndNodeLostForGood(RBDNodeObj& endNode) = 0;
};

} // namespace kelvor
