// The random source every platform deals from: PCG32's reference outputs,
// and the draws and kinds of a day's seed, the same on every target this
// test is built for (native, under wine, under node).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/journal/random.h"

namespace {

TEST(Random, DealsThePublishedAndThePinnedSequences) {
  journal::Random reference;
  reference.Seed(42);  // the reference code's demo: seed 42 on stream 54
  std::vector<uint32_t> outputs;
  for (int i = 0; i < 6; ++i) outputs.push_back(reference.Next());
  EXPECT_EQ(outputs, (std::vector<uint32_t>{0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e}));

  // 2026-01-01 00:00:00 UTC, a day's seed: the draws, then the kinds the
  // rules make of them (draw % 4 + 1).
  journal::Random day;
  day.Seed(1767225600u);
  std::vector<int> draws;
  for (int i = 0; i < 6; ++i) draws.push_back(day.Draw());
  EXPECT_EQ(draws, (std::vector<int>{329349549, 924141219, 192227664, 1692279491, 2144511135, 1933614337}));
  day.Seed(1767225600u);
  std::string kinds;
  for (int i = 0; i < 24; ++i) kinds += static_cast<char>('0' + day.Draw() % 4 + 1);
  EXPECT_EQ(kinds, "241442321314221431421122");

  // Another second, another deal; the same second, the same one.
  journal::Random next, again;
  next.Seed(1767225601u);
  again.Seed(1767225600u);
  EXPECT_NE(next.Next(), again.Next());
}

}  // namespace
