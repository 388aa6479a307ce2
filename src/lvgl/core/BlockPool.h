// Memory for the objects of the tree and the links between them. A refilled list frees and takes
// thousands of blocks of a few sizes at once, which the general heap answers with merging and splitting
// that grow with the number of rows; here a freed block waits for the next one of its size.
// Like the rest of the layer, for one thread at a time.
#pragma once

#include <cstddef>
#include <new>

namespace lvgl {

namespace BlockPool {

void* allocate(size_t size);
void release(void* block, size_t size) noexcept;

} // namespace BlockPool

// Gives a standard container's nodes to the pool.
template <class T>
struct PoolAllocator {
    using value_type = T;

    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(size_t count) { return static_cast<T*>(BlockPool::allocate(count * sizeof(T))); }
    void deallocate(T* block, size_t count) noexcept { BlockPool::release(block, count * sizeof(T)); }

    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
    template <class U>
    bool operator!=(const PoolAllocator<U>&) const noexcept {
        return false;
    }
};

} // namespace lvgl
