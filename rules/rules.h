// The playfield rules: the game's state records and every rule that changes
// them. Pure game logic; its only platform calls are the sound plays of the
// step and the swap, the random draws of generation and the clock of the rise.
//
// Glossary
//   group        the panels that one step's match detection found in lines of
//                three or more; all get one tag, even separate lines.
//   tag          a group's number (groupTag), 1 on an idle board, else one more
//                than the last tag waiting in the erase queue: a chain.
//   erase        one tagged panel per step, in queue order, becomes a marker:
//                its kind turns into tag x 100, drawn as nothing. Erase sound.
//   clear        a marker becomes empty for 100 points, once the queue's front
//                differs from clearCounter; panels above then fall.
//   step         one ResolveStep pass over rows 2..19, run by the step timer
//                every 200 - speedLevel ms or so.
//   rise tick    one pixel of rise (riseOffset + 1) by the rise timer; 40 make
//                a row, which RaiseStack shifts in from the staging row.
//   mark, clock  the two readings of each timer: the mark is when it last
//                fired, the clock the latest reading compared with it.
//   top-out      a panel or marker in row 17: topOut is -1 and the game asks
//                whether to play again; 0 otherwise.
//   gameState    kStateNewGame (0): the next frame sets up a game;
//                kStatePlaying (100): the timers run.
#pragma once

#include "platform/picture.h"  // kScreenWidth, kScreenHeight, kPanelSize

// ---------------------------------------------------------------------------
// playfield.cpp: the state records
// ---------------------------------------------------------------------------

// One board position. Six signed integers, in this order.
struct Cell {
  int action;    // resolution step scratch: 1 fall, 2 clear, 3 tag, 4 erase; 0 outside a visit
  int spare;     // read by no rule; travels with the cell when it moves as a whole
  int kind;      // 0 empty, 1..4 heart/star/triangle/circle, tag x 100 for an erased marker
  int matched;   // 1 when this step's match detection put the cell in a line
  int groupTag;  // tag (1..) of the group waiting to be erased, 0 for none
  int justFell;  // 1 in the cell a panel has just fallen into; belongs to the position
};

constexpr int kColumns = 6;
constexpr int kRows = 21;          // 0 staging, 1 incoming, 2..19 playable, 20 always empty
constexpr int kStagingRow = 0;
constexpr int kIncomingRow = 1;
constexpr int kFirstPlayRow = 2;
constexpr int kLastPlayRow = 19;
constexpr int kTopOutRow = 17;
constexpr int kFilledRows = 5;     // a new game fills rows 1..5

// Column-major: all 21 rows of column 0, then column 1, ... board[c][r].
extern Cell board[kColumns][kRows];

inline Cell& CellAt(int c, int r) { return board[c][r]; }

// Kind tests; each rule uses its own range on purpose.
inline bool IsPanel(int kind) { return kind >= 1 && kind <= 99; }           // falls, matches
inline bool IsSwappable(int kind) { return kind < 9; }                      // empty included
inline bool IsMarker(int kind) { return kind != 0 && kind % 10 == 0; }      // erased, not cleared

// The asset table: picture and sound handles, and four game values in its
// last slots. Slots not listed hold 0.
constexpr int kAssetSlots = 125;
enum : int {
  kSlotHeart = 1,  // panels of kinds 1..4 live in slots 1..4
  kSlotCursor = 9,
  kSlotWell = 10,
  kSlotMarkerOne = 100,  // 0: the marker of tag 1 draws nothing
  kSlotWindow = 101,
  kSlotScorePanel = 102,
  kSlotBorder = 103,
  kSlotCounterBox = 104,
  kSlotSwapSound = 111,
  kSlotMusic = 112,
  kSlotEraseSound = 113,
  kSlotTagSound = 114,
  kSlotScore = 121,
  kSlotGameState = 122,
  kSlotRiseOffset = 123,
  kSlotTopOut = 124,
};
extern int assetTable[kAssetSlots];

// The four game values kept in the asset table.
inline int& score = assetTable[kSlotScore];            // points, 100 per cleared panel
inline int& gameState = assetTable[kSlotGameState];    // kStateNewGame or kStatePlaying
inline int& riseOffset = assetTable[kSlotRiseOffset];  // pixels 0..39 risen toward the next row
inline int& topOut = assetTable[kSlotTopOut];          // -1 while a panel is in row 17, else 0

enum : int { kStateNewGame = 0, kStatePlaying = 100 };

constexpr int kMaxSpeedLevel = 99;

