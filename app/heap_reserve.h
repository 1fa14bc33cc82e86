#pragma once
// The heap is grown once at start-up by about what a level run writes to, and is lent huge
// pages where the system lends them on request: otherwise the run takes a page fault for each
// of the thousand-odd 4 KB pages it touches as it loads and builds the level, a tenth of its
// time. Freed memory stays with the program rather than going back and faulting in again.

namespace heap_reserve {

/// Call first thing in main(). Without a heap of the usual kind (another allocator) it
/// changes nothing.
void reserve();

}  // namespace heap_reserve
