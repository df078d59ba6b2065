/*
 * Keeps diagram items in drawing order in two layers, beneath and above a template item, which is
 * held apart from both lists. Removing the newest item of a side pops it. Any other removal leaves
 * a null hole, counted in holes_, and the lists are compacted once holes dominate. An item-to-slot
 * index is built on the first lookup, kept up to date by Place and Remove, and dropped by Compact
 * and Reset.
 */
#include "model/StackingOrder.h"

#include <algorithm>
#include <utility>

namespace kelvor {

StackingOrder::StackingOrder(StackingOrder&& other) noexcept
{
    // Swapping with the newly built members leaves other in a new object's state.
    swap(other);
}

StackingOrder& StackingOrder::operator=(StackingOrder&& other) noexcept
{
    if (this != &other) {
        // gone takes the old contents and destroys them at the end of the scope, so other does not
        // receive them.
        StackingOrder gone(std::move(*this));
        swap(other);
    }
    return *this;
}

bool StackingOrder::operator==(const std::vector<DiagramItem*>& items) const
{
    return size() == items.size() && std::equal(begin(), end(), items.begin());
}

bool StackingOrder::Contains(const DiagramItem* item) const
{
    if (!item)
        return false;
    // The template is in neither list but counts as contained.
    if (item == template_)
        return true;
    Index();
    return where_.count(item) != 0;
}

void StackingOrder::Index() const
{
    if (indexed_)
        return;
    where_.clear();
    // The lists' length less the holes is the number of live items.
    where_.reserve(beneath_.size() + above_.size() - holes_);
    for (std::size_t i = 0; i < beneath_.size(); ++i)
        if (beneath_[i])
            where_.emplace(beneath_[i], Slot{false, i});
    for (std::size_t i = 0; i < above_.size(); ++i)
        if (above_[i])
            where_.emplace(above_[i], Slot{true, i});
    indexed_ = true;
}

void StackingOrder::Place(std::vector<DiagramItem*>& side, bool above, DiagramItem* item)
{
    if (!item)
        return;
    side.push_back(item);
    // Without an index there is nothing to record; the next Index builds it from the lists.
    if (indexed_)
        where_[item] = Slot{above, side.size() - 1};
}

void StackingOrder::PlaceAboveTemplate(DiagramItem* item)
{
    // Without a template, on top of everything.
    if (template_)
        Place(above_, true, item);
    else
        Place(beneath_, false, item);
}

void StackingOrder::PlaceBeneathTemplate(DiagramItem* item)
{
    Place(beneath_, false, item);
}

void StackingOrder::DropTrailingHoles(std::vector<DiagramItem*>& side, std::size_t& holes)
{
    while (!side.empty() && !side.back()) {
        side.pop_back();
        --holes;
    }
}

bool StackingOrder::Remove(const DiagramItem* item)
{
    if (!item || item == template_)
        return false;
    // The newest on either side goes first when a drawing is taken down.
    for (std::vector<DiagramItem*>* side : {&above_, &beneath_}) {
        // Removes the newest item of either side without building the index.
        if (!side->empty() && side->back() == item) {
            side->pop_back();
            DropTrailingHoles(*side, holes_);
            if (indexed_)
                where_.erase(item);
            return true;
        }
    }
    Index();
    const auto it = where_.find(item);
    if (it == where_.end())
        return false;
    std::vector<DiagramItem*>& side = it->second.above ? above_ : beneath_;
    // A null hole instead of an erase keeps the recorded indices of the later items valid.
    side[it->second.index] = nullptr;
    ++holes_;
    where_.erase(it);
    // Trailing holes are dropped so that a side's back is a live item for the pop path.
    DropTrailingHoles(side, holes_);
    // Example: 40 holes among 70 slots gives 80 > 70, so the lists are compacted.
    if (holes_ > 32 && 2 * holes_ > beneath_.size() + above_.size())
        Compact();
    return true;
}

void StackingOrder::Compact()
{
    for (std::vector<DiagramItem*>* side : {&beneath_, &above_})
        side->erase(std::remove(side->begin(), side->end(), nullptr), side->end());
    holes_ = 0;
    indexed_ = false; // the positions changed: indexed again when needed
    where_.clear();
}

void StackingOrder::Reset(DiagramItem* templ)
{
    template_ = templ;
    beneath_.clear();
    above_.clear();
    holes_ = 0;
    where_.clear();
    indexed_ = false;
}

void StackingOrder::swap(StackingOrder& other) noexcept
{
    std::swap(template_, other.template_);
    beneath_.swap(other.beneath_);
    above_.swap(other.above_);
    std::swap(holes_, other.holes_);
    where_.swap(other.where_);
    std::swap(indexed_, other.indexed_);
}

} // namespace kelvor