// The game values besides the board, the erase queue and the asset table's
// four, in two records by how long they live, so that StateDigest can check
// at compile time that it hashes every one (playfield.cpp). The rules use
// them by name.
struct NewGameValues {  // reset by every new game (ResetGameValues)
  int speedLevel;    // 1..99: shortens the step interval, speeds up the rise
  int cursorColumn;  // 0..4: left column of the two-cell cursor
  int cursorRow;     // 1..16: the cursor covers board row cursorRow + 1
  int panelSize;     // panel edge in pixels, 40
};
struct CarriedValues {  // carried over from game to game: set at program start only
  int currentTag;     // tag given to the group formed in the current step
  int clearCounter;   // 1 when a run of groups starts, +1 per cleared panel
  long long stepMark, stepClock;  // step timer readings, ms on the game clock
  long long riseClock, riseMark;  // rise timer readings, ms on the game clock
};
extern NewGameValues newGameValues;
extern CarriedValues carriedValues;

inline int& speedLevel = newGameValues.speedLevel;
inline int& cursorColumn = newGameValues.cursorColumn;
inline int& cursorRow = newGameValues.cursorRow;
inline int& panelSize = newGameValues.panelSize;
inline int& currentTag = carriedValues.currentTag;
inline int& clearCounter = carriedValues.clearCounter;
inline long long& stepMark = carriedValues.stepMark;
inline long long& stepClock = carriedValues.stepClock;
inline long long& riseClock = carriedValues.riseClock;
inline long long& riseMark = carriedValues.riseMark;

// Highest cursor row: the top of the screen in panels (16).
inline int TopCursorRow() { return kScreenHeight / panelSize; }

// Program start: every record to its start value. RunGame calls it first.
void ResetPlayfield();
// A new game's values: cursor, panel size, rise offset, top-out flag, speed
// level and score. The one place that sets them.
void ResetGameValues();

// A digest of every rule's state (board, queue, game values, clocks), not of
// the platform's handles: equal states give equal digests on any platform.
unsigned long long StateDigest();

// ---------------------------------------------------------------------------
// generation.cpp
// ---------------------------------------------------------------------------

// A new game's board: rows 1..19 cleared (justFell kept), rows 1..5 filled
// left to right, bottom up, never three equal kinds in a row of drawing order.
void FillBoard();

// New kinds for row 0, columns 5 down to 0, with a run of its own.
void FillStagingRow();

// ---------------------------------------------------------------------------
// matching.cpp
// ---------------------------------------------------------------------------

// Marks (matched = 1) every panel in a horizontal or vertical line of three or
// more equal kinds in rows 2..19, leaving out fallen and tagged panels.
void FindMatches();

// ---------------------------------------------------------------------------
// erase_queue.cpp
// ---------------------------------------------------------------------------

constexpr int kEraseQueueCapacity = 160;
struct EraseQueue {
  int entry[kEraseQueueCapacity];  // group tags, one per tagged cell; [0] is the front
  int count;                       // live entries, 0..160
};
extern EraseQueue eraseQueue;

// index 0: the front entry; index -1: the back entry. -1 when empty.
int PeekQueue(int index);
// Appends a tag at the back. A full queue ignores the append.
void AppendQueue(int tag);
// Removes and returns the front entry; -1 when empty.
int PopFront();
void ClearQueue();
inline bool QueueEmpty() { return eraseQueue.count == 0; }

// ---------------------------------------------------------------------------
// resolution.cpp
// ---------------------------------------------------------------------------

// One pass over the playable rows: fall, tag, clear, erase. Returns 1.
int ResolveStep();
// Exchanges cell(c, r - 1) and cell(c, r) as whole records. Returns 1.
int DropCell(int c, int r);

// ---------------------------------------------------------------------------
// rise.cpp
// ---------------------------------------------------------------------------

// Once per frame: lifts the stack one pixel when the rise interval has passed
// and the erase queue is empty.
void RiseTimer();
// New staging row, every row moved up one. Returns 0.
int RaiseStack();
// -1 when any column holds a panel or marker in row 17, else 0.
int IsToppedOut();

// ---------------------------------------------------------------------------
// cursor.cpp
// ---------------------------------------------------------------------------

void MoveCursorLeft();
void MoveCursorRight();
void MoveCursorDown();
void MoveCursorUp();
// Exchanges the kinds under the cursor unless either is tagged or a marker.
void SwapAtCursor();
// Sets riseOffset to one pixel short of the next row.
void RaiseNow();
