#pragma once
// Shared by the block dialog tests.

#include <gtest/gtest.h>

#include "model/Block.h"

namespace kelvor {

// Every field of two block data records is the same.
inline void ExpectSameBlockData(const BlockDataRecord& actual, const BlockDataRecord& expected)
{
    EXPECT_EQ(actual.Flags, expected.Flags);
    EXPECT_EQ(actual.Integers, expected.Integers);
    EXPECT_EQ(actual.Reals, expected.Reals);
    EXPECT_EQ(actual.Texts, expected.Texts);
    EXPECT_EQ(actual.FailureParams, expected.FailureParams);
    EXPECT_EQ(actual.RepairParams, expected.RepairParams);
    EXPECT_EQ(actual.SparingType, expected.SparingType);
}

} // namespace kelvor
