// libFuzzer target for the replay reader: any bytes, read as a replay file,
// are either frames with every value in range or refused with a message
// naming a line; never a crash, a hang or an unbounded allocation.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/journal/journal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "r");
  if (file == nullptr) return 0;
  journal::Reader reader;
  std::string error;
  if (!reader.Open(file, "fuzz", error)) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  journal::Frame frame;
  long long last = 0;
  while (reader.Next(frame, error)) {
    for (long long c : frame.clock) {
      if (c < last) std::abort();  // the clock never runs backwards
      last = c;
    }
    for (int r : frame.draws)
      if (r < 0) std::abort();
  }
  if (!error.empty() && error.find("fuzz: ") != 0) std::abort();
  return 0;
}
