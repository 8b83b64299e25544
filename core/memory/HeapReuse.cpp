#include "core/memory/HeapReuse.h"

#include <cstdlib>  // defines __GLIBC__ where glibc is the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace mw {

void keepFreedHeapForReuse() {
#if defined(__GLIBC__)
    // Up to 256 MB of free heap top stays mapped: about the largest reply tree a shop builds
    // (the order list with its 50,000 lines), so opening the list again reuses its pages.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    // Setting the trim threshold stops glibc from raising the mapping threshold by itself, which
    // would leave every list array and reply text above 128 KB a fresh mapping: blocks up to the
    // largest value glibc allows (32 MB) come from the heap and are reused the same way.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    // Larger blocks, such as the text of the product list (about 50 MB for 50,000 products),
    // come from the heap too rather than from a mapping of their own: a list opened again then
    // reuses those pages instead of faulting them in afresh.
    mallopt(M_MMAP_MAX, 0);
    // Small freed blocks are merged with their neighbours as they are freed rather than parked
    // in the fast lists: a reply tree frees a million of them at once, and sorting the parked
    // ones out later (at the next large request) cost more than the tree's own building.
    mallopt(M_MXFAST, 0);
#endif
}

}  // namespace mw
