/*
 * Checks that the figures GetMemoryStatus reports agree with each other: available never exceeds
 * total, virtual covers physical, and the load is a percentage.
 */
#include "QelTest.h"
#include "platform/MemoryStatus.h"

#include <gtest/gtest.h>

TEST(MemoryStatus, FiguresAreConsistent)
{
    const MemoryStatusInfo m = GetMemoryStatus();
    EXPECT_GT(m.totalPhys, 16ull * 1024 * 1024);
    EXPECT_LE(m.availPhys, m.totalPhys);
    EXPECT_GE(m.totalVirtual, m.totalPhys);
    EXPECT_LE(m.availVirtual, m.totalVirtual);
    EXPECT_GE(m.availVirtual, m.availPhys);
    EXPECT_GE(m.memoryLoad, 0);
    EXPECT_LE(m.memoryLoad, 100);
}
