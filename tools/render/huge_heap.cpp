#include "tools/render/huge_heap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace tavik::render {
namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
// How far the heap grows past what is asked of it at once.
constexpr int kTopPad = 4 << 20;
// glibc's chunk header, before each block it returns.
constexpr std::uintptr_t kChunkHeader = 2 * sizeof(std::size_t);

// A block of `size` bytes carved at `top`, the start of the heap's free top;
// null (and nothing held) when the allocator put it elsewhere.
void* CarveAt(std::uintptr_t top, std::uintptr_t size) {
  void* block = std::malloc(size);
  if (block != nullptr && reinterpret_cast<std::uintptr_t>(block) != top + kChunkHeader) {
    std::free(block);
    return nullptr;
  }
  return block;
}

}  // namespace

void BackHeapWithHugePage() {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
  // glibc carves new blocks from the start of the free space at the top of
  // the heap, which runs up to the break (mallinfo's keepcost is its size).
  const struct mallinfo2 info = mallinfo2();
  void* brk = sbrk(0);
  if (info.arena == 0 || brk == reinterpret_cast<void*>(-1)) return;
  const std::uintptr_t top = reinterpret_cast<std::uintptr_t>(brk) - info.keepcost;
  const std::uintptr_t start = (top + kHugePage - 1) & ~(kHugePage - 1);
  if (start - top < 2 * kChunkHeader) return;
  mallopt(M_TOP_PAD, kTopPad);
  // The heap grown past the huge page's range without touching it: a block
  // across it, given back at once.
  void* across = CarveAt(top, start - top + kHugePage);
  if (across == nullptr) return;
  std::free(across);
  // Advised before its first touch: a range already faulted in small pages
  // stays in them.
  if (madvise(reinterpret_cast<void*>(start), kHugePage, MADV_HUGEPAGE) != 0) return;
  // The space below the range reserved, never touched, and kept: the blocks
  // after it come from the huge page.
  CarveAt(top, start - top - kChunkHeader);
#endif
}

}  // namespace tavik::render
