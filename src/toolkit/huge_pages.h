// Huge pages for large buffers that the program fills itself.
#pragma once

#include <QtGlobal>

namespace velbrook {

// Asks the system to back a buffer that is about to be filled with huge pages (2 MB) instead of
// 4 KB ones, so that filling tens of megabytes takes a few dozen page faults, not thousands. Only
// the whole huge pages inside the buffer are marked, and only memory not yet touched takes them.
void adviseHugePages(void *begin, qsizetype size);

} // namespace velbrook
