#pragma once

namespace mw {

// Keeps freed memory in the process for the next request instead of handing it back to the
// system at once. A large reply (tens of thousands of rows) is a tree of millions of small
// blocks; the C library returns the freed top of the heap as soon as it passes a small
// threshold, so the next large reply touches every page afresh, and on a virtual machine those
// page faults cost more than building the tree. Call once at start, before any other thread.
// Does nothing where the C library has no such settings.
void keepFreedHeapForReuse();

}  // namespace mw
