#include "lvgl/core/BlockPool.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/asan_interface.h>
#define POOL_POISON(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define POOL_UNPOISON(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define POOL_POISON(block, size) ((void)(block), (void)(size))
#define POOL_UNPOISON(block, size) ((void)(block), (void)(size))
#endif

namespace lvgl::BlockPool {

namespace {

// Every widget and list node fits; anything larger is rare enough for the general heap.
constexpr size_t GRAIN = 16;
constexpr size_t LARGEST = 512;
constexpr size_t CHUNK = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::array<FreeBlock*, LARGEST / GRAIN + 1> freeBlocks{};
    std::vector<std::unique_ptr<std::byte[]>> chunks;
    std::byte* unused = nullptr;
    size_t unusedSize = 0;
};

// Never destroyed: objects that static owners free at exit still find it.
Pool& pool() {
    static Pool* const instance = new Pool;
    return *instance;
}

size_t sizeClass(size_t size) {
    return (size + GRAIN - 1) / GRAIN;
}

} // namespace

void* allocate(size_t size) {
    if (size > LARGEST) {
        return ::operator new(size);
    }
    Pool& blocks = pool();
    const size_t kind = sizeClass(std::max<size_t>(size, 1));
    if (FreeBlock* block = blocks.freeBlocks[kind]) {
        POOL_UNPOISON(block, kind * GRAIN);
        blocks.freeBlocks[kind] = block->next;
        // Freed blocks of a long list are long out of the cache, and each says where the next one is.
        __builtin_prefetch(block->next, 1);
        return block;
    }
    const size_t bytes = kind * GRAIN;
    if (blocks.unusedSize < bytes) {
        // The rest of the old chunk is left over; it is smaller than one block of this size.
        blocks.chunks.push_back(std::make_unique<std::byte[]>(CHUNK));
        blocks.unused = blocks.chunks.back().get();
        blocks.unusedSize = CHUNK;
    }
    void* block = blocks.unused;
    blocks.unused += bytes;
    blocks.unusedSize -= bytes;
    return block;
}

void release(void* block, size_t size) noexcept {
    if (!block) {
        return;
    }
    if (size > LARGEST) {
        ::operator delete(block);
        return;
    }
    Pool& blocks = pool();
    const size_t kind = sizeClass(std::max<size_t>(size, 1));
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = blocks.freeBlocks[kind];
    blocks.freeBlocks[kind] = freed;
    POOL_POISON(block, kind * GRAIN);
}

} // namespace lvgl::BlockPool
