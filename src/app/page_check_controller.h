// The page check of the window: it runs on a worker half a second after typing stops and at every
// open and save, shows its result in the Problems panel, as marks in the text and as a count in
// the status bar, and keeps each page's result with the page, so that showing a page again shows
// what was found in it.
#pragma once

#include <QObject>
#include <QtGlobal>

class QAction;
class QLabel;
class QMainWindow;
class QTimer;

namespace velbrook {

class CheckRunner;
class PageTab;
class ProblemsPanel;
struct PageCheck;

class PageCheckController : public QObject {
    Q_OBJECT
public:
    static constexpr int kPauseMilliseconds = 500;
    // Larger pages are checked only when asked, as a check takes about ten times the page's
    // size in memory.
    static constexpr qsizetype kLargestAutomaticCheck = 16 * 1024 * 1024;

    // The panel docks at the window's bottom and the count goes into its status bar; the menu
    // item shows whether the panel is shown.
    PageCheckController(QMainWindow &window, QAction &problemsItem);

    ProblemsPanel &panel() const { return *m_panel; }
    QLabel &summary() const { return *m_summary; }
    CheckRunner &runner() const { return *m_runner; }
    QTimer &pause() const { return *m_pause; }

    void setPanelShown(bool shown);
    bool panelShown() const;

    // The page the window shows: its kept result is shown, or it is checked anew.
    void showPage(PageTab *page);
    // The text changed: the check runs after a pause in typing.
    void textChanged();
    // Checks the page now, on the worker; the result replaces the list when the text is still
    // the same.
    void checkNow();
    // After an open or a save: pages up to kLargestAutomaticCheck only; a larger one gets a note.
    void checkByItself();
    // Empties the list, the marks and the count: they belonged to another text.
    void forget();

signals:
    // A problem's row was chosen: lines and columns from 0.
    void goTo(int line, int column);

private:
    void show(const PageCheck &check);

    QMainWindow &m_window;
    QAction &m_problemsItem;
    ProblemsPanel *m_panel;
    QLabel *m_summary;
    CheckRunner *m_runner;
    QTimer *m_pause;
    PageTab *m_page = nullptr;
};

} // namespace velbrook
