/*
 * Searches, counts, marks and replaces in the editor last given to setEditor. Actions build a
 * fresh search from the widgets and work on byte offsets within scope(). A match found is
 * selected, and that selection is where the next find starts, what replace acts on and what the
 * count numbers. Marking runs from a zero timer; counting runs at once for small pages and on a
 * worker thread, over a copy taken in pieces, for big ones. m_generation guards the answers: a new
 * count or a text change raises it, and an answer with an older number is dropped.
 */
#include "app/find_bar.h"

#include "editor/plus_memo.h"
#include "toolkit/dialog_controls.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace velbrook {

namespace {

// How much of a big page is copied for the counting worker at each turn of the event loop, so
// that a key typed meanwhile waits for one piece at most.
constexpr qsizetype kCopyPiece = 4 << 20;
// A count after the page's text changed waits for this pause in typing.
constexpr int kCountPauseMilliseconds = 300;

QCheckBox *optionBox(const QString &text, const char *name, QWidget *parent)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    // Read by a screen reader as the user reads it, without the accelerator's sign.
    box->setAccessibleName(QString(text).remove(QLatin1Char('&')));
    return box;
}

QPushButton *barButton(const QString &text, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

} // namespace

FindBar::FindBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FindBar"));
    auto *findLabel = controls::label(tr("F&ind:"), "FindLabel", this);
    FindEdit = controls::lineEdit("FindEdit", findLabel, this);
    FindEdit->setClearButtonEnabled(true);
    PreviousButton = barButton(tr("Pre&vious"), "PreviousButton", this);
    NextButton = barButton(tr("Ne&xt"), "NextButton", this);
    CountLabel = new QLabel(this);
    CountLabel->setObjectName(QStringLiteral("CountLabel"));
    CountLabel->setTextFormat(Qt::PlainText);
    MatchCaseBox = optionBox(tr("Match &case"), "MatchCaseBox", this);
    WholeWordBox = optionBox(tr("&Whole word"), "WholeWordBox", this);
    RegexBox = optionBox(tr("Re&gular expression"), "RegexBox", this);
    InSelectionBox = optionBox(tr("In se&lection"), "InSelectionBox", this);
    CloseButton = barButton(tr("Close"), "CloseButton", this);
    CloseButton->setToolTip(tr("Close the find bar (Escape)"));

    m_replaceRow = new QWidget(this);
    auto *replaceLabel = controls::label(tr("Replace wit&h:"), "ReplaceLabel", m_replaceRow);
    ReplaceEdit = controls::lineEdit("ReplaceEdit", replaceLabel, m_replaceRow);
    ReplaceButton = barButton(tr("&Replace"), "ReplaceButton", m_replaceRow);
    ReplaceAllButton = barButton(tr("Replace &all"), "ReplaceAllButton", m_replaceRow);

    auto *findRow = new QHBoxLayout;
    findRow->addWidget(findLabel);
    findRow->addWidget(FindEdit, 1);
    findRow->addWidget(PreviousButton);
    findRow->addWidget(NextButton);
    findRow->addWidget(CountLabel);
    findRow->addWidget(MatchCaseBox);
    findRow->addWidget(WholeWordBox);
    findRow->addWidget(RegexBox);
    findRow->addWidget(InSelectionBox);
    findRow->addWidget(CloseButton);
    auto *replaceRow = new QHBoxLayout(m_replaceRow);
    replaceRow->setContentsMargins(0, 0, 0, 0);
    replaceRow->addWidget(replaceLabel);
    replaceRow->addWidget(ReplaceEdit, 1);
    replaceRow->addWidget(ReplaceButton);
    replaceRow->addWidget(ReplaceAllButton);
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(4, 2, 4, 2);
    rows->addLayout(findRow);
    rows->addWidget(m_replaceRow);

    // A zero single shot fires once the pending events are handled, and starting it again before
    // then adds no second run, so a burst of view changes costs one marking.
    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setSingleShot(true);
    m_refreshTimer->setInterval(0);
    connect(m_refreshTimer, &QTimer::timeout, this, &FindBar::markMatchesInView);
    m_countTimer = new QTimer(this);
    m_countTimer->setSingleShot(true);
    m_countTimer->setInterval(kCountPauseMilliseconds);
    connect(m_countTimer, &QTimer::timeout, this, &FindBar::startCount);
    m_copyTimer = new QTimer(this);
    m_copyTimer->setInterval(0);
    connect(m_copyTimer, &QTimer::timeout, this, &FindBar::copyNextPiece);
    // One count at a time, beside the other workers: counts asked while one runs make it stop.
    m_countPool.setMaxThreadCount(1);
    connect(&m_counter, &QFutureWatcher<Count>::finished, this, [this] { showCount(m_counter.result()); });

    // textEdited fires for the user's typing, not for setText, so filling the field in open() does
    // not start a search.
    connect(FindEdit, &QLineEdit::textEdited, this, &FindBar::searchAsTyped);
    connect(NextButton, &QPushButton::clicked, this, [this] { find(true); });
    connect(PreviousButton, &QPushButton::clicked, this, [this] { find(false); });
    connect(ReplaceButton, &QPushButton::clicked, this, &FindBar::replace);
    connect(ReplaceAllButton, &QPushButton::clicked, this, &FindBar::replaceAll);
    connect(CloseButton, &QPushButton::clicked, this, &FindBar::close);
    for (QCheckBox *box : {MatchCaseBox, WholeWordBox, RegexBox})
        connect(box, &QCheckBox::toggled, this, &FindBar::searchAsTyped);
    connect(InSelectionBox, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            setScopeFromSelection();
        refresh();
    });
    FindEdit->installEventFilter(this);
    ReplaceEdit->installEventFilter(this);
    hide();
}

