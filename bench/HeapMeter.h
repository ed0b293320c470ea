#pragma once

#include <cstddef>

// Counts the heap bytes a benchmark holds: every operator new/delete of the program (including
// the libraries it loads) and every block handed to libharu through its allocator hooks.
namespace heapmeter {

std::size_t liveBytes();
std::size_t peakBytes();
// Starts a new peak measurement from the bytes held now.
void resetPeak();

// malloc'ed block counted as held (null passes through); a counted block freed.
void* counted(void* block);
void uncounted(void* block);

// Allocator hooks for HPDF_NewEx.
void* allocate(unsigned int size);
void release(void* block);

} // namespace heapmeter
