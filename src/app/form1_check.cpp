// The page check: it runs on a worker half a second after typing stops (unless the user chose
// otherwise) and at every open and save; its result fills the Problems panel, marks the text and counts in the status bar.
#include "app/form1.h"

#include "app/page_tab.h"
#include "app/problems_panel.h"
#include "check/check_runner.h"
#include "editor/plus_memo.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

namespace velbrook {

void TForm1::createPageCheck()
{
    ProblemsPanel1 = new ProblemsPanel(this);
    addDockWidget(Qt::BottomDockWidgetArea, ProblemsPanel1);
    ProblemsPanel1->hide();
    connect(ProblemsPanel1, &ProblemsPanel::GoTo, this, [this](int line, int column) { PlusMemo1->GoToPosition(line, column); });

    StatusProblems = new QLabel(this);
    StatusProblems->setObjectName(QStringLiteral("StatusProblems"));
    statusBar()->addPermanentWidget(StatusProblems);

    PageChecker = new CheckRunner(this);
    connect(PageChecker, &CheckRunner::checked, this, &TForm1::ShowPageCheck);
    CheckTimer = new QTimer(this);
    CheckTimer->setObjectName(QStringLiteral("CheckTimer"));
    CheckTimer->setSingleShot(true);
    CheckTimer->setInterval(kCheckPauseMilliseconds);
    connect(CheckTimer, &QTimer::timeout, this, &TForm1::CheckPageByItself);

    QAction *problems = action(QStringLiteral("Problems1"));
    problems->setCheckable(true);
    // The panel's own close button unticks the menu item.
    connect(ProblemsPanel1, &QDockWidget::visibilityChanged, problems, [this, problems] {
        if (isVisible())
            problems->setChecked(ProblemsPanel1->isVisibleTo(this));
    });
}

void TForm1::ShowProblemsPanel(bool show)
{
    ProblemsPanel1->setVisible(show);
    action(QStringLiteral("Problems1"))->setChecked(show);
}

void TForm1::Problems1Click()
{
    ShowProblemsPanel(!ProblemsPanel1->isVisibleTo(this));
}

void TForm1::Checkpage1Click()
{
    ShowProblemsPanel(true);
    StartPageCheck();
}

void TForm1::SchedulePageCheck()
{
    PageChecker->textChanged();
    if (m_setUp->CheckAsYouType)
        CheckTimer->start();
}

void TForm1::CheckPageByItself()
{
    // The length alone: asking the engine for its bytes would make it close its insertion gap,
    // moving a big page's text in memory just after loading put the gap at the caret.
    if (PlusMemo1->TextLength() <= kLargestAutomaticCheck) {
        StartPageCheck();
        return;
    }
    ForgetPageCheck();
    ProblemsPanel1->ShowNote(ProblemsPanel::tr(ProblemsPanel::kLargePageNote));
}

void TForm1::ForgetPageCheck()
{
    CheckTimer->stop();
    PageChecker->textChanged();
    ProblemsPanel1->ShowCheck(PageCheck{});
    ProblemsPanel1->ShowNote(QString());
    CurrentPage->check.reset();
    PlusMemo1->SetTextMarks({});
    StatusProblems->clear();
}

void TForm1::StartPageCheck()
{
    CheckTimer->stop();
    // A page never saved has no folder to find its files in.
    const QString path = Document->FilePath();
    const QByteArrayView text = PlusMemo1->Bytes();
    PageChecker->check(QByteArray(text.data(), text.size()), path);
}

void TForm1::ShowPageCheck(const PageCheck &check)
{
    CurrentPage->check = check;
    ProblemsPanel1->ShowCheck(check);
    QList<TPlusMemo::TextMark> marks;
    marks.reserve(check.problems.size());
    for (const Problem &problem : check.problems)
        marks.append({problem.line, problem.column, problem.length, problem.kind == ProblemKind::Error, problem.message});
    PlusMemo1->SetTextMarks(marks);
    StatusProblems->setText(problemSummary(check));
}

} // namespace velbrook
