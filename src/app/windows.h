// Creates every window of the program in its fixed order and owns them all until the end.
// A test makes a fresh one, so no state leaks from one test to the next.
#pragma once

#include "toolkit/platform.h"

#include <memory>

namespace velbrook {

class ElementCommands;
class TForm1;

class Windows {
public:
    explicit Windows(Platform &platform);
    ~Windows();
    Windows(const Windows &) = delete;
    Windows &operator=(const Windows &) = delete;

    // The main window, created first. The dialogs are its children; the element commands that
    // show them are held here and reached through the window.
    TForm1 *Form1 = nullptr;

private:
    std::unique_ptr<TForm1> m_mainWindow;
    // Goes before the window, whose children its dialogs are.
    std::unique_ptr<ElementCommands> m_elements;
};

} // namespace velbrook
