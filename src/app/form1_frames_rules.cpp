// The main window's horizontal line, frameset and frame commands: each shows its dialog and puts
// the finished markup after the selection.
#include "app/form1.h"

#include "app/element_commands.h"

namespace velbrook {

void TForm1::Horizontalline1Click()
{
    Elements->addHorizontalLine();
}

void TForm1::Addframeset1Click()
{
    Elements->addFrameset();
}

void TForm1::Addframe1Click()
{
    Elements->addFrame();
}

} // namespace velbrook
