// The main window's markup commands.
#include "app/form1.h"

#include "editor/plus_memo.h"
#include "markup/simple_tags.h"

namespace velbrook {

void TForm1::SimpleTagClick(const SimpleTag &tag)
{
    applySimpleTag(*PlusMemo1, tag);
}

} // namespace velbrook
