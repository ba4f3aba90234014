#include "video.h"

namespace sdl {

Video& video() {
  static Video v;
  return v;
}

}  // namespace sdl
