// The looks a file gets before it is decoded: a JPEG's scans counted past
// stuffed bytes and restarts, an Ogg file's chained streams counted past
// garbage between pages.
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/ogg_pages.h"
#include "platform/sdl/picture_decoder.h"

namespace {

std::string Segment(unsigned char marker, const std::string& body) {
  const size_t n = body.size() + 2;
  return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(n >> 8), static_cast<char>(n & 0xFF)} + body;
}

// A JPEG's segments with `scans` scans, each followed by entropy-coded data
// holding a stuffed zero, a restart marker and fill bytes before the next.
std::string Jpeg(int scans) {
  std::string j = "\xFF\xD8";
  j += Segment(0xC2, std::string("\x08\x00\x10\x00\x20\x01\x01\x11\x00", 9));  // 32 x 16, progressive
  for (int i = 0; i < scans; ++i)
    j += Segment(0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6)) + std::string("\x12\xFF\x00\x34\xFF\xD3\x56\xFF", 8);
  return j + "\xFF\xD9";
}

std::string Check(const std::string& bytes, std::string (*check)(SDL_RWops*)) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  const std::string why = check(rw);
  const Sint64 at = SDL_RWtell(rw);
  SDL_RWclose(rw);
  return at == 0 ? why : "not rewound";
}

TEST(DecoderBounds, JpegScansAreCountedToTheLimit) {
  const struct {
    int scans;
    bool refused;
  } cases[] = {{1, false}, {sdl::kMaxJpegScans, false}, {sdl::kMaxJpegScans + 1, true}, {20000, true}};
  for (const auto& tc : cases) {
    const std::string why = Check(Jpeg(tc.scans), sdl::CheckPictureHeader);
    if (tc.refused) {
      EXPECT_NE(why.find("scans"), std::string::npos) << tc.scans << ": " << why;
    } else {
      EXPECT_EQ(why, "") << tc.scans;
    }
  }
  // Cut inside a scan once the size is known: left to the decoder.
  EXPECT_EQ(Check(Jpeg(3).substr(0, 40), sdl::CheckPictureHeader), "");
  EXPECT_EQ(Check(std::string("\xFF\xD8\xFF\xDA\x00\x02", 6), sdl::CheckPictureHeader),
            "JPEG without a readable frame header");
}

// One Ogg page: its flags and a body of `size` bytes.
std::string OggPage(unsigned char flags, int size) {
  std::string p("OggS\0", 5);
  p += static_cast<char>(flags);
  p += std::string(20, '\0');  // granule, serial, sequence, checksum
  p += '\x01';
  p += static_cast<char>(size);
  return p + std::string(static_cast<size_t>(size), 'x');
}

std::string Chain(int streams, const std::string& between) {
  std::string f;
  for (int i = 0; i < streams; ++i) f += OggPage(0x02, 30) + between + OggPage(0x00, 200) + OggPage(0x04, 10);
  return f;
}

TEST(DecoderBounds, ChainedOggStreamsAreCountedToTheLimit) {
  const struct {
    int streams;
    std::string between;
    bool refused;
  } cases[] = {{1, "", false},
               {sdl::kMaxOggStreams, "", false},
               {sdl::kMaxOggStreams + 1, "", true},
               {sdl::kMaxOggStreams + 1, "garbage between pages, Ogg", true},
               {sdl::kMaxOggStreams, "garbage between pages, Ogg", false}};
  for (const auto& tc : cases) {
    const std::string why = Check(Chain(tc.streams, tc.between), sdl::CheckOggStreams);
    EXPECT_EQ(why.empty(), !tc.refused) << tc.streams << " '" << tc.between << "': " << why;
  }
}

}  // namespace
