// The Search results panel: a dock under the editor listing what Find in files finds as it
// comes, grouped by file, each line with its number and the match marked; a Stop button and the
// counts of files searched, matched and skipped. Enter or a double click on a line asks to go
// to its match. Replace asks to replace what was found.
#pragma once

#include "search/folder_search.h"

#include <QDockWidget>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace velbrook {

class SearchResultsPanel : public QDockWidget {
    Q_OBJECT
public:
    // Shows what the search finds from its next start on.
    explicit SearchResultsPanel(FolderSearch &search, QWidget *parent = nullptr);

    QLabel *Summary = nullptr;
    QPushButton *StopButton = nullptr;
    QPushButton *ReplaceButton = nullptr;
    QTreeWidget *ResultList = nullptr;

    // Empties the list for a search of the folder that starts now.
    void Begin(const FolderSearchRequest &request);
    // The search last begun, and what it has found so far.
    const FolderSearchRequest &Request() const { return m_request; }
    const QList<FileMatches> &Found() const { return m_found; }

signals:
    // A line was chosen: the file, and the match as found.
    void GoTo(const QString &path, const velbrook::LineMatch &match);
    void ReplaceRequested();

private:
    void addFiles(const QList<FileMatches> &files);
    void showCounts(const FolderSearchCounts &counts, bool running, bool stopped = false);
    void activated(QTreeWidgetItem *item);

    FolderSearch &m_search;
    FolderSearchRequest m_request;
    QList<FileMatches> m_found;
};

} // namespace velbrook
