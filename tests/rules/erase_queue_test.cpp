/*
 * Checks that the erase queue is first in, first out: AppendQueue adds at the back, PopFront takes
 * from the front, and PeekQueue reads without removing, 0 for the front and -1 for the back. The
 * queue is global, so each test begins with FreshProgram.
 */
#include <gtest/gtest.h>

#include "rules/rules.h"
#include "tests/fixtures/board_fixture.h"
#include "platform/scripted/scripted_platform.h"
#include "tests/fixtures/program.h"

namespace {

TEST(EraseQueue, EmptyPeeksGiveMinusOne) {
  fixture::FreshProgram();
  EXPECT_EQ(PeekQueue(0), -1);
  EXPECT_EQ(PeekQueue(-1), -1);
  EXPECT_EQ(PopFront(), -1);
}

TEST(EraseQueue, OneEntry) {
  fixture::FreshProgram();
  AppendQueue(4);
  EXPECT_EQ(PeekQueue(0), 4);
  EXPECT_EQ(PeekQueue(-1), 4);
  EXPECT_EQ(PopFront(), 4);
  EXPECT_TRUE(QueueEmpty());
}

TEST(EraseQueue, TwoGroupsInOrder) {
  fixture::FreshProgram();
  for (int tag : {1, 1, 1, 2, 2, 2}) AppendQueue(tag);
  EXPECT_EQ(fixture::Queue(), (std::vector<int>{1, 1, 1, 2, 2, 2}));
  EXPECT_EQ(PeekQueue(-1), 2);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(PopFront(), 1);
  EXPECT_EQ(PeekQueue(0), 2);
  EXPECT_EQ(fixture::Queue(), (std::vector<int>{2, 2, 2}));
}

TEST(EraseQueue, AppendPastCapacityIsIgnored) {
  fixture::FreshProgram();
  // Values count up from 1, so the back equals the capacity only if the five extra appends were
  // dropped.
  for (int i = 0; i < kEraseQueueCapacity + 5; ++i) AppendQueue(i + 1);
  EXPECT_EQ(eraseQueue.count, kEraseQueueCapacity);
  EXPECT_EQ(PeekQueue(-1), kEraseQueueCapacity);
}

}  // namespace
