// Creates every window of the program in its fixed order and owns them all until the end.
// A test makes a fresh one, so no state leaks from one test to the next.
#pragma once

#include "toolkit/platform.h"

#include <memory>

namespace velbrook {

class TForm1;

class Windows {
public:
    explicit Windows(Platform &platform);
    ~Windows();
    Windows(const Windows &) = delete;
    Windows &operator=(const Windows &) = delete;

    // The main window, created first. It owns the dialogs and holds a pointer to each.
    TForm1 *Form1 = nullptr;

private:
    std::unique_ptr<TForm1> m_mainWindow;
};

} // namespace velbrook
