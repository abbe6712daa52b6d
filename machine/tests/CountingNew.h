#pragma once
// For the tests that prove a loop allocates nothing: replaces the global operator new of the whole
// test program with one that counts its calls in gAllocations. Include it in one file of a program.

// GCC 12 takes the standard allocator's delete of memory from the replaced operator new below for a
// mismatched pair once both are visible in one file; they match (malloc and free).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include <cstdlib>
#include <new>

namespace {
long gAllocations = 0;
}

void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
