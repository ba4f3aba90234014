// The program's name, for its files, its messages and its window class: one
// spelling, shared by the platform and the OS rooms below it.
#pragma once

constexpr const char kProgramName[] = "kururira";
