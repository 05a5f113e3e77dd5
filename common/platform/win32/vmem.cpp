#include "common/platform/vmem.h"

#include "common/platform/oserror.h"

#include <windows.h>

namespace zx {

size_t MemoryPageSize()
{
    static const size_t page = [] {
        SYSTEM_INFO info {};
        ::GetSystemInfo(&info);
        return static_cast<size_t>(info.dwPageSize);
    }();
    return page;
}

void* ReserveMemory(size_t n)
{
    return ::VirtualAlloc(nullptr, n, MEM_RESERVE, PAGE_NOACCESS);
}

uint32_t CommitMemory(void* pBase, size_t n)
{
    if (n == 0)
        return 0;
    // Committing pages already committed keeps their contents; fresh ones read 0.
    if (!::VirtualAlloc(pBase, n, MEM_COMMIT, PAGE_READWRITE))
        return LastError();
    return 0;
}

void AdviseLargePages(void*, size_t)
{
    // Large pages on Windows are committed whole when reserved and need the "Lock pages in
    // memory" right, which users do not hold: a store that grows in place keeps small pages.
}

void ReleaseMemory(void* pBase, size_t)
{
    if (pBase)
        ::VirtualFree(pBase, 0, MEM_RELEASE);
}

} // namespace zx
