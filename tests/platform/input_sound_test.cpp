// Keys, typed characters, the question, sounds and the clock on SDL's
// offscreen video and dummy audio drivers, fed with real SDL events.
#include <sys/stat.h>

#include <thread>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "game/game.h"
#include "presentation/presentation.h"
#include "rules/rules.h"

#include "sdl_fixture.h"
#include "tests/fixtures/text_file.h"

namespace {

// Only queues the event: nothing sees it until PumpEvents or AskYesNo reads the queue, so several
// calls in a row land in the same frame. SDL_PushEvent does not touch SDL's own keyboard state, so
// the code under test has to work from the events.
void PushKey(SDL_Scancode scancode, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = scancode;
  e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
  e.key.repeat = repeat ? 1 : 0;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}

void PushText(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // The event starts zeroed and the last byte is never written, so the text stays terminated;
  // anything longer is cut.
  std::strncpy(e.text.text, text, sizeof e.text.text - 1);
  SDL_PushEvent(&e);
}

void PushWindow(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  // The event names the platform's real window, so that window has to be open when this is called.
  e.window.windowID = SDL_GetWindowID(sdl::video().window);
  SDL_PushEvent(&e);
}

void PushClick(int x, int y) {
  // Press and release go in as a pair at the same point, so the receiver sees a whole click
  // whichever of the two it acts on.
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.windowID = SDL_GetWindowID(sdl::video().window);
    SDL_PushEvent(&e);
  }
}

using Input = sdltest::Platform;

// The keys the game reads by code.
TEST_F(Input, ScancodesMapToTheKeyboardCodeSet) {
  // The codes are written as numbers rather than as the kKey constants, so a mapping that shifts
  // together with its constants still fails here.
  const struct {
    SDL_Scancode scancode;
    int code;
  } cases[] = {{SDL_SCANCODE_LEFT, 203}, {SDL_SCANCODE_RIGHT, 205},    {SDL_SCANCODE_DOWN, 208},
               {SDL_SCANCODE_UP, 200},   {SDL_SCANCODE_BACKSPACE, 14}};
  for (const auto& tc : cases) EXPECT_EQ(sdl::KeyCodeFor(tc.scancode), tc.code) << SDL_GetScancodeName(tc.scancode);
}

TEST_F(Input, ATapBetweenTwoFramesIsSeenOnce) {
  // Both events are handled by one pump, at whose end the key is already up; only a latch kept for
  // the frame can still report the tap.
  PushKey(SDL_SCANCODE_BACKSPACE, true);
  PushKey(SDL_SCANCODE_BACKSPACE, false);
  ASSERT_TRUE(PumpEvents());
  char keys[256];
  ReadKeyboard(keys);
  EXPECT_EQ(keys[kKeyBackspace], 1);
  EXPECT_TRUE(IsKeyDown(kKeyBackspace)) << "still down after the flip of the same frame";
  // A pump with nothing queued begins the next frame and lets go of the latch.
  ASSERT_TRUE(PumpEvents());
  ReadKeyboard(keys);
  EXPECT_EQ(keys[kKeyBackspace], 0);

  PushKey(SDL_SCANCODE_LEFT, true);
  // The first pump would show the key down through the latch alone; the second proves that it is
  // really held.
  PumpEvents();
  PumpEvents();
  EXPECT_TRUE(IsKeyDown(kKeyLeft)) << "a held key stays down";
  PushKey(SDL_SCANCODE_LEFT, false);
  // One pump is enough here: the press was two frames ago, so no latch is left to hold the key.
  PumpEvents();
  EXPECT_FALSE(IsKeyDown(kKeyLeft));
}

