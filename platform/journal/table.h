// The day's table as the game and the score service both know it: what a
// player's name is, where a table may be, what a token looks like.
#pragma once

#include <string>

namespace journal {

constexpr size_t kMaxTableName = 20;  // characters
constexpr size_t kTableTokenLength = 48;  // hex digits

// 1 to 20 characters of well-formed UTF-8, none of them a control (C0, C1,
// the bidirectional and separator controls), no space at either end.
bool IsTableName(const std::string& name);
// http:// or https:// and a host, printable ASCII, at most 200 bytes.
bool IsTableAddress(const std::string& url);
bool IsTableToken(const std::string& token);

}  // namespace journal
