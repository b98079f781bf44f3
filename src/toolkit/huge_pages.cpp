/*
 * Marks the whole 2 MB pages inside a buffer for huge-page backing.
 */
#include "toolkit/huge_pages.h"

#include <cstdint>
#include <sys/mman.h>

namespace velbrook {

void adviseHugePages(void *begin, qsizetype size)
{
    constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(begin);
    // Start rounds up, end rounds down: a buffer from 3 MB to 9 MB gets 4 MB to 8 MB marked.
    const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (start + std::uintptr_t(size)) & ~(kHugePage - 1);
    if (size > 0 && last > first)
        madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
}

} // namespace velbrook