TEST_F(Input, TypedCharactersInOrderWithPeekClearAndBound) {
  ClearTypedChars();
  PushKey(SDL_SCANCODE_LEFT, true);
  PushText("aQ");
  PushKey(SDL_SCANCODE_BACKSPACE, true);
  PushKey(SDL_SCANCODE_RETURN, true);
  PushKey(SDL_SCANCODE_A, true, true);  // an auto-repeat of a key with no code of its own
  PushText("a");
  PumpEvents();
  EXPECT_EQ(PeekTypedChar(), kCharLeft);
  EXPECT_EQ(PeekTypedChar(), kCharLeft) << "a peek leaves it";
  // Arrows, Backspace and Enter come from key events and letters from text events, yet all share
  // one buffer in the order they were queued. The repeated A key event adds nothing; the final 'a'
  // is from PushText.
  const int expected[] = {kCharLeft, 'a', 'Q', kCharBackspace, kCharEnter, 'a'};
  for (int c : expected) EXPECT_EQ(TakeTypedChar(), c);
  EXPECT_EQ(PeekTypedChar(), 0);

  // The first 1024 are x and the other 76 are y, so a buffer that threw out its oldest entries
  // would end in y. Both numbers go with kTypedCharCapacity: a capacity above 1024 would let y in
  // and fail the check below.
  for (int i = 0; i < 1100; ++i) PushText(i < 1024 ? "x" : "y");
  PumpEvents();
  int count = 0, last = 0;
  // Zero means the buffer is empty, which is what ends the loop.
  while (int c = TakeTypedChar()) {
    ++count;
    last = c;
  }
  EXPECT_EQ(count, kTypedCharCapacity);
  EXPECT_EQ(last, 'x') << "a full buffer drops what comes after";
  // Pumped first, so that the character is in the buffer and the clear has something to remove.
  PushText("z");
  PumpEvents();
  ClearTypedChars();
  EXPECT_EQ(PeekTypedChar(), 0);
}

// Upper case does nothing in play, by the rules; the player is told why.
TEST_F(Input, CapitalsReachTheGameAndBringUpTheCapsLockNote) {
  const struct {
    const char* typed;
    bool note;
  } cases[] = {{"a", false}, {"q", false}, {"x", false}, {"A", true}, {"Q", true}};
  for (const auto& tc : cases) {
    // Without this the note raised by "A" would still be up for "Q", which would then pass without
    // raising its own.
    sdl::HideNotice();
    ClearTypedChars();
    PushText(tc.typed);
    ASSERT_TRUE(PumpEvents());
    EXPECT_EQ(PeekTypedChar(), tc.typed[0]) << tc.typed << " reaches the game as typed";
    EXPECT_EQ(sdl::NoticeShown(), tc.note) << tc.typed;
  }
}

TEST_F(Input, InactiveWindowHoldsTheLoopAndSeesNoKeys) {
  // PumpEvents does not return while the window is inactive, so the regained focus must already be
  // queued behind the key and the text, or the call below would hang.
  PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  PushKey(SDL_SCANCODE_RIGHT, true);
  PushText("a");
  PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
  ClearTypedChars();
  EXPECT_TRUE(PumpEvents());
  EXPECT_FALSE(IsKeyDown(kKeyRight));
  EXPECT_EQ(PeekTypedChar(), 0);
}

TEST_F(Input, ClosingTheWindowEndsTheLoop) {
  EXPECT_TRUE(PumpEvents());
  PushWindow(SDL_WINDOWEVENT_CLOSE);
  EXPECT_FALSE(PumpEvents());
  // Nothing new is queued for this second call: once closed, the loop stays ended.
  EXPECT_FALSE(PumpEvents());
}