// Raising the generation lets a running count stop at its next check, and the wait then sees it
// end. The check comes at every 4096th match, so a count with fewer matches runs to its end first.
FindBar::~FindBar()
{
    m_latest->store(++m_generation);
    m_counter.waitForFinished();
}

// The old editor loses its marks and connections before the new one is taken. Raising the
// generation keeps an answer about the old page from being shown for the new one, and In selection
// is unchecked because the remembered offsets belong to the old text.
void FindBar::setEditor(TPlusMemo *editor)
{
    if (editor == m_editor)
        return;
    if (m_editor)
        m_editor->SetMarks(TPlusMemo::Mark::FoundText, {});
    for (const QMetaObject::Connection &connection : std::as_const(m_editorConnections))
        disconnect(connection);
    m_editorConnections.clear();
    // A copy under way, or a count asked, was of the other page.
    m_copyTimer->stop();
    m_countTimer->stop();
    m_latest->store(++m_generation);
    m_editor = editor;
    InSelectionBox->setChecked(false);
    if (!editor)
        return;
    m_editorConnections = {
        connect(editor, &TPlusMemo::ViewChanged, this, [this] {
            if (isVisible())
                m_refreshTimer->start();
        }),
        connect(editor, &TPlusMemo::Change, this, [this] {
            // The count is taken again once typing pauses; a copy under way is of old text.
            m_latest->store(++m_generation);
            m_copyTimer->stop();
            m_copy.clear();
            m_copyWhole = false;
            // Each change restarts the timer: with changes at 0, 100 and 200 ms, the count starts
            // at 500 ms.
            if (isVisible())
                m_countTimer->start();
        }),
    };
    m_copy.clear();
    m_copyWhole = false;
    if (isVisible())
        refresh();
}

void FindBar::open(bool withReplace)
{
    m_replaceRow->setVisible(withReplace);
    if (m_editor && m_editor->HasSelection()) {
        const QString selected = m_editor->SelectedText();
        if (selected.contains(QLatin1Char('\n'))) {
            // The toggled handler is silenced and the stretch set directly, because with the box
            // already checked setChecked would emit nothing and the old stretch would stay.
            const QSignalBlocker quiet(InSelectionBox);
            InSelectionBox->setChecked(true);
            setScopeFromSelection();
        } else {
            // For a regular expression the selection is escaped so that it finds itself: a.b
            // becomes a\.b and no longer matches axb.
            FindEdit->setText(RegexBox->isChecked() ? QRegularExpression::escape(selected) : selected);
        }
    }
    show();
    FindEdit->setFocus();
    FindEdit->selectAll();
    refresh();
}

void FindBar::close()
{
    m_copyTimer->stop();
    m_countTimer->stop();
    m_latest->store(++m_generation);
    m_copy.clear();
    m_copyWhole = false;
    // Hidden before the marks are removed: a marking still waiting on m_refreshTimer then finds
    // the bar invisible and returns without putting them back.
    hide();
    if (m_editor) {
        m_editor->SetMarks(TPlusMemo::Mark::FoundText, {});
        m_editor->setFocus();
    }
}

