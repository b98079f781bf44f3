// FolderSearch: finds a text or a regular expression in every file of a folder that matches the
// file patterns, on workers, each file read in its own encoding as opening it would read it.
// Results come back to the thread that started the search in batches, grouped by file.
#pragma once

#include "document/document_file_io.h"
#include "editor/text_search.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QThreadPool;

namespace velbrook {

struct FolderSearchRequest {
    QString folder;
    QString text;
    SearchOptions options;
    // Names a file must match, "*" and "?" as wildcards, letters compared without case.
    QStringList patterns = defaultPatterns();
    bool includeHidden = false; // folders whose name starts with "."
    // Larger files are skipped; a page that big is not hand-written.
    qint64 largestFile = 32 * 1024 * 1024;
    // Pages open in the editor: their text as it stands (UTF-8, LF line ends) is searched in
    // place of their file, which may be older or missing.
    struct OpenText {
        QString path;
        QByteArray utf8;
    };
    QList<OpenText> openTexts;

    static QStringList defaultPatterns();
    // "*.htm *.html" split on blanks, commas and semicolons.
    static QStringList splitPatterns(const QString &written);
};

// One match, placed both as the editor counts (line and characters) and in bytes of the file's
// text as the editor holds it (UTF-8, LF line ends), so that it can be shown, gone to or replaced.
struct LineMatch {
    int line = 0;    // from 0
    int column = 0;  // characters from the line's start
    int length = 0;  // characters
    qsizetype begin = 0;
    qsizetype end = 0;
    QString matched;
    // The line as shown in the results (of a long line, the part around the match), and where
    // the match lies in it (QString indexes).
    QString lineText;
    int shownFrom = 0;
    int shownLength = 0;
};

struct FileMatches {
    QString path;
    bool openPage = false; // the text searched was the editor's
    // Of the file's bytes (or the open page's text) as searched, to tell a later change.
    FileFingerprint fingerprint;
    QList<LineMatch> matches;
    // Why the file was not searched to its end (a regular expression that backtracked too far).
    QString note;
};

struct FolderSearchCounts {
    int searched = 0;   // files read and searched
    int matched = 0;    // files with at least one match
    qsizetype matches = 0;
    int binary = 0;     // skipped: they hold NUL bytes
    int unreadable = 0; // skipped: no permission, not a regular file (a pipe, a device)
    int tooLarge = 0;   // skipped: over the size limit
    int folders = 0;    // folders that could not be read
    bool capped = false; // more matches than are listed
    int skipped() const { return binary + unreadable + tooLarge; }
};

class FolderSearch : public QObject {
    Q_OBJECT
public:
    // The matches listed in all; more are counted, not listed.
    static constexpr qsizetype kMostListed = 100000;

    explicit FolderSearch(QObject *parent = nullptr);
    ~FolderSearch() override;

    // Starts the search, stopping one under way. Nothing is searched when the text is empty, a
    // regular expression is invalid (the error says what and where) or the folder cannot be
    // read: the error is given back, and no signal follows.
    QString start(const FolderSearchRequest &request);
    // Stops at once: no result of this search arrives after it, finished() is raised.
    void stop();
    bool running() const { return m_running; }
    const FolderSearchCounts &counts() const { return m_counts; }

signals:
    // Files with matches, each whole, in the order the workers finished them.
    void found(const QList<velbrook::FileMatches> &files);
    void counted(const velbrook::FolderSearchCounts &counts);
    void finished(const velbrook::FolderSearchCounts &counts, bool stopped);

private:
    struct Run;
    void deliver(int run, const QList<FileMatches> &files, const FolderSearchCounts &counts, bool last);

    std::unique_ptr<QThreadPool> m_pool;
    std::shared_ptr<Run> m_run;
    int m_runId = 0;
    bool m_running = false;
    FolderSearchCounts m_counts;
};

} // namespace velbrook

Q_DECLARE_METATYPE(velbrook::LineMatch)
Q_DECLARE_METATYPE(velbrook::FileMatches)
Q_DECLARE_METATYPE(velbrook::FolderSearchCounts)
