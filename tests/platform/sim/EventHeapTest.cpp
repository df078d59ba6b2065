// The event list against a sorted reference: pushes and pops mixed, many
// equal times, sizes at which the last inner node has one to four children.

#include "platform/sim/EventHeap.h"
#include "platform/sim/Kernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kelvor::sim::test {
namespace {

using detail::Entry;

struct Lcg {
    std::uint64_t x = 12345;
    std::uint64_t Next()
    {
        x = x * 6364136223846793005ULL + 1442695040888963407ULL;
        return x >> 33;
    }
};

// Pops the reference's earliest (time, seq).
Entry PopEarliest(std::vector<Entry>& reference)
{
    const auto it = std::min_element(reference.begin(), reference.end(),
                                     [](const Entry& a, const Entry& b) { return a.key < b.key; });
    const Entry e = *it;
    reference.erase(it);
    return e;
}

TEST(EventHeap, PopsInTimeThenSequenceOrderAtEverySize)
{
    for (std::size_t fill : {1u, 2u, 5u, 6u, 7u, 8u, 21u, 85u, 86u, 300u}) {
        detail::EventHeap<Entry> heap;
        std::vector<Entry> reference;
        Lcg draws;
        std::uint64_t seq = 0;
        double now = 0.0;
        auto push = [&] {
            // Few distinct delays, so that equal times are common.
            ++seq;
            const Entry e(now + static_cast<double>(draws.Next() % 7), seq,
                          static_cast<std::uint32_t>(seq % 1000));
            heap.push(e);
            reference.push_back(e);
        };
        for (std::size_t i = 0; i < fill; ++i)
            push();
        // Steady state: each pop followed by zero, one or two pushes.
        for (int step = 0; step < 2000 && !reference.empty(); ++step) {
            ASSERT_EQ(heap.size(), reference.size());
            const Entry expected = PopEarliest(reference);
            ASSERT_EQ(heap.top().key, expected.key) << "fill " << fill << ", step " << step;
            heap.pop();
            now = expected.Time();
            const std::uint64_t pushes = reference.size() < fill ? 1 + draws.Next() % 2 : draws.Next() % 2;
            for (std::uint64_t p = 0; p < pushes; ++p)
                push();
        }
        while (!reference.empty()) {
            ASSERT_EQ(heap.top().key, PopEarliest(reference).key) << "fill " << fill;
            heap.pop();
        }
        EXPECT_TRUE(heap.empty());
    }
}

TEST(EventHeap, EraseIfKeepsTheOrderOfWhatStays)
{
    detail::EventHeap<Entry> heap;
    std::vector<Entry> reference;
    Lcg draws;
    for (std::uint64_t seq = 1; seq <= 200; ++seq) {
        const Entry e(static_cast<double>(draws.Next() % 13), seq, 0);
        heap.push(e);
        if (seq % 3 != 0)
            reference.push_back(e);
    }
    heap.EraseIf([](const Entry& e) { return e.Seq() % 3 == 0; });
    ASSERT_EQ(heap.size(), reference.size());
    while (!reference.empty()) {
        ASSERT_EQ(heap.top().key, PopEarliest(reference).key);
        heap.pop();
    }
}

} // namespace
} // namespace kelvor::sim::test
