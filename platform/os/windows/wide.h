// UTF-8, the game's paths, to and from the UTF-16 of Windows' wide calls.
#pragma once

#include <string>

namespace os {

std::wstring Wide(const std::string& utf8);
std::string Utf8(const wchar_t* wide);

}  // namespace os
