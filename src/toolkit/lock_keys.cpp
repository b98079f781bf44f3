#include "toolkit/lock_keys.h"

#include <QGuiApplication>

#if defined(VELBROOK_HAVE_XKB) && QT_CONFIG(xcb)
// Xlib's macros (None, Bool, Status, ...) clash with Qt's names, so it comes after every Qt header.
#include <X11/XKBlib.h>
#define VELBROOK_READ_XKB 1
#endif

namespace velbrook {

#ifdef VELBROOK_READ_XKB
namespace {

bool indicatorOn(Display *display, const char *name)
{
    // Only existing atoms: a server without this indicator has none by this name.
    const Atom atom = XInternAtom(display, name, True);
    Bool on = False;
    return atom != 0 && XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr) && on;
}

} // namespace
#endif

LockKeys readLockKeys()
{
    LockKeys keys;
#ifdef VELBROOK_READ_XKB
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (Display *display = x11 ? x11->display() : nullptr) {
        keys.capsLock = indicatorOn(display, "Caps Lock");
        keys.numLock = indicatorOn(display, "Num Lock");
    }
#endif
    return keys;
}

} // namespace velbrook
