// Sounds on SDL's dummy audio driver: handles, the device coming up late,
// files that are not sounds, the mix's level, no device at all (sound.cpp).
#include <sys/stat.h>

#include <thread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "tests/fixtures/text_file.h"
#include "game/game.h"
#include "presentation/presentation.h"
#include "rules/rules.h"

#include "sdl_events.h"
#include "sdl_fixture.h"

namespace {

using sdltest::PushKey;
using sdltest::PushWindow;
using sdltest::ResidentKiB;

using Sound = sdltest::Platform;

TEST_F(Sound, HandlesPlayAndFail) {
  sdl::SettleAudio(true);
  const int effect = LoadSound("./dat/sounds/move01.ogg", 3);
  const int music = LoadSound("./dat/sounds/back01.ogg", 3);
  ASSERT_GT(effect, 0);
  ASSERT_GT(music, 0);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(PlaySound(effect, PlayMode::Once)) << "a fourth play reuses a buffer";
  EXPECT_TRUE(PlaySound(music, PlayMode::Loop));
  EXPECT_TRUE(StopSound(music));
  EXPECT_TRUE(FreeSound(effect));
  for (int handle : {0, -1, effect, 9999}) {
    EXPECT_FALSE(PlaySound(handle, PlayMode::Once)) << handle;
    EXPECT_FALSE(StopSound(handle)) << handle;
  }
  EXPECT_EQ(LoadSound("./dat/sounds/missing.ogg", 3), -1);
  const std::string corrupt = std::string(::testing::TempDir()) + "/corrupt.ogg";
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
  EXPECT_TRUE(PlaySound(music, PlayMode::Loop));
  sdl::SettleAudio(true);
  EXPECT_TRUE(PlaySound(music, PlayMode::Loop));
  EXPECT_FALSE(PlaySound(broken, PlayMode::Once)) << "undecodable: a dead handle";
  EXPECT_FALSE(FreeSound(broken));
  EXPECT_TRUE(FreeSound(music));
}

// Sounds loaded while the device comes up are decoded one a frame once it is
// up, so that no frame decodes them all; one played before its turn is
// decoded then. Undecodable ones show which have been: their plays fail.
TEST_F(Sound, LoadedEarlyAreDecodedOneAFrame) {
  const std::string corrupt = std::string(::testing::TempDir()) + "/early.ogg";
  std::ofstream(corrupt) << "OggS but not really";
  const int first = LoadSound(corrupt.c_str(), 1);
  const int second = LoadSound(corrupt.c_str(), 1);
  const int third = LoadSound(corrupt.c_str(), 1);
  ASSERT_GT(third, 0);
  // Frames until the device is up: the first frame after it decodes the first.
  for (int frame = 0; PlaySound(first, PlayMode::Once); ++frame) {
    ASSERT_LT(frame, 500) << "the device never came up";
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    sdl::SettleAudio(false);
  }
  EXPECT_TRUE(PlaySound(second, PlayMode::Once)) << "still waiting for its turn: taken as a play";
  EXPECT_FALSE(PlaySound(second, PlayMode::Once)) << "decoded when it was played";
  EXPECT_TRUE(PlaySound(third, PlayMode::Once)) << "still waiting";
  sdl::SettleAudio(false);
  EXPECT_FALSE(PlaySound(third, PlayMode::Once)) << "decoded at the next frame";
}

TEST_F(Sound, AFifoIsRefusedWithoutWaitingForAWriter) {
  const std::string fifo = std::string(::testing::TempDir()) + "/fifo.ogg";
  std::remove(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Once while the device is still coming up, once after.
  EXPECT_EQ(LoadSound(fifo.c_str(), 3), -1);
  sdl::SettleAudio(true);
  EXPECT_EQ(LoadSound(fifo.c_str(), 3), -1);
  std::remove(fifo.c_str());
}

// An Ogg file whose last page says it ends after one second, but whose audio
// pages (those of a shipped effect) go on, repeated, for minutes.
std::string LyingOgg(int repeats) {
  const std::string in = fixture::Slurp("dat/sounds/move01.ogg");
  auto crc = [](const std::string& page) {
    uint32_t c = 0;
    for (unsigned char b : page) {
      c ^= static_cast<uint32_t>(b) << 24;
      for (int i = 0; i < 8; ++i) c = (c & 0x80000000u) != 0 ? (c << 1) ^ 0x04C11DB7u : c << 1;
    }
    return c;
  };
  std::vector<std::string> headers, audio;
  for (size_t at = 0; at + 27 <= in.size();) {
    const size_t segments = static_cast<unsigned char>(in[at + 26]);
    size_t size = 27 + segments;
    for (size_t i = 0; i < segments; ++i) size += static_cast<unsigned char>(in[at + 27 + i]);
    std::string page = in.substr(at, size);
    int64_t granule = 0;
    std::memcpy(&granule, page.data() + 6, 8);
    (granule == 0 ? headers : audio).push_back(page);
    at += size;
  }
  std::string out;
  uint32_t sequence = 0;
  int64_t granule = 0;
  auto put = [&](std::string page, int64_t position, bool last) {
    page[5] = static_cast<char>(sequence == 0 ? 0x02 : last ? 0x04 : 0x00);  // begins, ends the stream
    std::memcpy(&page[6], &position, 8);
    std::memcpy(&page[18], &sequence, 4);
    ++sequence;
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
      put(audio[i], last ? 44100 : granule, last);
    }
  return out;
}

TEST_F(Sound, ASoundLongerThanItsHeaderSaysIsRefusedByWhatItDecodesTo) {
  sdl::SettleAudio(true);
  const std::string path = std::string(::testing::TempDir()) + "/liar.ogg";
  std::ofstream(path, std::ios::binary) << LyingOgg(2000);
  const long before = ResidentKiB();
  EXPECT_EQ(LoadSound(path.c_str(), 3), -1);
  EXPECT_LT(ResidentKiB() - before, 64 * 1024) << "decoding stopped at the cap";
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
  SDL_Delay(300);
  for (int handle : {chime, pop, click})
    for (int i = 0; i < 3; ++i) PlaySound(handle, PlayMode::Once);
  SDL_Delay(600);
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
    const int v = std::abs(static_cast<int>(pcm[i]));
    peak = std::max(peak, v);
    if (i < effectsFrom) musicPeak = std::max(musicPeak, v);
  }
  EXPECT_LT(peak, 32767) << "a sample at full scale";
  EXPECT_GT(peak, 2 * musicPeak) << "the effects stand above the music: " << peak << " against " << musicPeak;
}

TEST(NoAudio, TheGameRunsSilent) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  ASSERT_TRUE(OpenPlatform());
  SetWindowSize(720, 640);
  NewGame();
  EXPECT_GT(assetTable[kSlotHeart], 0) << "pictures still load";
  EXPECT_TRUE(PumpEvents());
  sdl::SettleAudio(true);
  for (int slot : {kSlotSwapSound, kSlotMusic, kSlotEraseSound, kSlotTagSound})
    EXPECT_FALSE(PlaySound(assetTable[slot], PlayMode::Once)) << slot;
  NewGame();
  for (int slot : {kSlotSwapSound, kSlotMusic, kSlotEraseSound, kSlotTagSound})
    EXPECT_EQ(assetTable[slot], -1) << "known silent: loads fail at once";
  ClosePlatform();
  ResetPlayfield();
}

}  // namespace
