// Backing the rest of a short run's heap with one transparent huge page.
// Each first touch of a 4 KiB page is a fault, about 10 µs on a virtual
// machine; an export of a few hundred pages of allocations (libharu's objects
// for each page, buffers, libtiff's directories) pays more in those faults
// than in its own work. One 2 MiB page costs about as much as ten small ones.
#pragma once

namespace tavik::render {

// Arranges, where the C library's allocator and the kernel allow it, that the
// heap's next allocations come from a 2 MiB range advised for huge pages;
// otherwise changes nothing. For a process that exits after its run: the
// range is the heap's from then on, and is not given back.
void BackHeapWithHugePage();

}  // namespace tavik::render
