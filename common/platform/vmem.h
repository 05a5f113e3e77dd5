#pragma once
// Address space taken once and backed on demand, standing in for reserve/commit: a large
// buffer that never moves, whose pages cost memory only once they are committed and written.

#include <cstddef>
#include <cstdint>

namespace zx {

// Reserves n bytes of address space with no access and no memory behind it (mmap without
// access here, VirtualAlloc MEM_RESERVE on Windows). Null on failure.
void* ReserveMemory(size_t n);
// Makes the first n bytes of a reservation readable and writable, in whole pages. Pages already
// committed keep their contents; pages never written read 0. Returns 0 or the error code.
uint32_t CommitMemory(void* pBase, size_t n);
// Gives a reservation back; pBase may be null.
void ReleaseMemory(void* pBase, size_t n);
// The granularity of CommitMemory.
size_t MemoryPageSize();
// A reservation that will be touched whole, soon: large pages where the system grants them
// (transparent huge pages here). A hint only; without it the pages stay small.
void AdviseLargePages(void* pBase, size_t n);

} // namespace zx
