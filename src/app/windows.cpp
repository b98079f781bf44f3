#include "app/windows.h"

#include "app/form1.h"
#include "app/form2.h"
#include "dialogs/cell_dialog.h"
#include "dialogs/frame_dialog.h"
#include "dialogs/frameset_dialog.h"
#include "dialogs/horizontal_line_dialog.h"
#include "dialogs/hyperlink_dialog.h"
#include "dialogs/table_dialog.h"
#include "header/header_dialog.h"
#include "markup/font_dialog.h"
#include "markup/list_dialog.h"
#include "markup/special_characters.h"
#include "pickers/colour_picker.h"
#include "pickers/image_dialog.h"
#include "styles/import_dialog.h"
#include "styles/style_properties_dialog.h"

namespace velbrook {

Windows::Windows(Platform &platform) : m_mainWindow(std::make_unique<TForm1>(platform))
{
    Form1 = m_mainWindow.get();
    TForm1 &mainWindow = *Form1;
    // Dialogs read the main window's values while they are created, so they come after it, in
    // the program's fixed order: TForm2 to TForm15, then TForm17.
    mainWindow.Form2 = new TForm2(mainWindow.AppTitle, Form1);
    // Local pages, images and style sheets are referenced from the folder of the page edited.
    const auto documentPath = [form1 = Form1] { return form1->Document->Path(); };
    mainWindow.Form3 = new TForm3(platform, Form1);
    mainWindow.Form3->DocumentPath = documentPath;
    mainWindow.Form4 = new TForm4(platform, Form1);
    mainWindow.Form4->DocumentPath = documentPath;
    mainWindow.Form4->PageFolder = [form1 = Form1] { return form1->Document->Folder(); };
    mainWindow.Form3->Form4 = mainWindow.Form4;
    mainWindow.Form5 = new TForm5(Form1);
    mainWindow.Form6 = new TForm6(Form1);
    mainWindow.Form7 = new TForm7(platform, mainWindow.Form6, Form1);
    mainWindow.Form8 = new TForm8(platform, mainWindow.Form4, mainWindow.Form6, Form1);
    mainWindow.Form9 = new TForm9(platform, mainWindow.Form4, mainWindow.Form6, Form1);
    mainWindow.Form10 = new TForm10(Form1);
    mainWindow.Form11 = new TForm11(platform, mainWindow.Form6, Form1);
    mainWindow.Form12 = new TForm12(platform, mainWindow.Form6, mainWindow.Form4, Form1);
    mainWindow.Form12->DocumentPath = documentPath;
    mainWindow.Form13 = new TForm13(platform, mainWindow.Form6, Form1);
    mainWindow.Form14 = new TForm14(platform, mainWindow.Form6, Form1);
    mainWindow.Form14->DocumentPath = documentPath;
    mainWindow.Form15 = new TForm15(platform, Form1);
    mainWindow.Form15->DocumentPath = documentPath;
    mainWindow.Form17 = new TForm17(platform, mainWindow.Form6, mainWindow.Form4, Form1);
}

Windows::~Windows() = default;

} // namespace velbrook
