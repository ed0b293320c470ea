/*
 * Counts the heap bytes the process holds. counted adds a block's usable size to a live total and
 * raises the peak; uncounted subtracts that size and frees the block. The global operator
 * new/delete replacements and the allocate/release hooks all route through these two, so every
 * counted block must come from malloc and be returned through uncounted. resetPeak restarts the
 * peak from the current live total.
 */
#include "HeapMeter.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace heapmeter {

namespace {

std::atomic<std::size_t> live{0};
std::atomic<std::size_t> peak{0};

} // namespace

void* counted(void* block) {
    if (block) {
        // The usable size is counted rather than the requested size because release only has the
        // pointer, and the same figure must come off the total there.
        const std::size_t now = live += malloc_usable_size(block);
        std::size_t seen = peak.load();
        // A failed compare_exchange_weak reloads seen, so the loop ends once this thread stores
        // now or another thread has already stored a higher peak.
        while (now > seen && !peak.compare_exchange_weak(seen, now)) {
        }
    }
    return block;
}

void uncounted(void* block) {
    if (block) {
        live -= malloc_usable_size(block);
        std::free(block);
    }
}

std::size_t liveBytes() {
    return live;
}

std::size_t peakBytes() {
    return peak;
}

void resetPeak() {
    peak = live.load();
}

void* allocate(unsigned int size) {
    return counted(std::malloc(size));
}

void release(void* block) {
    uncounted(block);
}

} // namespace heapmeter

void* operator new(std::size_t size) {
    if (void* block = heapmeter::counted(std::malloc(size > 0 ? size : 1)))
        return block;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) {
    return operator new(size);
}

void operator delete(void* block) noexcept {
    heapmeter::release(block);
}

void operator delete[](void* block) noexcept {
    heapmeter::release(block);
}

void operator delete(void* block, std::size_t) noexcept {
    heapmeter::release(block);
}

void operator delete[](void* block, std::size_t) noexcept {
    heapmeter::release(block);
}
