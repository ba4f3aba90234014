/*
 * Three independent checks on strings, each a pass over the bytes that keeps no state and returns
 * false at the first fault.
 */
#include "platform/journal/table.h"

namespace journal {

bool IsTableName(const std::string& name) {
  size_t points = 0;
  for (size_t i = 0; i < name.size();) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    // C0 and C1 could only begin overlong two-byte forms, so they get 0 like stray continuation
    // bytes.
    const size_t len = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    // A sequence cut short by the end is refused before its missing bytes are read.
    if (len == 0 || i + len > name.size()) return false;
    char32_t p = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
    for (size_t k = 1; k < len; ++k) {
      const unsigned char b = static_cast<unsigned char>(name[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      // E3 81 82 goes 0x3, 0xC1, 0x3042.
      p = (p << 6) | (b & 0x3F);
    }
    const bool overlong = (len == 3 && p < 0x800) || (len == 4 && (p < 0x10000 || p > 0x10FFFF));
    const bool control = p < 0x20 || (p >= 0x7F && p <= 0x9F) || p == 0x061C || p == 0x200E || p == 0x200F ||
                         (p >= 0x2028 && p <= 0x202E) || (p >= 0x2066 && p <= 0x2069) || (p >= 0xD800 && p <= 0xDFFF);
    if (overlong || control) return false;
    i += len;
    ++points;
  }
  // Counts code points, not bytes; an empty name stops at the first test, before front().
  return points >= 1 && points <= kMaxTableName && name.front() != ' ' && name.back() != ' ';
}

bool IsTableAddress(const std::string& url) {
  const size_t scheme = url.rfind("http://", 0) == 0 ? 7 : url.rfind("https://", 0) == 0 ? 8 : 0;
  if (scheme == 0 || url.size() <= scheme || url.size() > 200) return false;
  // Bytes above 0x7F fail whether char is signed (negative) or not.
  for (char c : url)
    if (c <= ' ' || c > '~') return false;
  return true;
}

bool IsTableToken(const std::string& token) {
  if (token.size() != kTableTokenLength) return false;
  for (char c : token)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace journal