TextSearch FindBar::currentSearch() const
{
    return TextSearch(FindEdit->text(), SearchOptions{MatchCaseBox->isChecked(), WholeWordBox->isChecked(), RegexBox->isChecked()});
}

// Fits the remembered stretch to the text as it is now, so that the start never passes the end nor
// the end the text. With 100 to 400 remembered, a page cut to 250 bytes gives 100 to 250, and one
// cut to 50 gives the empty stretch 50 to 50. Needs an editor to be set.
std::pair<qsizetype, qsizetype> FindBar::scope() const
{
    const qsizetype length = m_editor->TextLength();
    if (!InSelectionBox->isChecked())
        return {0, length};
    return {std::min(m_scopeFrom, length), std::clamp(m_scopeTo, std::min(m_scopeFrom, length), length)};
}

void FindBar::setScopeFromSelection()
{
    if (!m_editor)
        return;
    const TPlusMemo::CaretState caret = m_editor->Caret();
    m_scopeFrom = std::min(caret.anchor, caret.caret);
    m_scopeTo = std::max(caret.anchor, caret.caret);
    // Searching starts at the stretch's start.
    m_editor->RestoreCaret({m_scopeFrom, m_scopeFrom});
}

bool FindBar::showError(const TextSearch &search)
{
    if (search.errorText().isEmpty())
        return false;
    CountLabel->setText(search.errorText());
    emit message(tr("Invalid regular expression: %1").arg(search.errorText()));
    if (m_editor)
        m_editor->SetMarks(TPlusMemo::Mark::FoundText, {});
    return true;
}

void FindBar::searchAsTyped()
{
    if (!m_editor)
        return;
    const TextSearch search = currentSearch();
    if (showError(search))
        return;
    // The match grows with the text typed: the search starts where the selection does.
    const TPlusMemo::CaretState caret = m_editor->Caret();
    // With "ca" selected at 10 to 12, typing "t" puts the caret back at 10, so find sees "cat" at
    // 10 to 13; starting from 12 would skip it.
    const qsizetype start = std::min(caret.anchor, caret.caret);
    m_editor->RestoreCaret({start, start});
    if (!search.isEmpty())
        find(true);
    else
        emit message(QString());
    // Needed when find did not run or found nothing, since it then returns before its own refresh
    // and the old marks would stay.
    refresh();
}

// Starts at the edge of the selection that lies in the search direction, so that the current match
// is not found again, and on failure searches the whole stretch from its other end. That second
// pass includes the selection: with the only match selected at 40 to 45, a forward search from 45
// fails and the next one returns 40 to 45 again, with the note about passing the end.
bool FindBar::find(bool forward)
{
    if (!m_editor)
        return false;
    const TextSearch search = currentSearch();
    if (search.isEmpty() || showError(search))
        return false;
    const auto [from, to] = scope();
    const TPlusMemo::CaretState caret = m_editor->Caret();
    // A selection outside the stretch is pulled to its nearest edge: with 100 to 400 searched and
    // the caret at 600, a forward search starts at 400, finds nothing there and goes on from 100.
    const qsizetype selectionFrom = std::clamp<qsizetype>(std::min(caret.anchor, caret.caret), from, to);
    const qsizetype selectionTo = std::clamp<qsizetype>(std::max(caret.anchor, caret.caret), from, to);
    const QByteArrayView text = m_editor->Bytes();
    TextMatch match = forward ? search.findForward(text, selectionTo, to) : search.findBackward(text, selectionFrom, from);
    QString note;
    if (!match.found()) {
        match = forward ? search.findForward(text, from, to) : search.findBackward(text, to, from);
        if (match.found()) {
            note = forward ? tr("Passed the end of the page: went on from the start.")
                           : tr("Passed the start of the page: went on from the end.");
        }
    }
    if (!match.found()) {
        emit message(tr("Not found: ") + search.pattern());
        return false;
    }
    if (search.gaveUp())
        note = tr("The regular expression gave up on some lines: it backtracks too much.");
    m_editor->RestoreCaret({match.begin, match.end});
    m_editor->BringCaretLineToMiddle();
    emit message(note);
    refresh();
    return true;
}

