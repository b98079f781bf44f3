// FindBar: the bar under the page that finds as the user types, counts and marks every match,
// and replaces. It works on the editor the window shows, and says what it came to through
// `message` (the window puts it in the status bar).
#pragma once

#include "editor/text_search.h"

#include <QByteArray>
#include <QFutureWatcher>
#include <QPointer>
#include <QThreadPool>
#include <atomic>
#include <memory>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace velbrook {

class TPlusMemo;

class FindBar : public QWidget {
    Q_OBJECT
public:
    explicit FindBar(QWidget *parent = nullptr);
    ~FindBar() override;

    // The editor searched; the bar follows the window from page to page.
    void setEditor(TPlusMemo *editor);
    // Shows the bar (with the replace row when asked), seeded with the selection: a selection
    // within one line becomes the find text, one over several lines the stretch searched in.
    void open(bool withReplace);
    // Hides the bar and hands the focus back to the text.
    void close();
    // The next (previous) match after (before) the selection, going on from the other end when
    // the page (or the stretch searched in) has none; false when there is none at all.
    bool find(bool forward);
    // Replaces the selected match and finds the next one; with no match selected, finds it.
    void replace();
    // Replaces every match of the page (or the stretch searched in) as one undo step.
    int replaceAll();

    // Pages from this size are counted on a worker, from a copy taken a piece at a time.
    static constexpr qsizetype kCountOnWorkerFrom = 1 << 20;
    // At most this many matches in the window are marked.
    static constexpr int kMostMarks = 1000;

    QLineEdit *FindEdit = nullptr;
    QLineEdit *ReplaceEdit = nullptr;
    QCheckBox *MatchCaseBox = nullptr;
    QCheckBox *WholeWordBox = nullptr;
    QCheckBox *RegexBox = nullptr;
    QCheckBox *InSelectionBox = nullptr;
    QPushButton *NextButton = nullptr;
    QPushButton *PreviousButton = nullptr;
    QPushButton *ReplaceButton = nullptr;
    QPushButton *ReplaceAllButton = nullptr;
    QPushButton *CloseButton = nullptr;
    QLabel *CountLabel = nullptr; // "3 of 17"

signals:
    // What a search came to, for the status bar; empty clears it.
    void message(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Count {
        int generation = 0;
        qsizetype total = 0;
        qsizetype index = 0; // 1-based number of the selected match, 0 when none is selected
        bool gaveUp = false;
    };
    TextSearch currentSearch() const;
    // The stretch searched: the page, or the selection remembered when In selection was checked.
    std::pair<qsizetype, qsizetype> scope() const;
    void setScopeFromSelection();
    void searchAsTyped();
    // Marks the matches in the window and counts them all, once the events of now are handled.
    void refresh();
    void markMatchesInView();
    void startCount();
    void copyNextPiece();
    void showCount(const Count &count);
    bool showError(const TextSearch &search);
    static Count countMatches(const TextSearch &search, QByteArrayView text, qsizetype from, qsizetype to,
                              qsizetype selectionFrom, qsizetype selectionTo,
                              const std::function<bool()> &stillWanted = {});

    QPointer<TPlusMemo> m_editor;
    QList<QMetaObject::Connection> m_editorConnections;
    QWidget *m_replaceRow = nullptr;
    QTimer *m_refreshTimer = nullptr; // marks and count after the events of now
    QTimer *m_countTimer = nullptr;   // a count after the page's text changed, once typing pauses
    qsizetype m_scopeFrom = 0;
    qsizetype m_scopeTo = -1;
    int m_generation = 0; // counts started; an older one's answer is dropped
    // The generation the worker compares its own with, to stop a count nobody waits for.
    std::shared_ptr<std::atomic_int> m_latest = std::make_shared<std::atomic_int>(0);
    QThreadPool m_countPool;
    // A big page's text, copied a piece at a time for the worker that counts.
    QByteArray m_copy;
    qsizetype m_copyLength = 0;
    bool m_copyWhole = false;
    QTimer *m_copyTimer = nullptr;
    QFutureWatcher<Count> m_counter;
};

} // namespace velbrook
