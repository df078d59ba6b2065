/*
 * Checks the spare, cold and resource pool records kept in a Document. SetPoolData appends a
 * record to PoolGroup, marks the diagram modified, counts the record under its type, and passes a
 * changed cost on to the SpareCost of blocks that match the pool by sparing type and pool name; a
 * resource pool's cost reaches no block. RemovePoolName drops a name from its type's list.
 * RebuildPoolNameLists refills the lists per type in group order and leaves the list of a type
 * with no pools as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Block.h"
#include "model/Document.h"
#include "model/Pools.h"

namespace kelvor {
namespace {

using Names = std::vector<std::string>;

TEST(Pools, SetPoolDataFillsTheRecordAndCounts)
{
    Document doc;
    // The returned reference is to the record stored in the group, as the pointer check at the end
    // of this test shows.
    SparePoolObj& p = SparePoolObj::SetPoolData(doc, "S1", PoolTypeSpare, 5, 2, 100.0, 0.5, 3.0);
    EXPECT_EQ(p.PoolName, "S1");
    // The spare type is stored as the number 2.
    EXPECT_EQ(p.PoolType, 2);
    EXPECT_EQ(p.PoolUnits, 5);
    EXPECT_EQ(p.PoolNewSpares, 2);
    EXPECT_EQ(p.PoolArrivalInterval, 100.0);
    EXPECT_EQ(p.PoolEmergencyTime, 0.5);
    EXPECT_EQ(p.PoolCost, 3.0);
    EXPECT_EQ(doc.DiagramModified, 1);
    ASSERT_EQ(doc.PoolGroup.size(), 1u);
    EXPECT_EQ(doc.PoolGroup[0].get(), &p);

    SparePoolObj::SetPoolData(doc, "C1", PoolTypeCold, 1, 0, 0.0, 0.0, 1.0);
    SparePoolObj::SetPoolData(doc, "R1", PoolTypeResource, 2, 0, 0.0, 0.0, 1.0);
    SparePoolObj::SetPoolData(doc, "X", 7, 2, 0, 0.0, 0.0, 1.0); // no type: no count
    // Each known type raises only its own counter; the untyped record still grows the group.
    EXPECT_EQ(doc.NumSparePools, 1);
    EXPECT_EQ(doc.NumColdPools, 1);
    EXPECT_EQ(doc.NumResourcePools, 1);
    EXPECT_EQ(doc.PoolGroup.size(), 4u);
}

TEST(Pools, CostReachesBlocksOfThatPoolOnly)
{
    Document doc;
    // Builds a block from the document defaults. SetCosts takes initial, operating, repair and
    // spare cost in that order, as the checks after the second SetPoolData show.
    auto block = [&doc](int sparingType, const std::string& pool) -> RBDBlockObj& {
        RBDBlockObj& b = doc.NewBlock();
        b.CopyBlockData(*doc.DefaultBlock, false);
        b.SparingType = sparingType;
        b.SparePoolName = pool;
        b.SetCosts({1.0, 2.0, 3.0, 10.0});
        return b;
    };
    // Sparing type 2 goes with spare pools and 3 with cold ones, so only spareA matches a spare
    // pool named A.
    RBDBlockObj& spareA = block(2, "A");
    RBDBlockObj& coldA = block(3, "A");
    RBDBlockObj& spareB = block(2, "B");

    SparePoolObj& first = SparePoolObj::SetPoolData(doc, "A", PoolTypeSpare, 1, 1, 1.0, 0.0, 10.0);
    EXPECT_EQ(first.PoolCost, 10.0);
    EXPECT_EQ(spareA.SpareCost, 10.0);

    // The pools dialog replaces a changed pool by a new record.
    SparePoolObj::SetPoolData(doc, "A", PoolTypeSpare, 1, 1, 1.0, 0.0, 12.0);
    EXPECT_EQ(spareA.SpareCost, 12.0);
    EXPECT_EQ(spareA.InitialCost, 1.0);
    EXPECT_EQ(spareA.OperatingCost, 2.0);
    EXPECT_EQ(spareA.RepairCost, 3.0);
    // coldA shares the name A but not the type, and spareB the type but not the name, so both keep
    // the spare cost of 10 that SetCosts gave them.
    EXPECT_EQ(coldA.SpareCost, 10.0);
    EXPECT_EQ(spareB.SpareCost, 10.0);

    // A resource pool's cost reaches no block, whatever its name.
    SparePoolObj::SetPoolData(doc, "A", PoolTypeResource, 1, 0, 0.0, 0.0, 50.0);
    EXPECT_EQ(spareA.SpareCost, 12.0);
    EXPECT_EQ(coldA.SpareCost, 10.0);
}

TEST(Pools, SameCostChangesNoBlock)
{
    Document doc;
    RBDBlockObj& b = doc.NewBlock();
    b.SparingType = 2;
    b.SparePoolName = "A";
    b.SpareCost = 4.0;
    auto record = std::make_unique<SparePoolObj>();
    record->PoolCost = 7.0;
    // This overload takes a prepared record. Its PoolCost already equals the new cost of 7, so b
    // keeps 4 even though it matches by type and name.
    SparePoolObj::SetPoolData(doc, std::move(record), "A", PoolTypeSpare, 1, 1, 1.0, 0.0, 7.0);
    EXPECT_EQ(b.SpareCost, 4.0);
}

TEST(Pools, RemovePoolNameKeepsOrderAndFallsBackToUnnamed)
{
    Document doc;
    SparePoolObj::SetPoolData(doc, "A", PoolTypeSpare, 1, 1, 1.0, 0.0, 1.0);
    SparePoolObj::SetPoolData(doc, "B", PoolTypeSpare, 1, 1, 1.0, 0.0, 1.0);
    SparePoolObj::SetPoolData(doc, "C", PoolTypeSpare, 1, 1, 1.0, 0.0, 1.0);
    RebuildPoolNameLists(doc, doc.SparePoolNames, doc.ColdPoolNames, doc.ResourcePoolNames);
    EXPECT_EQ(doc.SparePoolNames, (Names{"A", "B", "C"}));

    // Cleared so that the check below shows RemovePoolName sets the flag itself.
    doc.DiagramModified = 0;
    SparePoolObj::RemovePoolName(doc, "B", PoolTypeSpare);
    EXPECT_EQ(doc.SparePoolNames, (Names{"A", "C"}));
    EXPECT_EQ(doc.NumSparePools, 2);
    EXPECT_EQ(doc.DiagramModified, 1);
    SparePoolObj::RemovePoolName(doc, "A", PoolTypeSpare);
    EXPECT_EQ(doc.SparePoolNames, (Names{"C"}));
    EXPECT_EQ(doc.NumSparePools, 1);
    SparePoolObj::RemovePoolName(doc, "C", PoolTypeSpare);
    // Removing the last name leaves the single entry "unnamed" rather than an empty list, and the
    // counter drops to 0.
    EXPECT_EQ(doc.SparePoolNames, (Names{"unnamed"}));
    EXPECT_EQ(doc.NumSparePools, 0);

    // Other types and unknown types leave the lists alone.
    doc.DiagramModified = 0;
    SparePoolObj::RemovePoolName(doc, "C", 9);
    EXPECT_EQ(doc.ColdPoolNames, (Names{"unnamed"}));
    // The flag is set even though nothing was removed.
    EXPECT_EQ(doc.DiagramModified, 1);
}

TEST(Pools, RebuildListsByTypeInGroupOrder)
{
    Document doc;
    SparePoolObj::SetPoolData(doc, "S1", PoolTypeSpare, 1, 1, 1.0, 0.0, 1.0);
    SparePoolObj::SetPoolData(doc, "R1", PoolTypeResource, 1, 0, 0.0, 0.0, 1.0);
    SparePoolObj::SetPoolData(doc, "S2", PoolTypeSpare, 1, 1, 1.0, 0.0, 1.0);
    RebuildPoolNameLists(doc, doc.SparePoolNames, doc.ColdPoolNames, doc.ResourcePoolNames);
    EXPECT_EQ(doc.SparePoolNames, (Names{"S1", "S2"}));
    EXPECT_EQ(doc.ResourcePoolNames, (Names{"R1"}));
    EXPECT_EQ(doc.ColdPoolNames, (Names{"unnamed"})); // no cold pool: kept as it was

    Names other{"keep"};
    // With no cold pools counted, the cold list passed in keeps whatever it holds, while the spare
    // and resource lists, passed in empty, are filled.
    doc.NumColdPools = 0;
    Names spare;
    Names resource;
    RebuildPoolNameLists(doc, spare, other, resource);
    EXPECT_EQ(other, (Names{"keep"}));
    EXPECT_EQ(spare, (Names{"S1", "S2"}));
}

} // namespace
} // namespace kelvor
