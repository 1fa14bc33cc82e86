// A process of its own with a fresh heap, as the game program's is when it starts: grows the
// heap as the program does, then takes and gives back a level's worth of blocks and says
// what the heap did meanwhile.

#include "app/heap_reserve.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <malloc.h>
#include <unistd.h>

int main() {
    heap_reserve::reserve();
    const void* breakBefore = sbrk(0);
    const size_t mappedBefore = mallinfo2().hblks;
    // A level 10 run peaks at a little over 4 MB: small records and the large blocks of
    // parsed files and meshes.
    std::vector<void*> blocks;
    blocks.reserve(64);
    size_t total = 0;
    for (size_t size : {size_t(64), size_t(200) << 10, size_t(1) << 20, size_t(3) << 19}) {
        for (int i = 0; i < 2; ++i) {
            void* block = malloc(size);
            if (!block) return 1;
            std::memset(block, 1, size);
            blocks.push_back(block);
            total += size;
        }
    }
    const size_t mappedApart = mallinfo2().hblks - mappedBefore;
    const bool grewMeanwhile = sbrk(0) != breakBefore;
    for (void* b : blocks) free(b);
    const bool gaveBack = sbrk(0) < breakBefore;
    std::printf("bytes %zu mapped-apart %zu grew %d gave-back %d\n", total, mappedApart,
                int(grewMeanwhile), int(gaveBack));
    return 0;
}
