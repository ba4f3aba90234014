// Handle tables: the pictures' and the sounds'.
#pragma once

#include <utility>
#include <vector>

namespace sdl {

// Puts a record into the first free slot (used false) of a handle table,
// growing it only when none is free, and returns its handle: index + 1.
// Handles stay small and bounded over any number of new games.
template <typename Record>
int StoreRecord(std::vector<Record>& table, Record&& record) {
  record.used = true;
  for (size_t i = 0; i < table.size(); ++i) {
    if (!table[i].used) {
      table[i] = std::move(record);
      return static_cast<int>(i) + 1;
    }
  }
  table.push_back(std::move(record));
  return static_cast<int>(table.size());
}

}  // namespace sdl
