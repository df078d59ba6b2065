#pragma once
// The stacking order of a drawing, first drawn first. The default-block
// template stands in it as a divider: links lie beneath it, blocks and nodes
// above it, the newest element right next to it on either side. Placing an
// element next to the template and taking one out each take constant time
// (amortised), so that building, restacking or clearing a drawing of any
// size stays linear in its number of elements.
//
// The elements beneath the template are kept bottom first and those above it
// top first, so that placing one next to the template appends it. An element
// taken out leaves a hole until the holes are many; where each element stands
// is indexed only once one is taken out other than from the end.

#include <cstddef>
#include <iterator>
#include <unordered_map>
#include <vector>

namespace kelvor {

class DiagramItem;

class StackingOrder {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = DiagramItem*;
        using difference_type = std::ptrdiff_t;
        using pointer = DiagramItem* const*;
        using reference = DiagramItem* const&;

        const_iterator() = default;
        reference operator*() const { return order_->At(pos_); }
        pointer operator->() const { return &order_->At(pos_); }
        const_iterator& operator++()
        {
            ++pos_;
            SkipHoles();
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const const_iterator& other) const { return pos_ == other.pos_; }

    private:
        friend class StackingOrder;
        const_iterator(const StackingOrder* order, std::size_t pos) : order_(order), pos_(pos)
        {
            SkipHoles();
        }
        void SkipHoles()
        {
            while (pos_ < order_->Slots() && !order_->At(pos_))
                ++pos_;
        }
        const StackingOrder* order_ = nullptr;
        std::size_t pos_ = 0;
    };
    using iterator = const_iterator; // read-only: changes go through the members below
    using value_type = DiagramItem*;

    // An empty order: without a template, elements go on top.
    StackingOrder() = default;
    // The order of a drawing that holds only its template.
    explicit StackingOrder(DiagramItem* templ) : template_(templ) {}
    StackingOrder(StackingOrder&& other) noexcept;
    StackingOrder& operator=(StackingOrder&& other) noexcept;
    StackingOrder(const StackingOrder&) = delete;
    StackingOrder& operator=(const StackingOrder&) = delete;

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, Slots()}; }
    std::size_t size() const
    {
        return beneath_.size() + above_.size() - holes_ + (template_ ? 1 : 0);
    }
    bool empty() const { return size() == 0; }
    bool Contains(const DiagramItem* item) const;
    // The order as a list, first drawn first.
    std::vector<DiagramItem*> Items() const { return {begin(), end()}; }
    bool operator==(const std::vector<DiagramItem*>& items) const;

    // Puts an item that is not in the order yet right above (after) or right
    // beneath (before) the template.
    void PlaceAboveTemplate(DiagramItem* item);
    void PlaceBeneathTemplate(DiagramItem* item);
    // Takes the item out; false when it was not in the order. The template
    // itself stays.
    bool Remove(const DiagramItem* item);
    // The order of a drawing that holds only `templ`.
    void Reset(DiagramItem* templ);
    void swap(StackingOrder& other) noexcept;

private:
    struct Slot {
        bool above;
        std::size_t index;
    };
    // The positions of the whole order: those beneath the template, the
    // template's own, then those above it from the template up.
    std::size_t Slots() const { return beneath_.size() + 1 + above_.size(); }
    DiagramItem* const& At(std::size_t pos) const
    {
        if (pos < beneath_.size())
            return beneath_[pos];
        if (pos == beneath_.size())
            return template_;
        return above_[above_.size() - (pos - beneath_.size())];
    }
    void Index() const;
    void Place(std::vector<DiagramItem*>& side, bool above, DiagramItem* item);
    static void DropTrailingHoles(std::vector<DiagramItem*>& side, std::size_t& holes);
    void Compact();

    DiagramItem* template_ = nullptr;
    std::vector<DiagramItem*> beneath_; // bottom first; a hole is null
    std::vector<DiagramItem*> above_;   // from the top down to the template; a hole is null
    std::size_t holes_ = 0;
    // Where each item stands, built when first needed and kept from then on.
    mutable std::unordered_map<const DiagramItem*, Slot> where_;
    mutable bool indexed_ = false;
};

} // namespace kelvor
