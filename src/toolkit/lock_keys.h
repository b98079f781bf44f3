// The toggle state of Caps Lock and Num Lock, read from the keyboard's indicators.
#pragma once

#include "toolkit/platform.h"

namespace velbrook {

// From the X server's keyboard indicators (XKB) when the program runs on X11; both off
// elsewhere (Wayland, offscreen), where Qt offers no way to ask.
LockKeys readLockKeys();

} // namespace velbrook