TEST_F(Input, TheQuestionAnswersByKeyboardAndMouse) {
  // The lambdas capture nothing, so they convert to plain function pointers. The two click points
  // depend on where the question draws its buttons, No to the right of Yes, and have to move with
  // that layout.
  const struct {
    const char* name;
    void (*feed)();
    bool answer;
  } cases[] = {
      {"Enter takes the default, Yes", [] { PushKey(SDL_SCANCODE_RETURN, true); }, true},
      {"Right then Enter is No", [] { PushKey(SDL_SCANCODE_RIGHT, true); PushKey(SDL_SCANCODE_RETURN, true); }, false},
      {"N is No", [] { PushKey(SDL_SCANCODE_N, true); }, false},
      {"Escape is No", [] { PushKey(SDL_SCANCODE_ESCAPE, true); }, false},
      {"Backspace quits: No", [] { PushKey(SDL_SCANCODE_BACKSPACE, true); }, false},
      {"a click on No", [] { PushClick(430, 372); }, false},
      {"a click on Yes", [] { PushClick(288, 372); }, true},
  };
  for (const auto& tc : cases) {
    // Fed once the question has been up for longer than it stays deaf.
    std::thread feeder([&tc] {
      // AskYesNo blocks the test's thread until it has an answer, so the input comes from a second
      // thread; SDL_PushEvent may be called from any thread.
      SDL_Delay(350);
      tc.feed();
    });
    EXPECT_EQ(AskYesNo("もう一度プレイされますか？", "確認"), tc.answer) << tc.name;
    // Joined in every round, because destroying a thread that is still joinable ends the program.
    feeder.join();
    EXPECT_TRUE(PumpEvents());
    EXPECT_FALSE(IsKeyDown(kKeyBackspace)) << tc.name << ": the answer does not reach the game";
  }
  // Queued before the question opens and with no delay, so closing has to count even while keys
  // are still ignored.
  PushWindow(SDL_WINDOWEVENT_CLOSE);
  EXPECT_EQ(AskYesNo("?", "確認"), false) << "closing the window counts as No";
  EXPECT_FALSE(PumpEvents());
}

// Escape pauses in play: pressed as the stack tops out, or held from before,
// it must not answer the question that has just opened.
TEST_F(Input, KeysFromThePlayDoNotAnswerTheQuestion) {
  // Escape and the N at 100 ms fall in the deaf time, and the N at 400 ms is only a repeat. Each
  // would answer No if it were heeded, so a Yes proves that the Y at 450 ms was the first key to
  // count.
  PushKey(SDL_SCANCODE_ESCAPE, true);
  std::thread feeder([] {
    SDL_Delay(100);
    PushKey(SDL_SCANCODE_N, true);  // within the first moment
    SDL_Delay(300);
    PushKey(SDL_SCANCODE_N, true, true);  // a key held down, repeating
    SDL_Delay(50);
    PushKey(SDL_SCANCODE_Y, true);
  });
  EXPECT_TRUE(AskYesNo("?", "確認"));
  feeder.join();
}

using Sound = sdltest::Platform;

TEST_F(Sound, HandlesPlayAndFail) {
  // With the device settled, a file that cannot be decoded fails in LoadSound itself; before that
  // it may still get a handle, as the next test shows.
  sdl::SettleAudio(true);
  const int effect = LoadSound("./dat/sounds/move01.ogg", 3);
  const int music = LoadSound("./dat/sounds/back01.ogg", 3);
  ASSERT_GT(effect, 0);
  ASSERT_GT(music, 0);
  // Each sound was loaded with 3 buffers, so the fourth and fifth plays find them all used and
  // must still succeed.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(PlaySound(effect, PlayMode::Once)) << "a fourth play reuses a buffer";
  EXPECT_TRUE(PlaySound(music, PlayMode::Loop));
  EXPECT_TRUE(StopSound(music));
  EXPECT_TRUE(FreeSound(effect));
  // No handle, a negative one, one just freed and one out of range: each is refused with false.
  for (int handle : {0, -1, effect, 9999}) {
    EXPECT_FALSE(PlaySound(handle, PlayMode::Once)) << handle;
    EXPECT_FALSE(StopSound(handle)) << handle;
  }
  EXPECT_EQ(LoadSound("./dat/sounds/missing.ogg", 3), -1);
  const std::string corrupt = std::string(::testing::TempDir()) + "/corrupt.ogg";
  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // load. They start with Ogg's "OggS" mark, so the failure has to come from decoding, not from a
  // glance at the first bytes.
  std::ofstream(corrupt) << "OggS but not really";
  EXPECT_EQ(LoadSound(corrupt.c_str(), 3), -1);
}

