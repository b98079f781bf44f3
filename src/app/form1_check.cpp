// The View menu's page check commands; the check itself is the page check controller's.
#include "app/form1.h"

#include "app/page_check_controller.h"
#include "editor/plus_memo.h"

#include <QAction>

namespace velbrook {

void TForm1::createPageCheck()
{
    CheckController = new PageCheckController(*this, *action(QStringLiteral("Problems1")));
    connect(CheckController, &PageCheckController::goTo, this, [this](int line, int column) { PlusMemo1->GoToPosition(line, column); });
}

void TForm1::Problems1Click()
{
    CheckController->setPanelShown(!CheckController->panelShown());
}

void TForm1::Checkpage1Click()
{
    CheckController->setPanelShown(true);
    CheckController->checkNow();
}

} // namespace velbrook