void FindBar::replace()
{
    if (!m_editor)
        return;
    const TextSearch search = currentSearch();
    if (search.isEmpty() || showError(search))
        return;
    const TPlusMemo::CaretState caret = m_editor->Caret();
    const qsizetype from = std::min(caret.anchor, caret.caret);
    const qsizetype to = std::max(caret.anchor, caret.caret);
    const QByteArrayView text = m_editor->Bytes();
    // Only a selection that is a match is replaced, never other selected text.
    if (from < to && search.matchesExactly(text, from, to)) {
        TextMatch match;
        search.forEachMatch(text, from, to, [&match](const TextMatch &m) {
            match = m;
            return false;
        }, true);
        const QString replacement = search.replacementFor(match, ReplaceEdit->text());
        // The stretch searched in changes size with the replacement: 3 bytes replaced by 5 move
        // its end from 400 to 402. The difference comes from TextLength because a QString's length
        // counts UTF-16 units, not bytes.
        const qsizetype before = m_editor->TextLength();
        m_editor->ReplaceRange(from, to, replacement);
        m_scopeTo += m_editor->TextLength() - before;
    }
    find(true);
}

// Collects the matches before changing anything, so the offsets all refer to the unchanged text
// and inserted text is not searched again: replacing "a" by "aa" ends after one pass.
int FindBar::replaceAll()
{
    if (!m_editor)
        return 0;
    const TextSearch search = currentSearch();
    if (search.isEmpty() || showError(search))
        return 0;
    const auto [from, to] = scope();
    QList<TPlusMemo::Replacement> replacements;
    const QString replaceWith = ReplaceEdit->text();
    search.forEachMatch(m_editor->Bytes(), from, to, [&](const TextMatch &match) {
        replacements.append({match.begin, match.end, search.replacementFor(match, replaceWith)});
        return true;
    }, true);
    if (replacements.isEmpty()) {
        emit message(tr("Not found: ") + search.pattern());
        return 0;
    }
    const qsizetype before = m_editor->TextLength();
    const int replaced = m_editor->ReplaceRanges(replacements);
    m_scopeTo += m_editor->TextLength() - before;
    emit message(tr("Replaced %n match(es).", nullptr, replaced));
    refresh();
    return replaced;
}

// Marking waits for the zero timer but the count starts right away, so a count still waiting for a
// pause in typing is called off.
void FindBar::refresh()
{
    m_refreshTimer->start();
    m_countTimer->stop();
    startCount();
}

void FindBar::markMatchesInView()
{
    if (!m_editor || !isVisible())
        return;
    const TextSearch search = currentSearch();
    QList<TPlusMemo::MarkedRange> marks;
    if (search.isUsable()) {
        const auto [from, to] = scope();
        // Read where the engine holds the text, so that no page is moved to mark a window of it;
        // a little around each stretch lets whole words see their neighbours.
        constexpr qsizetype kAround = 8;
        for (const TPlusMemo::Stretch &stretch : m_editor->VisibleStretches()) {
            const qsizetype begin = std::max<qsizetype>(stretch.from, from);
            const qsizetype end = std::min<qsizetype>(stretch.to, to);
            if (begin >= end)
                continue;
            // Match offsets count from the start of the view and are shifted back for the editor:
            // for a stretch from 1000 the view starts at 992, the search begins at 8 within it,
            // and a match at 18 is marked at 1010.
            const qsizetype viewFrom = std::max<qsizetype>(0, begin - kAround);
            const QByteArrayView view = m_editor->BytesBetween(viewFrom, end + kAround);
            search.forEachMatch(view, begin - viewFrom, end - viewFrom, [&](const TextMatch &match) {
                marks.append({viewFrom + match.begin, viewFrom + match.end, QColor()});
                return marks.size() < kMostMarks;
            });
            if (marks.size() >= kMostMarks)
                break;
        }
    }
    m_editor->SetMarks(TPlusMemo::Mark::FoundText, marks);
}

