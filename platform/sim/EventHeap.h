#pragma once
// The kernel's event list: a 4-ary min-heap of entries ordered by (time, seq),
// which each entry holds as one number (key).
// Sequences are unique, so every correct heap gives the same order; this one
// is shallower than a binary heap and picks the smallest child without
// branches, which is what the run loop spends its time on.

#include <cstddef>
#include <utility>
#include <vector>

namespace kelvor::sim::detail {

template <class Entry>
class EventHeap {
public:
    bool empty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }
    const Entry& top() const { return items_.front(); }
    void clear() { items_.clear(); }

    // For a change of every key (ResetSimTime): edit, then Rebuild.
    typename std::vector<Entry>::iterator begin() { return items_.begin(); }
    typename std::vector<Entry>::iterator end() { return items_.end(); }
    void Rebuild()
    {
        for (std::size_t i = items_.size(); i-- > 0;) {
            const Entry e = items_[i];
            SiftDown(i, e);
        }
    }

    // Removes the entries for which drop(entry) holds.
    template <class Pred>
    void EraseIf(Pred drop)
    {
        std::erase_if(items_, drop);
        Rebuild();
    }

    void push(const Entry& e)
    {
        items_.push_back(e);
        SiftUp(items_.size() - 1, e);
    }

    // The hole left at the top goes down the path of smallest children to
    // the bottom, and the last entry rises into it from there: an event list
    // mostly pushes late entries, so the last one seldom rises far, and the
    // way down needs no comparison with it.
    void pop()
    {
        const Entry last = items_.back();
        items_.pop_back();
        const std::size_t n = items_.size();
        if (n == 0)
            return;
        std::size_t hole = 0;
        for (;;) {
            const std::size_t first = hole * kArity + 1;
            if (first >= n)
                break;
            const std::size_t best = SmallestChild(first, n);
            items_[hole] = items_[best];
            hole = best;
        }
        SiftUp(hole, last);
    }

    // a comes before b: earlier time, or the same time and scheduled earlier
    // (Entry::key holds both).
    static bool Before(const Entry& a, const Entry& b) { return a.key < b.key; }

private:
    static constexpr std::size_t kArity = 4;

    // The smallest of the children from `first` on (first < n): the four of
    // an inner node without branches, the few of the last one by a loop.
    std::size_t SmallestChild(std::size_t first, std::size_t n) const
    {
        if (first + kArity <= n) [[likely]]
            return SmallestOfFour(first);
        std::size_t best = first;
        for (std::size_t c = first + 1; c < n; ++c)
            if (Before(items_[c], items_[best]))
                best = c;
        return best;
    }

    // The smallest of the four children from `first` on.
    std::size_t SmallestOfFour(std::size_t first) const
    {
        const std::size_t a = first + Before(items_[first + 1], items_[first]);
        const std::size_t b = first + 2 + Before(items_[first + 3], items_[first + 2]);
        // A select by mask: the compiler would make a jump of "? :", and
        // which pair holds the smallest is a coin toss.
        const std::size_t takeB = std::size_t{0} - std::size_t{Before(items_[b], items_[a])};
        return a ^ ((a ^ b) & takeB);
    }

    // Puts e at hole or above it, moving later parents down.
    void SiftUp(std::size_t hole, const Entry& e)
    {
        while (hole > 0) {
            const std::size_t parent = (hole - 1) / kArity;
            if (!Before(e, items_[parent]))
                break;
            items_[hole] = items_[parent];
            hole = parent;
        }
        items_[hole] = e;
    }

    // Puts e at hole or below it, moving smaller children up.
    void SiftDown(std::size_t hole, const Entry& e)
    {
        const std::size_t n = items_.size();
        for (;;) {
            const std::size_t first = hole * kArity + 1;
            if (first >= n)
                break;
            const std::size_t best = SmallestChild(first, n);
            if (!Before(items_[best], e))
                break;
            items_[hole] = items_[best];
            hole = best;
        }
        items_[hole] = e;
    }

    std::vector<Entry> items_;
};

} // namespace kelvor::sim::detail
