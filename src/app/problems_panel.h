// The Problems panel: a dock under the editor listing what the last check of the page found,
// each problem with its line, column, kind and message, and the outside links in a second list.
// Double-click or Enter on a row asks to go to its place.
#pragma once

#include "check/page_check.h"

#include <QDockWidget>

class QCheckBox;
class QLabel;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace velbrook {

// "No problems", "1 error", "2 errors, 3 warnings": what the status bar shows.
QString problemSummary(const PageCheck &check);

class ProblemsPanel : public QDockWidget {
    Q_OBJECT
public:
    explicit ProblemsPanel(QWidget *parent = nullptr);

    static constexpr const char *kNoFolderNote =
        "Local files are not checked: the page has no folder until it is saved.";
    static constexpr const char *kLargePageNote =
        "This page is large: it is checked when you choose Check page.";

    QLabel *Note = nullptr;
    QTabWidget *Tabs = nullptr;
    QTreeWidget *ProblemList = nullptr;
    QTreeWidget *OutsideLinkList = nullptr;

    // Whether misspelt words are listed with the problems.
    QCheckBox *SpellingShown = nullptr;
    static constexpr int kMostSpellingRows = 1000;

    void ShowCheck(const PageCheck &check);
    // The misspelt words of the page (their message is the word), listed after the problems.
    void ShowSpelling(const QList<Problem> &words);
    // Shows a note above the lists; an empty text hides it.
    void ShowNote(const QString &text);

signals:
    // Lines and columns from 0.
    void GoTo(int line, int column);

private:
    void activated(QTreeWidgetItem *item);
    void fillSpellingRows();
    QList<Problem> m_spelling;
    qsizetype m_checkRows = 0;
};

} // namespace velbrook
