// The program's operator new and delete. Small blocks come from malloc as usual. Blocks of
// a megabyte and more (the editing engine's text and style buffers for a big page) are mapped by
// themselves, aligned to 2 MB and marked for transparent huge pages: filling a 50 MB buffer then
// takes a few dozen page faults instead of tens of thousands, each of which is slow on a virtual
// machine. The system gives huge pages only to memory marked so (its "madvise" mode), and glibc's
// malloc marks none unless the user sets an environment variable; here the program asks itself.
//
// Linked into each executable (not the library), so that it replaces the standard library's
// operators for the shared libraries too: the engine's buffers are allocated inside QScintilla.
#include "large_allocations.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <sys/mman.h>

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;
// Blocks this large or larger get a mapping of their own: the engine's buffers for a page of a
// megabyte and up, and the buffers a file is read through; the program's everyday objects are far
// smaller.
constexpr std::size_t kLargeBlock = std::size_t(1) << 20;
// The block starts this far into its first huge page, so that no pointer malloc gives (16-byte
// aligned anywhere) is taken for one of ours without a look at the table below.
constexpr std::size_t kOffset = 64;

struct Mapping {
    void *block = nullptr;
    std::size_t length = 0;
};

// The large blocks that live now. A few at a time: a page's text and styles, and their
// replacements while they grow.
std::mutex g_lock;
std::array<Mapping, 64> g_mappings;

// Maps `length` bytes at a 2 MB boundary, marked for huge pages; nullptr when it cannot.
void *mapAligned(std::size_t length)
{
    void *raw = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    // The unaligned ends go back at once.
    if (aligned > start)
        munmap(raw, aligned - start);
    const std::size_t tail = (start + length + kHugePage) - (aligned + length);
    if (tail > 0)
        munmap(reinterpret_cast<void *>(aligned + length), tail);
    madvise(reinterpret_cast<void *>(aligned), length, MADV_HUGEPAGE);
    return reinterpret_cast<void *>(aligned);
}

void *allocateLarge(std::size_t size)
{
    const std::size_t length = (size + kOffset + kHugePage - 1) & ~(kHugePage - 1);
    std::lock_guard guard(g_lock);
    for (Mapping &mapping : g_mappings) {
        if (mapping.block)
            continue;
        void *base = mapAligned(length);
        if (!base)
            return nullptr;
        mapping.block = static_cast<char *>(base) + kOffset;
        mapping.length = length;
        return mapping.block;
    }
    return nullptr; // the table is full: malloc takes it
}

// Unmaps the block when it is one of ours.
bool freeLarge(void *block)
{
    if ((reinterpret_cast<std::uintptr_t>(block) & (kHugePage - 1)) != kOffset)
        return false;
    std::lock_guard guard(g_lock);
    for (Mapping &mapping : g_mappings) {
        if (mapping.block == block) {
            munmap(static_cast<char *>(block) - kOffset, mapping.length);
            mapping = {};
            return true;
        }
    }
    return false;
}

void *allocate(std::size_t size)
{
    if (size >= kLargeBlock) {
        if (void *block = allocateLarge(size))
            return block;
    }
    for (;;) {
        if (void *block = std::malloc(size ? size : 1))
            return block;
        std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

void release(void *block) noexcept
{
    if (block && !freeLarge(block))
        std::free(block);
}

} // namespace

namespace velbrook {

bool isHugePageBlock(const void *block)
{
    std::lock_guard guard(g_lock);
    for (const Mapping &mapping : g_mappings) {
        if (mapping.block == block)
            return true;
    }
    return false;
}

} // namespace velbrook

void *operator new(std::size_t size)
{
    return allocate(size);
}

void *operator new[](std::size_t size)
{
    return allocate(size);
}

void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}

void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}

void operator delete(void *block) noexcept
{
    release(block);
}

void operator delete[](void *block) noexcept
{
    release(block);
}

void operator delete(void *block, std::size_t) noexcept
{
    release(block);
}

void operator delete[](void *block, std::size_t) noexcept
{
    release(block);
}

void operator delete(void *block, const std::nothrow_t &) noexcept
{
    release(block);
}

void operator delete[](void *block, const std::nothrow_t &) noexcept
{
    release(block);
}
