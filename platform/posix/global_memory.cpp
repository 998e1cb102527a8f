// GlobalAlloc and GlobalFree for Linux: fixed blocks from the C heap, zero-filled on request.
#include "platform.h"

#include <cstdlib>
#include <cstring>

HGLOBAL GlobalAlloc(UINT flags, size_t bytes) {
  // Windows hands out a valid block for 0 bytes too.
  void* block = std::malloc(bytes ? bytes : 1);
  if (block && (flags & GMEM_ZEROINIT)) std::memset(block, 0, bytes ? bytes : 1);
  return block;
}

HGLOBAL GlobalFree(HGLOBAL block) {
  std::free(block);
  return nullptr;  // NULL means success
}
