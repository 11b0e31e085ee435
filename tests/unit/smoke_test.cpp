/** @file smoke_test.cpp  temporary */
#include <gtest/gtest.h>
TEST(Smoke, Runs) { EXPECT_EQ(1, 1); }
