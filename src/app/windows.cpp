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
    // the program's fixed order: the About box first, the style properties dialog last.
    mainWindow.aboutBox = new AboutBox(mainWindow.AppTitle, Form1);
    // Local pages, images and style sheets are referenced from the folder of the page edited.
    const auto documentPath = [form1 = Form1] { return form1->Document->Path(); };
    mainWindow.hyperlinkDialog = new HyperlinkDialog(platform, Form1);
    mainWindow.hyperlinkDialog->DocumentPath = documentPath;
    mainWindow.imageDialog = new ImageDialog(platform, Form1);
    mainWindow.imageDialog->DocumentPath = documentPath;
    mainWindow.imageDialog->PageFolder = [form1 = Form1] { return form1->Document->Folder(); };
    mainWindow.hyperlinkDialog->imageDialog = mainWindow.imageDialog;
    mainWindow.listDialog = new ListDialog(Form1);
    mainWindow.colourPicker = new ColourPicker(Form1);
    mainWindow.horizontalLineDialog = new HorizontalLineDialog(platform, mainWindow.colourPicker, Form1);
    mainWindow.tableDialog = new TableDialog(platform, mainWindow.imageDialog, mainWindow.colourPicker, Form1);
    mainWindow.cellDialog = new CellDialog(platform, mainWindow.imageDialog, mainWindow.colourPicker, Form1);
    mainWindow.specialCharacterDialog = new SpecialCharacterDialog(Form1);
    mainWindow.fontDialog = new FontDialog(platform, mainWindow.colourPicker, Form1);
    mainWindow.headerDialog = new HeaderDialog(platform, mainWindow.colourPicker, mainWindow.imageDialog, Form1);
    mainWindow.headerDialog->DocumentPath = documentPath;
    mainWindow.framesetDialog = new FramesetDialog(platform, mainWindow.colourPicker, Form1);
    mainWindow.frameDialog = new FrameDialog(platform, mainWindow.colourPicker, Form1);
    mainWindow.frameDialog->DocumentPath = documentPath;
    mainWindow.importStyleSheetDialog = new ImportStyleSheetDialog(platform, Form1);
    mainWindow.importStyleSheetDialog->DocumentPath = documentPath;
    mainWindow.stylePropertiesDialog = new StylePropertiesDialog(platform, mainWindow.colourPicker, mainWindow.imageDialog, Form1);
}

Windows::~Windows() = default;

} // namespace velbrook
