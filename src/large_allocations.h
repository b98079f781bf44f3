// The program's operator new puts blocks of a megabyte and more in mappings of their own, marked
// for huge pages (large_allocations.cpp, linked into each executable).
#pragma once

namespace velbrook {

// Whether a block from operator new lives in a huge-page mapping of its own.
bool isHugePageBlock(const void *block);

} // namespace velbrook
