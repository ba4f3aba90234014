// The game's state records, grouped by how long their values live. Each group
// is set in one place: ResetPlayfield at program start, ResetGameValues at
// every new game.
#include <cstring>

#include "rules.h"

// ---------------------------------------------------------------------------
// Reset by every new game (ResetGameValues; the board's rows 1..19 by
// FillBoard, the asset slots by LoadAssets).
// ---------------------------------------------------------------------------

NewGameValues newGameValues;
// score, gameState, riseOffset and topOut live in the asset table's last slots.
int assetTable[kAssetSlots];

// ---------------------------------------------------------------------------
// Carried over from game to game: set at program start only. A new game
// keeps the clear counter, the current tag, the four clock readings, the
// staging row 0 and every cell's justFell.
// ---------------------------------------------------------------------------

Cell board[kColumns][kRows];
CarriedValues carriedValues;

void ResetGameValues() {
  cursorColumn = 2;
  cursorRow = 5;
  panelSize = kPanelSize;
  riseOffset = 0;
  topOut = 0;
  speedLevel = 1;
  score = 0;
}

void ResetPlayfield() {
  std::memset(board, 0, sizeof board);
  // Slot 0 must stay 0 for good: an empty cell (kind 0) draws the picture
  // in slot 0, which must be none. Slot 100 likewise for the marker of tag 1.
  std::memset(assetTable, 0, sizeof assetTable);
  ClearQueue();
  ResetGameValues();
  gameState = kStateNewGame;
  currentTag = 0;
  clearCounter = 1;
  stepMark = stepClock = 0;
  riseClock = riseMark = 0;
}

namespace {

// FNV-1a, 64 bits.
constexpr unsigned long long kPrime = 0x100000001b3ULL;

// A zero byte leaves the xor as it was, so a run of n of them is one
// multiplication by the prime's nth power: the same digest, and the board
// is mostly zeros, read here eight bytes at a time.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "Mix reads the state as little-endian words");
constexpr unsigned long kLongestRun = 4096;
struct PrimePowers {
  unsigned long long of[kLongestRun + 1] = {};
  constexpr PrimePowers() {
    of[0] = 1;
    for (unsigned long n = 1; n <= kLongestRun; ++n) of[n] = of[n - 1] * kPrime;
  }
};
constexpr PrimePowers kPowers;

void Skip(unsigned long long& hash, unsigned long run) {
  for (; run > kLongestRun; run -= kLongestRun) hash *= kPowers.of[kLongestRun];
  hash *= kPowers.of[run];
}

void Mix(unsigned long long& hash, const void* data, unsigned long size) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  unsigned long run = 0;  // zero bytes not yet folded in
  unsigned long i = 0;
  for (; i + 8 <= size; i += 8) {
    unsigned long long word;
    std::memcpy(&word, p + i, sizeof word);
    if (word == 0) {
      run += 8;
      continue;
    }
    // Byte k of the word is bits 8k to 8k + 7 (a little-endian load).
    unsigned next = 0;  // the word's first byte not yet hashed
    while (word != 0) {
      const unsigned k = static_cast<unsigned>(__builtin_ctzll(word)) >> 3;
      run += k - next;
      if (run != 0) Skip(hash, run), run = 0;
      hash = (hash ^ ((word >> (8 * k)) & 0xff)) * kPrime;
      word &= ~(0xffULL << (8 * k));
      next = k + 1;
    }
    run += 8 - next;
  }
  for (; i < size; ++i) {
    if (p[i] == 0) {
      ++run;
      continue;
    }
    if (run != 0) Skip(hash, run), run = 0;
    hash = (hash ^ p[i]) * kPrime;
  }
  Skip(hash, run);
}

}  // namespace

// A value added to either record must be added to the digest below too.
static_assert(sizeof(NewGameValues) == 4 * sizeof(int), "StateDigest lists every new-game value");
static_assert(sizeof(CarriedValues) == 2 * sizeof(int) + 4 * sizeof(long long), "StateDigest lists every carried value");

unsigned long long StateDigest() {
  unsigned long long hash = 0xcbf29ce484222325ULL;
  Mix(hash, board, sizeof board);
  Mix(hash, &eraseQueue.count, sizeof eraseQueue.count);
  Mix(hash, eraseQueue.entry, sizeof(int) * eraseQueue.count);
  // The clocks by their low 32 bits: digests stay those of the recordings
  // made when the clock was an int.
  const int values[] = {score,       gameState,    riseOffset,
                        topOut,      speedLevel,   cursorColumn,
                        cursorRow,   panelSize,    currentTag,
                        clearCounter, static_cast<int>(stepMark), static_cast<int>(stepClock),
                        static_cast<int>(riseClock), static_cast<int>(riseMark)};
  Mix(hash, values, sizeof values);
  return hash;
}
