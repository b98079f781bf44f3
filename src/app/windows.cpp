#include "app/windows.h"

#include "app/element_commands.h"
#include "app/form1.h"
#include "app/form2.h"

namespace velbrook {

Windows::Windows(Platform &platform) : m_mainWindow(std::make_unique<TForm1>(platform))
{
    Form1 = m_mainWindow.get();
    TForm1 &mainWindow = *Form1;
    // Dialogs read the main window's values while they are created, so they come after it, in
    // the program's fixed order: the About box first, then the element dialogs.
    mainWindow.aboutBox = new AboutBox(mainWindow.AppTitle, Form1);
    m_elements = std::make_unique<ElementCommands>(
        platform, Form1, [form1 = Form1] { return form1->CurrentPage; }, mainWindow.AppTitle);
    mainWindow.Elements = m_elements.get();
}

Windows::~Windows() = default;

} // namespace velbrook
