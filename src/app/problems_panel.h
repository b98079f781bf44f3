// The Problems panel: a dock under the editor listing what the last check of the page found,
// each problem with its line, column, kind and message, the outside links in a second list, and
// the last check of the site in a third, by file. Every list sorts by any column and follows one
// filter by kind and by text. Double-click or Enter on a row asks to go to its place; the context
// menu of an image without a size offers to take it from the picture's file.
#pragma once

#include "check/page_check.h"
#include "check/site_check.h"

#include <QDockWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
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
    static constexpr const char *kNoSiteNote = "Save the page first: its folder is the site that is checked.";
    static constexpr const char *kLargePageNote =
        "This page is large: it is checked when you choose Check page.";

    QLabel *Note = nullptr;
    QTabWidget *Tabs = nullptr;
    QTreeWidget *ProblemList = nullptr;
    QTreeWidget *OutsideLinkList = nullptr;
    // In the problem list's context menu, shown on the rows it mends.
    QAction *SizeFromFileAction = nullptr;

    QTreeWidget *SiteList = nullptr;
    QProgressBar *SiteProgress = nullptr;
    QPushButton *StopButton = nullptr;
    QPushButton *ExportHtmlButton = nullptr;
    QPushButton *ExportCsvButton = nullptr;

    // The rows shown: all, or those of one kind (the order of Kinds), and those holding a text.
    enum class Kinds { All, Errors, Warnings, Links, Images, Spelling };
    QComboBox *KindFilter = nullptr;
    QLineEdit *TextFilter = nullptr;

    // Whether misspelt words are listed with the problems.
    QCheckBox *SpellingShown = nullptr;
    static constexpr int kMostSpellingRows = 1000;

    void ShowCheck(const PageCheck &check);
    // The misspelt words of the page (their message is the word), listed after the problems.
    void ShowSpelling(const QList<Problem> &words);
    // Shows a note above the lists; an empty text hides it.
    void ShowNote(const QString &text);

    // A check of the site runs: its progress and the Stop button show; the last result stays
    // until the new one comes.
    void ShowSiteProgress(int done, int total);
    // The site's result, one group of rows a file with its counts; the Site list comes forward.
    void ShowSiteCheck(const SiteCheck &check);
    const SiteCheck &siteCheck() const { return m_site; }

signals:
    // Lines and columns from 0.
    void GoTo(int line, int column);
    // The image whose tag starts there (from 0) is to get its picture's width and height.
    void SizeFromFile(int line, int column);
    // A row of the site list: the file and the place in it.
    void OpenAt(const QString &path, int line, int column);
    void StopRequested();
    void ExportRequested(bool html);

private:
    void activated(QTreeWidgetItem *item);
    // Shows in the context menu what can be done about the current row.
    void offerFixes();
    void siteActivated(QTreeWidgetItem *item);
    void fillSpellingRows();
    void applyFilter();
    void filterList(QTreeWidget *list);
    void filterSiteList();
    bool passes(const QTreeWidgetItem *item) const;
    SiteCheck m_site;
    QList<Problem> m_spelling;
};

} // namespace velbrook
