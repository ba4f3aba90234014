// The random source of every platform: PCG32 (O'Neill's permuted
// congruential generator: a 64-bit linear congruential state, its output
// permuted by "xorshift high, random rotation"), seeded the way its
// reference code seeds it, on one fixed stream. The same seed deals the
// same draws on Linux, Windows, the page and the headless program, so a
// recording's draws can be told to be the generator's for its seed.
// docs/replays.md gives the test vectors.
#pragma once

#include <cstdint>

namespace journal {

class Random {
 public:
  // The stream: the reference code's example one, so that its published
  // outputs for seed 42 are ours too.
  static constexpr uint64_t kStream = 54;

  constexpr Random() { Seed(0); }
  constexpr void Seed(uint64_t seed) {
    state_ = 0;
    increment_ = (kStream << 1) | 1;
    Next();
    state_ += seed;
    Next();
  }
  // The next 32 bits.
  constexpr uint32_t Next() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + increment_;
    const uint32_t shifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
    const uint32_t rotation = static_cast<uint32_t>(old >> 59);
    return (shifted >> rotation) | (shifted << ((32 - rotation) & 31));
  }
  // A draw as the game takes one: a non-negative int (0 to 2^31 - 1).
  constexpr int Draw() { return static_cast<int>(Next() >> 1); }

 private:
  uint64_t state_ = 0, increment_ = 0;
};

}  // namespace journal
