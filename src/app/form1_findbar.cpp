// The find bar under the page: Find in page (Ctrl+F), Replace in page (Ctrl+H), and Find next
// and Find previous, which search with the bar's text and options whether it is open or not.
#include "app/form1.h"

#include "app/find_bar.h"
#include "app/page_tabs.h"
#include "editor/plus_memo.h"

#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QVBoxLayout>

namespace velbrook {

void TForm1::createFindBar()
{
    // The bar stands under the tab strip, in a column that takes the strip's place.
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("PageColumn"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Splitter1->insertWidget(Splitter1->indexOf(Tabs), column);
    layout->addWidget(Tabs, 1);
    FindBar1 = new FindBar(column);
    layout->addWidget(FindBar1);
    connect(FindBar1, &FindBar::message, this, &TForm1::ShowSearchMessage);
    FindBar1->setEditor(PlusMemo1);
}

void TForm1::ShowSearchMessage(const QString &message)
{
    SearchMessage->setText(message);
    // A screen reader reads the panel's name in place of its text, so the name carries it.
    SearchMessage->setAccessibleName(message.isEmpty() ? tr("Search result") : tr("Search result: %1").arg(message));
}

void TForm1::FindBar1Click()
{
    FindBar1->open(false);
}

void TForm1::ReplaceBar1Click()
{
    FindBar1->open(true);
}

void TForm1::FindNext1Click()
{
    if (FindBar1->FindEdit->text().isEmpty())
        FindBar1->open(false);
    else
        FindBar1->find(true);
}

void TForm1::FindPrevious1Click()
{
    if (FindBar1->FindEdit->text().isEmpty())
        FindBar1->open(false);
    else
        FindBar1->find(false);
}

} // namespace velbrook