TEST_F(Sound, LoadsBeforeTheDeviceIsUpWaitForIt) {
  // Straight after start-up the device is still being opened.
  const int music = LoadSound("./dat/sounds/back01.ogg", 3);
  const std::string corrupt = std::string(::testing::TempDir()) + "/late.ogg";
  std::ofstream(corrupt) << "OggS but not really";
  const int broken = LoadSound(corrupt.c_str(), 3);
  ASSERT_GT(music, 0);
  ASSERT_GT(broken, 0) << "it looks like Ogg: a handle until the device is up";
  EXPECT_EQ(LoadSound("./dat/sounds/missing.ogg", 3), -1) << "a missing file fails at once";
  // Accepted although the device may not be up yet: a play on a waiting handle reports success.
  EXPECT_TRUE(PlaySound(music, PlayMode::Loop));
  sdl::SettleAudio(true);
  EXPECT_TRUE(PlaySound(music, PlayMode::Loop));
  EXPECT_FALSE(PlaySound(broken, PlayMode::Once)) << "undecodable: a dead handle";
  // Settling has already turned the handle dead, so there is nothing left to free and the call
  // says so.
  EXPECT_FALSE(FreeSound(broken));
  EXPECT_TRUE(FreeSound(music));
}

TEST_F(Sound, AFifoIsRefusedWithoutWaitingForAWriter) {
  const std::string fifo = std::string(::testing::TempDir()) + "/fifo.ogg";
  // A fifo left behind by an earlier run would make mkfifo fail.
  std::remove(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Once while the device is still coming up, once after.
  EXPECT_EQ(LoadSound(fifo.c_str(), 3), -1);
  sdl::SettleAudio(true);
  EXPECT_EQ(LoadSound(fifo.c_str(), 3), -1);
  std::remove(fifo.c_str());
}

// Declared ahead of its definition further down because the tests in between already use it.
long ResidentKiB();

// An Ogg file whose last page says it ends after one second, but whose audio
// pages (those of a shipped effect) go on, repeated, for minutes.
std::string LyingOgg(int repeats) {
  const std::string in = fixture::Slurp("dat/sounds/move01.ogg");
  // Ogg's page checksum: the CRC-32 polynomial taken high bit first, starting from 0 and with no
  // final inversion, so the common zlib CRC would give a different value.
  auto crc = [](const std::string& page) {
    uint32_t c = 0;
    for (unsigned char b : page) {
      c ^= static_cast<uint32_t>(b) << 24;
      for (int i = 0; i < 8; ++i) c = (c & 0x80000000u) != 0 ? (c << 1) ^ 0x04C11DB7u : c << 1;
    }
    return c;
  };
  std::vector<std::string> headers, audio;
  // Walks the file page by page. A page is a 27-byte header whose last byte counts the segments,
  // one length byte per segment, then the data: two segments of 255 and 10 bytes make 27 + 2 + 265
  // = 294.
  for (size_t at = 0; at + 27 <= in.size();) {
    const size_t segments = static_cast<unsigned char>(in[at + 26]);
    size_t size = 27 + segments;
    for (size_t i = 0; i < segments; ++i) size += static_cast<unsigned char>(in[at + 27 + i]);
    std::string page = in.substr(at, size);
    int64_t granule = 0;
    // The position sits at byte 6, stored low byte first, so this copy and those in put rely on a
    // little-endian host. Header pages carry position 0, which is how they are told from audio.
    std::memcpy(&granule, page.data() + 6, 8);
    (granule == 0 ? headers : audio).push_back(page);
    at += size;
  }
  std::string out;
  uint32_t sequence = 0;
  int64_t granule = 0;
  // Takes the page by value, so the stored pages can be reused in each repeat. Flags, position and
  // sequence number are rewritten; the stream's serial number stays, which keeps all pages in one
  // stream.
  auto put = [&](std::string page, int64_t position, bool last) {
    page[5] = static_cast<char>(sequence == 0 ? 0x02 : last ? 0x04 : 0x00);  // begins, ends the stream
    std::memcpy(&page[6], &position, 8);
    std::memcpy(&page[18], &sequence, 4);
    ++sequence;
    // The checksum covers the whole page with its own field zero, so it is cleared first and
    // filled in after every other change.
    std::memset(&page[22], 0, 4);
    const uint32_t sum = crc(page);
    std::memcpy(&page[22], &sum, 4);
    out += page;
  };
  for (const std::string& h : headers) put(h, 0, false);
  for (int r = 0; r < repeats; ++r)
    for (size_t i = 0; i < audio.size(); ++i) {
      const bool last = r == repeats - 1 && i + 1 == audio.size();
      granule += 1;  // growing, as a stream's must, but claiming next to nothing
      // With 5 audio pages and 2 repeats the positions run 1 to 9, and the tenth page claims
      // 44100, one second at 44.1 kHz.
      put(audio[i], last ? 44100 : granule, last);
    }
  return out;
}

TEST_F(Sound, ASoundLongerThanItsHeaderSaysIsRefusedByWhatItDecodesTo) {
  sdl::SettleAudio(true);
  const std::string path = std::string(::testing::TempDir()) + "/liar.ogg";
  std::ofstream(path, std::ios::binary) << LyingOgg(2000);
  // Read after the file is written, so the memory used to build it does not count as growth.
  const long before = ResidentKiB();
  EXPECT_EQ(LoadSound(path.c_str(), 3), -1);
  EXPECT_LT(ResidentKiB() - before, 64 * 1024) << "decoding stopped at the cap";
  // The last page makes the same claim as in the refused file, so only the decoded length can
  // decide between them.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << LyingOgg(2);
  const int fine = LoadSound(path.c_str(), 3);
  EXPECT_GT(fine, 0) << "the same stream, short: played";
  EXPECT_TRUE(PlaySound(fine, PlayMode::Once));
  std::remove(path.c_str());
}

// P pauses and resumes: the loop holds inside PumpEvents, the sound with it.
TEST_F(Sound, PauseHoldsTheSoundUntilResumedOrClosed) {
  sdl::SettleAudio(true);
  const int music = LoadSound("./dat/sounds/back01.ogg", 3);
  ASSERT_TRUE(PlaySound(music, PlayMode::Loop));
  // All events are queued up front: PumpEvents does not return while paused, so the resume, and
  // later the close, must already be waiting.
  PushKey(SDL_SCANCODE_P, true);
  PushKey(SDL_SCANCODE_P, false);
  PushKey(SDL_SCANCODE_RIGHT, true);  // not seen: the game is paused
  PushKey(SDL_SCANCODE_ESCAPE, true);  // resumes
  EXPECT_TRUE(PumpEvents());
  EXPECT_FALSE(sdl::AudioPaused());
  EXPECT_FALSE(IsKeyDown(kKeyRight));
  PushKey(SDL_SCANCODE_ESCAPE, true);
  PushWindow(SDL_WINDOWEVENT_CLOSE);
  EXPECT_FALSE(PumpEvents()) << "closing the window ends a paused game";
  EXPECT_TRUE(sdl::AudioPaused());
}

// The loudest moment the rules can make: the music with three chimes, three
// pops and three clicks started together, mixed through SDL's disk audio
// driver. No sample may reach full scale, and one chime must stand above the
// music.
TEST(Mix, TheWorstCaseStaysBelowFullScale) {
  const std::string out = std::string(::testing::TempDir()) + "/mix.raw";
  std::remove(out.c_str());
  // SDL picks its drivers when it starts, so the environment is set before OpenPlatform; this test
  // uses no fixture and opens and closes the platform itself.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  ASSERT_TRUE(OpenPlatform());
  sdl::SettleAudio(true);
  const int music = LoadSound("./dat/sounds/back01.ogg", 3);
  const int chime = LoadSound("./dat/sounds/eraze04.ogg", 3);
  const int pop = LoadSound("./dat/sounds/erase01.ogg", 3);
  const int click = LoadSound("./dat/sounds/move01.ogg", 3);
  ASSERT_TRUE(PlaySound(music, PlayMode::Loop));
  // The music plays alone for 300 ms, which is the stretch effectsFrom measures below.
  SDL_Delay(300);
  for (int handle : {chime, pop, click})
    for (int i = 0; i < 3; ++i) PlaySound(handle, PlayMode::Once);
  SDL_Delay(600);
  // Closed before the file is read, so that the driver has finished writing it.
  ClosePlatform();
  unsetenv("SDL_DISKAUDIOFILE");
  std::ifstream raw(out, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 44100u * 4 / 2) << "half a second of stereo 16-bit at least";
  const size_t samples = bytes.size() / 2;
  const int16_t* pcm = reinterpret_cast<const int16_t*>(bytes.data());
  // Before the effects: the music alone; then everything together.
  const size_t effectsFrom = 44100 * 2 * 3 / 10;
  int musicPeak = 0, peak = 0;
  for (size_t i = 0; i < samples; ++i) {
    // Widened to int first, since the magnitude of -32768 does not fit in 16 bits.
    const int v = std::abs(static_cast<int>(pcm[i]));
    peak = std::max(peak, v);
    if (i < effectsFrom) musicPeak = std::max(musicPeak, v);
  }
  EXPECT_LT(peak, 32767) << "a sample at full scale";
  EXPECT_GT(peak, 2 * musicPeak) << "the effects stand above the music: " << peak << " against " << musicPeak;
}

TEST(NoAudio, TheGameRunsSilent) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // SDL finds no driver of this name, so audio cannot open, while the platform as a whole still
  // must.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  ASSERT_TRUE(OpenPlatform());
  SetWindowSize(720, 640);
  NewGame();
  EXPECT_GT(assetTable[kSlotHeart], 0) << "pictures still load";
  EXPECT_TRUE(PumpEvents());
  sdl::SettleAudio(true);
  for (int slot : {kSlotSwapSound, kSlotMusic, kSlotEraseSound, kSlotTagSound})
    EXPECT_FALSE(PlaySound(assetTable[slot], PlayMode::Once)) << slot;
  // The first NewGame ran before the audio was settled; this one loads after the failure is known,
  // so its sound slots must hold -1.
  NewGame();
  for (int slot : {kSlotSwapSound, kSlotMusic, kSlotEraseSound, kSlotTagSound})
    EXPECT_EQ(assetTable[slot], -1) << "known silent: loads fail at once";
  ClosePlatform();
  ResetPlayfield();
}

