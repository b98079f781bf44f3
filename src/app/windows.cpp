#include "app/windows.h"

#include "app/form1.h"
#include "app/form2.h"
#include "dialogs/cell_dialog.h"
#include "dialogs/frame_dialog.h"
#include "dialogs/frameset_dialog.h"
#include "dialogs/horizontal_line_dialog.h"
#include "dialogs/hyperlink_dialog.h"
#include "dialogs/image_dialog.h"
#include "dialogs/table_dialog.h"
#include "header/header_dialog.h"
#include "markup/colour_picker.h"
#include "markup/font_dialog.h"
#include "markup/list_dialog.h"
#include "markup/special_characters.h"
#include "styles/import_dialog.h"
#include "styles/style_properties_dialog.h"

namespace velbrook {

Windows::Windows(Platform &platform) : m_mainWindow(std::make_unique<TForm1>(platform))
{
    Form1 = m_mainWindow.get();
    // Dialogs read the main window's values while they are created, so they come after it, in
    // the program's fixed order: TForm2 to TForm15, then TForm17.
    Form2 = new TForm2(Form1->AppTitle, Form1);
    Form1->Form2 = Form2;
    // Local pages, images and style sheets are referenced from the folder of the page edited.
    const auto documentPath = [form1 = Form1] { return form1->CurrentFileName; };
    Form3 = new TForm3(platform, Form1);
    Form3->DocumentPath = documentPath;
    Form1->Form3 = Form3;
    Form4 = new TForm4(platform, Form1);
    Form4->DocumentPath = documentPath;
    Form1->Form4 = Form4;
    Form3->Form4 = Form4;
    Form5 = new TForm5(Form1);
    Form1->Form5 = Form5;
    Form6 = new TForm6(Form1);
    Form1->Form6 = Form6;
    Form7 = new TForm7(platform, Form6, Form1);
    Form1->Form7 = Form7;
    Form8 = new TForm8(platform, Form4, Form6, Form1);
    Form1->Form8 = Form8;
    Form9 = new TForm9(platform, Form4, Form6, Form1);
    Form1->Form9 = Form9;
    Form10 = new TForm10(Form1);
    Form1->Form10 = Form10;
    Form11 = new TForm11(platform, Form6, Form1);
    Form1->Form11 = Form11;
    Form12 = new TForm12(platform, Form6, Form4, Form1);
    Form12->DocumentPath = documentPath;
    Form1->Form12 = Form12;
    Form13 = new TForm13(platform, Form6, Form1);
    Form1->Form13 = Form13;
    Form14 = new TForm14(platform, Form6, Form1);
    Form14->DocumentPath = documentPath;
    Form1->Form14 = Form14;
    Form15 = new TForm15(platform, Form1);
    Form15->DocumentPath = documentPath;
    Form1->Form15 = Form15;
    Form17 = new TForm17(platform, Form6, Form4, Form1);
    Form1->Form17 = Form17;
}

Windows::~Windows() = default;

} // namespace velbrook
