// Creates every window of the program in its fixed order and owns them all until the end.
// A test makes a fresh one, so no state leaks from one test to the next.
#pragma once

#include "toolkit/platform.h"

#include <memory>

namespace velbrook {

class TForm1;
class TForm2;

class Windows {
public:
    explicit Windows(Platform &platform);
    ~Windows();
    Windows(const Windows &) = delete;
    Windows &operator=(const Windows &) = delete;

    TForm1 *Form1 = nullptr; // the main window, created first; it owns the dialogs below
    TForm2 *Form2 = nullptr;

private:
    std::unique_ptr<TForm1> m_mainWindow;
};

} // namespace velbrook
