// The erase queue: one tag per tagged cell, erased front first.
#include <cstring>

#include "rules.h"

EraseQueue eraseQueue;

int PeekQueue(int index) {
  if (eraseQueue.count == 0) return -1;
  if (index == -1) return eraseQueue.entry[eraseQueue.count - 1];
  if (index < 0 || index >= eraseQueue.count) return -1;
  return eraseQueue.entry[index];
}

void AppendQueue(int tag) {
  // At most 108 cells can be tagged at once; the guard only keeps a broken
  // board from writing past the array.
  if (eraseQueue.count >= kEraseQueueCapacity) return;
  eraseQueue.entry[eraseQueue.count++] = tag;
}

int PopFront() {
  if (eraseQueue.count == 0) return -1;
  const int front = eraseQueue.entry[0];
  --eraseQueue.count;
  std::memmove(eraseQueue.entry, eraseQueue.entry + 1, sizeof(int) * eraseQueue.count);
  return front;
}

void ClearQueue() { eraseQueue.count = 0; }
