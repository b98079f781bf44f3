/*
 * Runs the checks of the page shown and keeps the problems panel, the status bar summary, the
 * editor's marks and the result stored on the page in step. A check starts when the typing pause
 * ends, when showPage meets a page without a result, or through checkNow. The runner's checked
 * signal brings the result to show, which fills those places; forget empties them. showPage has to
 * come before any check, because checks work on m_page.
 */
#include "app/page_check_controller.h"

#include "app/page_tab.h"
#include "app/problems_panel.h"
#include "check/check_runner.h"
#include "document/page_document.h"
#include "editor/plus_memo.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>

namespace velbrook {

PageCheckController::PageCheckController(QMainWindow &window, QAction &problemsItem)
    : QObject(&window), m_window(window), m_problemsItem(problemsItem)
{
    m_panel = new ProblemsPanel(&window);
    window.addDockWidget(Qt::BottomDockWidgetArea, m_panel);
    m_panel->hide();
    connect(m_panel, &ProblemsPanel::GoTo, this, &PageCheckController::goTo);

    m_summary = new QLabel(&window);
    m_summary->setObjectName(QStringLiteral("StatusProblems"));
    window.statusBar()->addPermanentWidget(m_summary);

    m_runner = new CheckRunner(this);
    connect(m_runner, &CheckRunner::checked, this, &PageCheckController::show);
    m_pause = new QTimer(this);
    m_pause->setObjectName(QStringLiteral("CheckTimer"));
    m_pause->setSingleShot(true);
    m_pause->setInterval(kPauseMilliseconds);
    connect(m_pause, &QTimer::timeout, this, &PageCheckController::checkByItself);

    m_problemsItem.setCheckable(true);
    // The panel's own close button unticks the menu item.
    connect(m_panel, &QDockWidget::visibilityChanged, this, [this] {
        // Hiding the main window hides the panel too; without this test that would untick the item
        // although the panel was not closed.
        if (m_window.isVisible())
            m_problemsItem.setChecked(panelShown());
    });
}

void PageCheckController::setPanelShown(bool shown)
{
    m_panel->setVisible(shown);
    m_problemsItem.setChecked(shown);
}

bool PageCheckController::panelShown() const
{
    // Asks whether the panel would be seen once the window is, so the answer also holds while the
    // window itself is hidden.
    return m_panel->isVisibleTo(&m_window);
}

void PageCheckController::showPage(PageTab *page)
{
    const bool changed = page != m_page;
    m_page = page;
    // A check still running was for the page shown before.
    m_runner->textChanged();
    m_pause->stop();
    if (page->check) {
        // A copy is needed: forget resets page->check, and a reference to it would be left with
        // nothing to show.
        const PageCheck kept = *page->check;
        forget();
        show(kept);
    } else if (changed) {
        forget();
        checkByItself();
    }
}

void PageCheckController::textChanged()
{
    m_runner->textChanged();
    // Starting a running timer begins its wait again, so steady typing keeps putting the check off
    // until a full pause has passed.
    if (m_checkAsYouType)
        m_pause->start();
}

void PageCheckController::setCheckAsYouType(bool on)
{
    m_checkAsYouType = on;
    if (!on)
        m_pause->stop();
}

void PageCheckController::checkByItself()
{
    // The length alone: asking the engine for its bytes would make it close its gap,
    // moving a big page's text in memory just after loading put the gap at the caret.
    if (m_page->editor().TextLength() <= kLargestAutomaticCheck) {
        checkNow();
        return;
    }
    // forget clears the panel's note as well, so it must run before the new note is set.
    forget();
    m_panel->ShowNote(ProblemsPanel::tr(ProblemsPanel::kLargePageNote));
}

void PageCheckController::forget()
{
    m_pause->stop();
    m_runner->textChanged();
    m_panel->ShowCheck(PageCheck{});
    m_panel->ShowNote(QString());
    m_page->check.reset();
    m_page->editor().SetTextMarks({});
    m_summary->clear();
}

void PageCheckController::checkNow()
{
    m_pause->stop();
    // A page never saved has no folder to find its files in.
    const QString path = m_page->document().FilePath();
    const QByteArrayView text = m_page->editor().Bytes();
    // The runner gets its own copy of the bytes, since the view points into the editor's text,
    // which may change during the check.
    m_runner->check(QByteArray(text.data(), text.size()), path);
}

void PageCheckController::show(const PageCheck &check)
{
    m_page->check = check;
    m_panel->ShowCheck(check);
    QList<TPlusMemo::TextMark> marks;
    marks.reserve(check.problems.size());
    for (const Problem &problem : check.problems)
        marks.append({problem.line, problem.column, problem.length, problem.kind == ProblemKind::Error, problem.message});
    m_page->editor().SetTextMarks(marks);
    m_summary->setText(problemSummary(check));
}

} // namespace velbrook