// Static and handed everything it reads, so it can run on the worker as well as on the window's
// thread. The index stays 0 unless a match has exactly the selection's bounds. The stillWanted
// function, when given, is asked at every 4096th match, where the low 12 bits of the total are
// zero.
FindBar::Count FindBar::countMatches(const TextSearch &search, QByteArrayView text, qsizetype from, qsizetype to,
                                     qsizetype selectionFrom, qsizetype selectionTo,
                                     const std::function<bool()> &stillWanted)
{
    Count count;
    search.forEachMatch(text, from, to, [&](const TextMatch &match) {
        ++count.total;
        if (match.begin == selectionFrom && match.end == selectionTo)
            count.index = count.total;
        // A count nobody waits for any more stops.
        return (count.total & 0xFFF) != 0 || !stillWanted || stillWanted();
    });
    count.gaveUp = search.gaveUp();
    return count;
}

void FindBar::startCount()
{
    if (!m_editor || !isVisible())
        return;
    // Raised before the search is looked at, so that clearing the label for an empty search also
    // discards a count under way, which would otherwise fill it again.
    const int generation = ++m_generation;
    m_latest->store(generation);
    const TextSearch search = currentSearch();
    if (search.isEmpty()) {
        CountLabel->clear();
        return;
    }
    if (!search.isUsable())
        return; // the error stays shown
    if (m_editor->TextLength() < kCountOnWorkerFrom) {
        const auto [from, to] = scope();
        const TPlusMemo::CaretState caret = m_editor->Caret();
        Count count = countMatches(search, m_editor->Bytes(), from, to, std::min(caret.anchor, caret.caret),
                                   std::max(caret.anchor, caret.caret));
        count.generation = generation;
        showCount(count);
        return;
    }
    CountLabel->setText(tr("Counting..."));
    // A finished copy stays good until the text changes, so a changed option or selection is
    // counted without copying again.
    if (m_copyWhole) {
        copyNextPiece(); // starts the worker at once
        return;
    }
    // A copy already under way goes on undisturbed: copyNextPiece reads the search, the stretch
    // and the generation only when the copy is whole, so it answers the newest question.
    if (!m_copyTimer->isActive()) {
        m_copy.clear();
        m_copy.reserve(m_editor->TextLength());
        m_copyLength = m_editor->TextLength();
        m_copyTimer->start();
    }
}

// With pieces of 4 MiB, a 10 MiB page takes three calls, reaching 4, 8 and 10 MiB, and the third
// goes straight on to start the worker. The length fixed at the start stays right because a text
// change drops the copy.
void FindBar::copyNextPiece()
{
    if (!m_editor)
        return;
    if (!m_copyWhole) {
        m_editor->AppendBytes(m_copy.size(), std::min(m_copyLength, m_copy.size() + kCopyPiece), m_copy);
        if (m_copy.size() < m_copyLength)
            return;
        m_copyWhole = true;
    }
    m_copyTimer->stop();
    // The worker counts in the copy; an answer to an older question is dropped when it comes.
    const auto [from, to] = scope();
    const TPlusMemo::CaretState caret = m_editor->Caret();
    const Count question{m_generation, 0, 0, false};
    // Everything is captured by value, so the worker reads neither the bar nor the editor. The
    // byte array is implicitly shared: capturing it copies no text, and m_copy may be cleared
    // meanwhile. With one thread in the pool, a new count waits until the older one ends.
    m_counter.setFuture(QtConcurrent::run(&m_countPool, [search = currentSearch(), copy = m_copy, from = from, to = to, question,
                                           selectionFrom = std::min(caret.anchor, caret.caret),
                                           selectionTo = std::max(caret.anchor, caret.caret), latest = m_latest] {
        Count count = countMatches(search, copy, from, to, selectionFrom, selectionTo,
                                   [&] { return latest->load() == question.generation; });
        count.generation = question.generation;
        return count;
    }));
}

void FindBar::showCount(const Count &count)
{
    // A count stopped early is dropped here too, since it stops only when the generation has moved
    // on, so a partial total is not shown.
    if (count.generation != m_generation)
        return; // the text, the search or the selection changed since it was asked
    if (count.total == 0)
        CountLabel->setText(tr("No matches"));
    else if (count.index > 0)
        CountLabel->setText(tr("%1 of %2").arg(count.index).arg(count.total));
    else
        CountLabel->setText(tr("%n match(es)", nullptr, int(count.total)));
    if (count.gaveUp)
        emit message(tr("The regular expression gave up on some lines: it backtracks too much."));
}

void FindBar::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Enter in the find field searches forward, or backward with Shift; in the replace field it
// replaces, whatever Shift does. Returning true keeps the key from the line edit.
bool FindBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == ReplaceEdit)
                replace();
            else
                find(!(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velbrook