// Linux only: reads the VmRSS line, where stol skips the blanks and stops at the unit. Gives -1 if
// the line is not found.
long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

using Assets = sdltest::Platform;

TEST_F(Assets, EveryFileLoadsAndAThousandNewGamesDoNotGrowMemory) {
  sdl::SettleAudio(true);
  NewGame();
  for (int slot : {1, 2, 3, 4, 9, 10, 101, 102, 103, 104, 111, 112, 113, 114})
    EXPECT_GT(assetTable[slot], 0) << AssetPath(slot);
  // Warm-up rounds, so that caches and the allocator reach their steady size before the first
  // reading.
  for (int i = 0; i < 50; ++i) NewGame();
  const long before = ResidentKiB();
  for (int i = 0; i < 950; ++i) NewGame();
  const long after = ResidentKiB();
  ResetPlayfield();
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer keeps freed memory in quarantine; its leak check covers
  // this build instead.
  (void)before;
  (void)after;
#else
  // 1024 KiB over 950 games allows about 1.1 KiB each, so even a small leak per game shows.
  EXPECT_LT(after - before, 1024) << before << " KiB then " << after << " KiB";
#endif
}

TEST_F(Input, ClockIsWallTimeInMilliseconds) {
  const long long start = ClockMs();
  SDL_Delay(120);
  const long long elapsed = ClockMs() - start;
  // SDL_Delay waits at least the time asked for. The wide upper bound allows for a busy machine
  // yet still catches a wrong unit: microseconds would give 120000, seconds 0.
  EXPECT_GE(elapsed, 120);
  EXPECT_LT(elapsed, 2000);
}

}  // namespace
