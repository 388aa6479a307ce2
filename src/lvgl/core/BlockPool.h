// Memory for the objects of the tree. A refilled list frees and takes thousands of blocks of a few sizes
// at once, which the general heap answers with merging and splitting that grow with the number of rows;
// here a freed block waits for the next one of its size. Like the rest of the layer, one thread at a time.
#pragma once

#include <cstddef>

namespace lvgl::BlockPool {

void* allocate(size_t size);
void release(void* block, size_t size) noexcept;

} // namespace lvgl::BlockPool
