/*
 * Reserves inaccessible address space with mmap and opens it for use with mprotect, which needs a
 * base on a page boundary, as ReserveMemory returns it.
 */
#include "common/platform/vmem.h"

#include "common/platform/oserror.h"

#include <sys/mman.h>
#include <unistd.h>

namespace zx {

size_t MemoryPageSize()
{
    static const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    return page;
}

void* ReserveMemory(size_t n)
{
    void* p = ::mmap(nullptr, n, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

uint32_t CommitMemory(void* pBase, size_t n)
{
    if (n == 0)
        return 0;
    const size_t page = MemoryPageSize();
    // Rounds up to whole pages: with pages of 4096 bytes, 1 and 4096 both give 4096, and 4097
    // gives 8192.
    const size_t rounded = (n + page - 1) / page * page;
    if (::mprotect(pBase, rounded, PROT_READ | PROT_WRITE) != 0)
        return LastError();
    return 0;
}

void AdviseLargePages(void* pBase, size_t n)
{
#ifdef MADV_HUGEPAGE
    ::madvise(pBase, n, MADV_HUGEPAGE);
#else
    (void)pBase;
    (void)n;
#endif
}

void ReleaseMemory(void* pBase, size_t n)
{
    if (pBase)
        ::munmap(pBase, n);
}

} // namespace zx
