/*
 * Implements the pool editor behind the pools dialog: each form action changes PoolsBoxState, and
 * create, update and delete also change the document's pools, its three name lists and the blocks
 * bound to a pool. CreateOrUpdate checks the name and every value box. It asks before replacing an
 * existing pool and refuses a resource pool smaller than a block's need. It then swaps the pool
 * record inside one DocumentEdit and reports the blocks that follow the new cost. Delete asks
 * first, removes the pool, and clears the sparing or resource binding of every block that used it.
 */
#include "dialogs/PoolsEdit.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "dialogs/ErrorList.h"
#include "dialogs/NameRule.h"
#include "dialogs/ValueBox.h"
#include "model/Alerts.h"
#include "model/Block.h"
#include "model/DialogBounds.h"
#include "model/Document.h"
#include "model/DocumentEdit.h"
#include "model/Pools.h"

namespace kelvor {

namespace {

// Rounded to the nearest integer, halves away from zero (the checks keep the
// value far inside the int range).
int Rounded(double value)
{
    return static_cast<int>(std::round(value));
}

bool Outside(double value, double low, double high)
{
    // The test is negated so that NaN, which fails both comparisons, counts as outside.
    return !(value >= low && value <= high);
}

std::vector<std::string>& NameListOf(Document& doc, int kind)
{
    // Any kind other than cold or resource maps to the spare list.
    switch (kind) {
    case PoolTypeCold: return doc.ColdPoolNames;
    case PoolTypeResource: return doc.ResourcePoolNames;
    default: return doc.SparePoolNames;
    }
}

// The pool of the document with this name and kind; PoolGroup.end() when none.
auto PoolEntry(Document& doc, const std::string& name, int kind)
{
    // A pool matches only on both name and kind, so one name can exist once for each kind.
    return std::find_if(doc.PoolGroup.begin(), doc.PoolGroup.end(), [&](const auto& pool) {
        return pool->PoolName == name && pool->PoolType == kind;
    });
}

const char* KindWords(int kind)
{
    switch (kind) {
    case PoolTypeCold: return "cold standby pool";
    case PoolTypeResource: return "resource pool";
    default: return "spare pool";
    }
}

} // namespace

void RebuildDocumentPoolNames(Document& doc)
{
    RebuildPoolNameLists(doc, doc.SparePoolNames, doc.ColdPoolNames, doc.ResourcePoolNames);
}

PoolsEditor::PoolsEditor(Document& doc, AlertService* alerts) : doc_(doc), alerts_(alerts) {}

int PoolsEditor::Alert(const std::vector<std::string>& lines, bool offerCancel, bool isError)
{
    // Without an alert service the answer is 1, the same as OK, so updates and deletes go ahead
    // unasked.
    return alerts_ ? alerts_->ShowAlert(lines, offerCancel, false, isError) : 1;
}

void PoolsEditor::ShowNameList()
{
    State.Names = NameListOf(doc_, State.Kind);
    // The name box goes back to "unnamed", which Close and Delete treat as no pool picked.
    State.Name = "unnamed";
}

void PoolsEditor::ResetValues()
{
    // A spare pool may start with no stock, while cold and resource pools start at one unit.
    State.Value1 = State.Kind == PoolTypeSpare ? 0.0 : 1.0;
    State.Value2 = 1.0;
    State.Value3 = 720.0;
    State.Value4 = 24.0;
    State.Cost = 1.0;
}

void PoolsEditor::Open()
{
    State = PoolsBoxState();
    RebuildDocumentPoolNames(doc_);
    ShowNameList();
    // Kind keeps the state's default, so the form opens on spare pools with the arrival and
    // emergency boxes disabled.
    State.Value2Enabled = State.Value3Enabled = State.Value4Enabled = false;
}

void PoolsEditor::KindChosen(int kind)
{
    // The lists are rebuilt first so that ShowNameList copies the document's current pools.
    RebuildDocumentPoolNames(doc_);
    State.Kind = kind;
    ShowNameList();
    switch (kind) {
    case PoolTypeSpare:
        State.ValLabel1 = " Initial stock level";
        State.CostLabel = "Cost per spare";
        State.SpareGroupShown = true;
        ResetValues();
        State.NewChecked = State.EmerChecked = false;
        State.Value2Enabled = State.Value3Enabled = State.Value4Enabled = false;
        // Spare returns early because the shared lines below would hide the spare group and set
        // Value1 to 1 instead of the 0 that ResetValues gives.
        return;
    case PoolTypeCold:
        State.ValLabel1 = "Number of cold standby components";
        State.CostLabel = "Cost per spare";
        break;
    default:
        State.ValLabel1 = "Number of resources in the pool";
        State.CostLabel = "Cost per resource";
        break;
    }
    State.SpareGroupShown = false;
    State.Cost = 1.0;
    State.Value1 = 1.0;
}

void PoolsEditor::NewSparesChecked(bool checked)
{
    State.NewChecked = checked;
    State.Value2Enabled = State.Value3Enabled = checked;
}

void PoolsEditor::EmergencyChecked(bool checked)
{
    State.EmerChecked = checked;
    State.Value4Enabled = checked;
}

void PoolsEditor::NameChosen(const std::string& chosen)
{
    // An empty entry becomes "unnamed", and "unnamed" leaves every value as it was.
    State.Name = chosen.empty() ? std::string("unnamed") : chosen;
    if (State.Name == "unnamed")
        return;
    State.Value2 = 1.0;
    State.Value3 = 720.0;
    State.Value4 = 24.0;
    int newSpares = 0;
    double interval = 0.0;
    double emergency = 0.0;
    const auto it = PoolEntry(doc_, State.Name, State.Kind);
    // If no pool has this name and kind, Value1 and Cost keep what the form had; for spares the
    // counts stay zero, so both check boxes clear.
    if (it != doc_.PoolGroup.end()) {
        State.Value1 = (*it)->PoolUnits;
        State.Cost = (*it)->PoolCost;
        newSpares = (*it)->PoolNewSpares;
        interval = (*it)->PoolArrivalInterval;
        emergency = (*it)->PoolEmergencyTime;
    }
    if (State.Kind != PoolTypeSpare)
        return;
    // Arrivals count as set only when both the count and the interval are positive: 3 spares with
    // interval 0 leave the box unchecked and Value2 at 1.
    State.NewChecked = newSpares > 0 && interval > 0.0;
    if (State.NewChecked) {
        State.Value2 = newSpares;
        State.Value3 = interval;
    }
    State.Value2Enabled = State.Value3Enabled = State.NewChecked;
    State.EmerChecked = emergency > 0.0;
    if (State.EmerChecked)
        State.Value4 = emergency;
    State.Value4Enabled = State.EmerChecked;
}

bool PoolsEditor::Create()
{
    return CreateOrUpdate(false);
}

bool PoolsEditor::Close()
{
    // With no name picked, Close succeeds without storing anything, so an untouched form can
    // close.
    if (State.Name == "unnamed")
        return true;
    return CreateOrUpdate(true);
}

bool PoolsEditor::CreateOrUpdate(bool closing)
{
    ErrorList errors(20);
    RebuildDocumentPoolNames(doc_);
    const std::string name = State.Name;
    const int kind = State.Kind;

    bool accepted = true;
    // Both spellings of the placeholder are refused, and the name resets to "unnamed", so a second
    // Close closes without trying again.
    if (name.empty() || name == "Unnamed" || name == "unnamed") {
        errors.Add("The pool name '" + name + "' is invalid!     ");
        State.Name = "unnamed";
        accepted = false;
    } else if (HasBlankOrControl(name)) {
        errors.Add("A pool name can't have blank spaces!     ");
        State.Name = "unnamed";
        accepted = false;
    }

    int units = 0;
    int newSpares = 0;
    double interval = 0.0;
    double emergency = 0.0;
    const double cost = State.Cost;
    // A value box checked against [low, high]: no number keeps its text; out of
    // range gets its message and the default back.
    auto check = [&](double& value, const char* field, double low, double high,
                     const char* message, double fallback) {
        // Every box is checked even after an earlier failure, so one error list reports all of
        // them together.
        if (IsNoNumber(value)) {
            errors.Add(NotANumberMessage(field));
        } else if (Outside(value, low, high)) {
            errors.Add(message);
            value = fallback;
        } else {
            return true;
        }
        accepted = false;
        return false;
    };
    check(State.Cost, kind == PoolTypeResource ? "Cost per resource" : "Cost per spare", 0.0,
          bounds::MaxWhole, bounds::PoolCostMessage, 1.0);
    if (kind == PoolTypeSpare) {
        if (check(State.Value1, "Initial stock level", 0.0, bounds::MaxWhole,
                  bounds::PoolStockMessage, 0.0))
            units = Rounded(State.Value1);
        // The arrival values are checked only while their box is ticked; otherwise they stay 0 in
        // the stored pool.
        if (State.NewChecked) {
            if (check(State.Value2, "New spares per arrival", 1.0, bounds::MaxNewSpares,
                      bounds::PoolNewSparesMessage, 1.0))
                newSpares = Rounded(State.Value2);
            if (check(State.Value3, "Time between arrivals", bounds::MinPoolTime, bounds::MaxTime,
                      bounds::PoolArrivalMessage, 720.0))
                interval = State.Value3;
        }
        if (State.EmerChecked && check(State.Value4, "Emergency order time", bounds::MinPoolTime,
                                       bounds::MaxTime, bounds::PoolEmergencyMessage, 24.0))
            emergency = State.Value4;
    } else {
        // The units are whole: the rounded number must be at least 1, so 0.4 is
        // refused as 0 is.
        const bool cold = kind == PoolTypeCold;
        // Rounding comes before the range test: 0.5 rounds to 1 and passes, and 1.6 is stored as
        // 2. A non-number passes through unrounded so that the check reports it.
        double count = IsNoNumber(State.Value1) ? State.Value1 : std::round(State.Value1);
        if (check(count,
                  cold ? "Number of cold standby components" : "Number of resources in the pool",
                  1.0, bounds::MaxWhole,
                  cold ? bounds::ColdUnitsMessage : bounds::ResourceUnitsMessage, 1.0))
            units = static_cast<int>(count);
        else if (!IsNoNumber(count))
            State.Value1 = count; // the default back

    }

    if (accepted) {
        const auto existing = PoolEntry(doc_, name, kind);
        bool store = true;
        if (existing != doc_.PoolGroup.end()) {
            // An existing pool needs confirmation; any other answer stores nothing but is not an
            // input error, so the call still returns true.
            store = Alert({"Pool '" + name + "' already exists, do you     ",
                           "want to update the pool with the new data?     "},
                          true, false) == 1;
            // A resource pool cannot shrink below what a bound block needs: with units 2 and a
            // block needing 3, the error shows and nothing is stored.
            if (kind == PoolTypeResource) {
                for (const auto& block : doc_.Blocks)
                    if (block->Id >= 1 && block->UsesResources &&
                        block->ResourcePoolName == name && block->ResourcesNeeded > units) {
                        Alert({"There is at least one block using more resources than     ",
                               "the number you've specified. Edit was unsuccessful.     "},
                              false, true);
                        store = false;
                        break;
                    }
            }
        }
        if (store) {
            // The erase, the new record and the block changes all fall inside this one
            // DocumentEdit.
            DocumentEdit edit(doc_);
            if (existing != doc_.PoolGroup.end()) {
                // The old record and its list name go first, so the record set next replaces it
                // rather than sitting beside it.
                doc_.PoolGroup.erase(existing);
                SparePoolObj::RemovePoolName(doc_, name, kind);
            }
            // The blocks bound to the pool take its cost; a fresh record whose
            // cost no pool can have makes every such block follow, a cost of 0
            // included.
            std::vector<const RBDBlockObj*> following;
            // Blocks are collected before SetPoolData, while their SpareCost still differs from
            // the new cost, and are reported as changed afterwards.
            for (const auto& block : doc_.Blocks)
                if (block->Id >= 1 && block->SparingType == kind &&
                    block->SparePoolName == name && block->SpareCost != cost)
                    following.push_back(block.get());
            auto record = std::make_unique<SparePoolObj>();
            record->PoolCost = -1.0;
            SparePoolObj::SetPoolData(doc_, std::move(record), name, kind, units, newSpares,
                                      interval, emergency, cost);
            for (const RBDBlockObj* block : following)
                edit.Changed(*block);
            edit.SettingsChanged();
            PoolsChanged = true;
        }
    }
    // The lists are rebuilt even when nothing was stored, so they match the document whatever the
    // answers were.
    RebuildDocumentPoolNames(doc_);
    // After an accepted Create the form clears for the next pool; on Close, or when input is
    // refused, the entries stay for correction.
    if (accepted && !closing) {
        ShowNameList();
        ResetValues();
    }
    if (errors.Count() > 0) {
        if (alerts_)
            ShowErrorList(*alerts_, errors);
        return false;
    }
    return true;
}

bool PoolsEditor::Delete()
{
    const std::string name = State.Name;
    const int kind = State.Kind;
    // With no name picked, Delete does nothing and still reports success.
    if (name == "unnamed")
        return true;
    const auto pool = PoolEntry(doc_, name, kind);
    if (pool == doc_.PoolGroup.end()) {
        // Only a pool that exists can be deleted: its name stays out of the lists
        // and no count goes down.
        ErrorList errors(20);
        errors.Add("There is no " + std::string(KindWords(kind)) + " named '" + name +
                   "'!     ");
        if (alerts_)
            ShowErrorList(*alerts_, errors);
        return false;
    }

    std::vector<RBDBlockObj*> users;
    // A block is a user if it draws spares from this pool or, for a resource pool, resources from
    // it; the two bindings are cleared separately below.
    for (const auto& block : doc_.Blocks)
        if (block->Id >= 1 && ((block->SparingType == kind && block->SparePoolName == name) ||
                               (kind == PoolTypeResource && block->ResourcePoolName == name)))
            users.push_back(block.get());
    const bool resource = kind == PoolTypeResource;
    std::vector<std::string> lines;
    if (!users.empty()) {
        lines.push_back("One or more blocks use the '" + name +
                        (resource ? "' resource.     " : "' pool.     "));
        lines.push_back(resource ? "If you delete it, these blocks will not require a resource.     "
                                 : "If you delete it, these blocks will now have infinite spares.     ");
    }
    lines.push_back("Are you sure you want to delete the '" + name +
                    (resource ? "' resource?     " : "' pool?     "));
    // Declining leaves the pool and the blocks untouched yet returns true; only a missing pool
    // returns false.
    if (Alert(lines, true, false) == 1) {
        DocumentEdit edit(doc_);
        doc_.PoolGroup.erase(pool);
        SparePoolObj::RemovePoolName(doc_, name, kind);
        // The form falls back to empty values, and the spare-only fields reset only when the
        // deleted pool was a spare pool.
        State.Value1 = 0.0;
        State.Cost = 1.0;
        ShowNameList();
        if (kind == PoolTypeSpare) {
            State.Value2 = 1.0;
            State.Value3 = 720.0;
            State.Value4 = 24.0;
            State.NewChecked = State.EmerChecked = false;
            State.Value2Enabled = State.Value3Enabled = State.Value4Enabled = false;
        }
        for (RBDBlockObj* block : users) {
            // Each user is tested again, since a block may be listed through only one of its two
            // bindings.
            if (block->SparingType == kind && block->SparePoolName == name)
                block->ClearSparing();
            if (resource && block->ResourcePoolName == name)
                block->ClearResources();
            edit.Changed(*block);
        }
        edit.SettingsChanged();
        PoolsChanged = true;
    }
    RebuildDocumentPoolNames(doc_);
    return true;
}

} // namespace kelvor
