#include "app/windows.h"

#include "app/form1.h"
#include "app/form2.h"

namespace velbrook {

Windows::Windows(Platform &platform) : m_mainWindow(std::make_unique<TForm1>(platform))
{
    Form1 = m_mainWindow.get();
    // Dialogs read the main window's values while they are created, so they come after it.
    Form2 = new TForm2(Form1->AppTitle, Form1);
    Form1->Form2 = Form2;
}

Windows::~Windows() = default;

} // namespace velbrook
