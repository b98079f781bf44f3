#include "editor/plus_memo.h"

#include "editor/memo_accessible.h"
#include "editor/memo_engine.h"
#include "editor/pair_lexer.h"
#include "editor/plus_memo_batch.h"
#include "editor/text_search.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWheelEvent>
#include <QToolTip>
#include <QVBoxLayout>
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <algorithm>
#include <utility>
#include <cstring>

namespace velbrook {

namespace {

// The engine's indicators for the problem marks. Every mark is kept in a hidden indicator, which
// moves with the text as it is edited; the drawn ones hold only the marks in and near the window.
// The engine draws every mark of each line it shows, and a minified page is one line that can
// hold thousands of them.
constexpr int kErrorMark = 8;
constexpr int kWarningMark = 9;
constexpr int kErrorMarkKept = 10;
constexpr int kWarningMarkKept = 11;
constexpr std::pair<int, int> kDrawnAndKeptMarks[] = {{kErrorMark, kErrorMarkKept}, {kWarningMark, kWarningMarkKept}};
// How far beyond the window marks are drawn (at least), so that scrolling a little draws nothing anew.
constexpr long long kMarksAroundWindow = 4096;
constexpr int kMarkDwellMilliseconds = 400;

// Its entries are 16 bytes each; the table stays under a megabyte, as a block of a megabyte or more
// is given huge pages of 2 MB (see large_allocations.cpp), half of which it would leave unused.
constexpr int kMeasuredRunsRemembered = 65000;
constexpr int kTextChanged = QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT;
constexpr int kTextAboutToChange = QsciScintillaBase::SC_MOD_BEFOREINSERT | QsciScintillaBase::SC_MOD_BEFOREDELETE;

// CR LF, CR and LF each end one inserted line (scanned left to right); each becomes one LF.
QString normalizeInsertedLineEnds(const QString &text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

} // namespace

MemoEngine::MemoEngine(TPlusMemo &memo) : QsciScintilla(&memo), m_memo(memo)
{
    setObjectName(QStringLiteral("engine"));
}

bool MemoEngine::event(QEvent *e)
{
    TPlusMemo::ChangeBatch batch(m_memo);
    return QsciScintilla::event(e);
}

bool MemoEngine::viewportEvent(QEvent *e)
{
    if (e->type() == QEvent::MouseButtonPress)
        emit m_memo.UserInput();
    bool handled = false;
    {
        TPlusMemo::ChangeBatch batch(m_memo);
        handled = QsciScintilla::viewportEvent(e);
    }
    // Dropped files are handed on after the batch: opening one replaces the text, and that
    // change's event must come before the caller goes on (to set the captions, say).
    m_memo.handOnDroppedFiles();
    return handled;
}

void MemoEngine::keyPressEvent(QKeyEvent *e)
{
    emit m_memo.UserInput();
    if (!m_memo.typeKey(e))
        QsciScintilla::keyPressEvent(e);
}

long MemoEngine::call(unsigned int message, long long wParam, long long lParam) const
{
    return const_cast<MemoEngine *>(this)->SendScintilla(message, (unsigned long)wParam, long(lParam));
}

MemoEngine &engineOf(const TPlusMemo &memo)
{
    return *memo.m_engine;
}

TPlusMemo::TPlusMemo(QWidget *parent)
    : QWidget(parent), m_engine(new MemoEngine(*this)), m_lexer(new PairLexer(this))
{
    MemoAccessible::install();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_engine);
    setFocusProxy(m_engine);
    m_editorFont = QApplication::font();
    setFont(QApplication::font());

    MemoEngine &engine = *m_engine;
    engine.setUtf8(true);
    engine.setEolMode(QsciScintilla::EolUnix);
    engine.setWrapMode(QsciScintilla::WrapNone);
    engine.setMarginWidth(0, 0);
    engine.setMarginWidth(1, 0);
    engine.setMarginWidth(2, 0);
    engine.setCaretWidth(2);
    engine.setFont(QApplication::font());
    engine.setPaper(Qt::white);
    engine.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    engine.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    call(QsciScintillaBase::SCI_SETSCROLLWIDTHTRACKING, 1);
    // The engine measures a line whole, a run of one style at a time, and measures it again
    // after every edit of the line; it remembers the widths of short runs. Long lines are
    // coloured in short pieces that it meets again and again (see PairLexer), and it remembers
    // more of them than its default 1024.
    call(QsciScintillaBase::SCI_SETPOSITIONCACHE, kMeasuredRunsRemembered);
    // Every line shown keeps its measurements until it changes, not only the caret's line: a
    // window of long lines is otherwise measured again at each repaint.
    call(QsciScintillaBase::SCI_SETLAYOUTCACHE, QsciScintillaBase::SC_CACHE_PAGE);
    call(QsciScintillaBase::SCI_SETMODEVENTMASK, modificationEvents());

    // The main window's menu shortcuts win over the engine's own bindings for the same keys.
    for (QKeyCombination key : {Qt::CTRL | Qt::Key_X, Qt::CTRL | Qt::Key_C, Qt::CTRL | Qt::Key_V,
                    Qt::CTRL | Qt::Key_A, Qt::CTRL | Qt::Key_L, Qt::CTRL | Qt::Key_T,
                    Qt::CTRL | Qt::Key_Delete, Qt::CTRL | Qt::Key_Z, Qt::CTRL | Qt::Key_Y,
                    Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Qt::CTRL | Qt::Key_M, Qt::CTRL | Qt::SHIFT | Qt::Key_W}) {
        if (QsciCommand *command = engine.standardCommands()->boundTo(key.toCombined())) {
            if (command->key() == key.toCombined())
                command->setKey(0);
            else
                command->setAlternateKey(0);
        }
    }

    for (const auto &[indicator, colour] : {std::pair{kErrorMark, QColor(0xD0, 0x00, 0x00)},
                                            std::pair{kWarningMark, QColor(0xE0, 0x90, 0x00)}}) {
        call(QsciScintillaBase::SCI_INDICSETSTYLE, indicator, QsciScintillaBase::INDIC_SQUIGGLE);
        engine.SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, (unsigned long)indicator, colour);
    }
    for (int kept : {kErrorMarkKept, kWarningMarkKept})
        call(QsciScintillaBase::SCI_INDICSETSTYLE, kept, QsciScintillaBase::INDIC_HIDDEN);
    call(QsciScintillaBase::SCI_SETMOUSEDWELLTIME, kMarkDwellMilliseconds);
    connect(m_engine, &QsciScintillaBase::SCN_DWELLSTART, this, &TPlusMemo::showMarkToolTip);
    connect(m_engine, &QsciScintillaBase::SCN_DWELLEND, this, [] { QToolTip::hideText(); });

    connect(m_engine, &QsciScintillaBase::SCN_MODIFIED, this, &TPlusMemo::onModified);
    // QScintilla's own screen-update handler counts the caret's column from the start of its
    // line for its cursor-position signal: a pass over the whole line of a minified page at
    // every move. The caret is followed here instead, and its column counted only when asked.
    QObject::disconnect(m_engine, SIGNAL(SCN_UPDATEUI(int)), m_engine, SLOT(handleUpdateUI(int)));
    connect(m_engine, &QsciScintillaBase::SCN_UPDATEUI, this, [this] {
        MemoAccessible::reportCaret(m_engine);
        drawMarksNearWindow();
        const long long caret = caretPosition();
        const int line = int(call(QsciScintillaBase::SCI_LINEFROMPOSITION, caret));
        if (caret != m_caretShown) {
            m_caretShown = caret;
            if (std::llabs(caret - InsertionRoomAt()) >= kRoomFarFrom)
                m_roomMover->start();
            emit CaretMoved();
        }
        if (line != m_caretLine) {
            m_caretLine = line;
            emit CaretLineChanged(line);
        }
    });
    connect(m_engine, &QsciScintilla::copyAvailable, this, &TPlusMemo::CopyAvailable);
    // The engine reports every placing of the caret or the selection at once as a selection
    // change; its cursor-position signal waits for the next screen update. Typing moves the caret
    // without a selection change, so the end of each change counts as a move as well.
    connect(m_engine, &QsciScintilla::selectionChanged, this, &TPlusMemo::CaretMoved);
    connect(this, &TPlusMemo::Change, this, &TPlusMemo::CaretMoved);
    connect(m_engine, &QsciScintillaBase::SCN_ZOOM, this, [this] { fitLineNumberMargin(true); });
    connect(this, &TPlusMemo::Change, this, [this] { fitLineNumberMargin(false); });
    setUpAssist();
}

TPlusMemo::~TPlusMemo()
{
    // The engine still notifies while it is destroyed (a completion list closing, for one): its
    // connections to this object go first. It goes while this object is whole: left to the
    // widget's own end, it would take the focus away and handle that event after this object's
    // members are gone.
    QObject::disconnect(m_engine, nullptr, this, nullptr);
    delete m_engine;
}

bool TPlusMemo::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
        // A key the engine leaves comes back up to this control on its way to the window.
        if (m_forwarding)
            return QWidget::event(e);
        m_forwarding = true;
        QCoreApplication::sendEvent(m_engine, e);
        m_forwarding = false;
        return e->isAccepted();
    default:
        return QWidget::event(e);
    }
}

QString TPlusMemo::Text() const
{
    return m_engine->text();
}

bool TPlusMemo::HasSelection() const
{
    return call(QsciScintillaBase::SCI_GETSELECTIONEMPTY) == 0;
}

QWidget *TPlusMemo::TextArea() const
{
    return m_engine->viewport();
}

bool TPlusMemo::TagColouredOn(int line) const
{
    const long long start = call(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const qsizetype tag = BytesBetween(start, call(QsciScintillaBase::SCI_GETLINEENDPOSITION, line)).indexOf('<');
    return tag < 0 || PairLexer::baseStyle(int(call(QsciScintillaBase::SCI_GETSTYLEAT, start + tag)) & 0xff) != 0;
}

int TPlusMemo::modificationEvents() const
{
    // Inside a batch the change event waits for the batch's end, so the engine need only say
    // that the text is about to change. That notice skips QScintilla's accessibility hook, which
    // counts every character in front of each change: a pass over the whole page for a key
    // typed at its end. While assistive technology listens, it gets those events as before.
    if (m_batchDepth > 0 && !QAccessible::isActive())
        return kTextAboutToChange;
    return kTextChanged;
}

void TPlusMemo::onModified(int position, int type, const char *text, int length, int, int, int, int, int, int)
{
    if (!(type & (kTextChanged | kTextAboutToChange)))
        return;
    if (type & kTextChanged)
        m_marksDrift += length;
    if (position < m_columnMark.position)
        moveColumnMark(position, type, text, length);
    emit TextChangedFrom(position);
    if (m_batchDepth > 0) {
        m_changePending = true;
    } else {
        emit Change();
    }
}

void TPlusMemo::moveColumnMark(long long position, int type, const char *text, int length)
{
    // A change wholly inside the mark's line moves the mark by what it added or took away;
    // counting the column again would read the line from its start. The text is at hand for done
    // insertions and for done deletions that undo records; before a deletion it is still in the
    // page. An insertion announced beforehand, or a deletion done with undo off, does not say
    // what it brings or took: the column is counted again then.
    ColumnMark &mark = m_columnMark;
    const bool inserting = type & (QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_BEFOREINSERT);
    const bool deleting = type & (QsciScintillaBase::SC_MOD_DELETETEXT | QsciScintillaBase::SC_MOD_BEFOREDELETE);
    const bool beforeMark = inserting || position + length <= mark.position;
    if (mark.lineStart < 0 || position < mark.lineStart || !beforeMark || inserting == deleting) {
        mark.lineStart = -1;
        return;
    }
    QByteArrayView changed;
    if (text)
        changed = QByteArrayView(text, length);
    else if (type & QsciScintillaBase::SC_MOD_BEFOREDELETE)
        changed = BytesBetween(position, position + length);
    if (changed.size() != length || changed.contains('\n') || changed.contains('\r')) {
        mark.lineStart = -1;
        return;
    }
    // Characters are counted by their first bytes: UTF-8 continuation bytes are 10xxxxxx.
    const long long characters = std::count_if(changed.begin(), changed.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    mark.position += inserting ? length : -length;
    mark.column += inserting ? characters : -characters;
}

long TPlusMemo::call(unsigned int message, long long wParam, long long lParam) const
{
    return m_engine->call(message, wParam, lParam);
}

QByteArrayView TPlusMemo::Bytes() const
{
    const auto length = call(QsciScintillaBase::SCI_GETLENGTH);
    const auto *text = reinterpret_cast<const char *>(m_engine->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    return QByteArrayView(text, length);
}

long long TPlusMemo::caretPosition() const
{
    return call(QsciScintillaBase::SCI_GETCURRENTPOS);
}

void TPlusMemo::styleThrough(long long position) const
{
    // The engine measures a line whole when the caret goes to it (to scroll it into view), and
    // again once the line is coloured for showing; colouring it first saves the first measuring,
    // which on a long line not yet coloured is the slow kind (see PairLexer).
    // A short line is measured quickly either way, and colouring a big page up to its last
    // line (a save's stamp goes before "</head>") would take seconds.
    const long long line = call(QsciScintillaBase::SCI_LINEFROMPOSITION, position);
    if (call(QsciScintillaBase::SCI_LINELENGTH, line) < PairLexer::kLongLine)
        return;
    const long long lineEnd = call(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
    const long long styled = call(QsciScintillaBase::SCI_GETENDSTYLED);
    if (m_pairHighlighting && styled < lineEnd)
        call(QsciScintillaBase::SCI_COLOURISE, styled, lineEnd);
}

long long TPlusMemo::positionOfColumn(int line, int column, const ColumnSpot &from) const
{
    const long long end = call(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
    long long position = call(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    long long characters = column;
    // Counted on from an earlier spot of the line: on a long line (a minified page is one),
    // counting every column from the line's start makes many marks take minutes.
    if (from.line == line && from.column <= column) {
        position = from.position;
        characters = column - from.column;
    }
    if (characters <= 0)
        return std::min(position, end);
    const long long moved = call(QsciScintillaBase::SCI_POSITIONRELATIVE, position, characters);
    // The engine answers 0 for a place past the end of the text.
    return moved <= 0 || moved > end ? end : moved;
}

QString TPlusMemo::SelectedText() const
{
    QString text = m_engine->selectedText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

void TPlusMemo::ReplaceSelection(const QString &text)
{
    const bool hasSelection = call(QsciScintillaBase::SCI_GETSELECTIONEMPTY) == 0;
    if (text.isEmpty() && !hasSelection)
        return;
    ChangeBatch batch(*this);
    const QByteArray bytes = normalizeInsertedLineEnds(text).toUtf8();
    call(QsciScintillaBase::SCI_BEGINUNDOACTION);
    call(QsciScintillaBase::SCI_TARGETFROMSELECTION);
    m_engine->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, uintptr_t(bytes.size()), bytes.constData());
    call(QsciScintillaBase::SCI_GOTOPOS, call(QsciScintillaBase::SCI_GETTARGETEND));
    call(QsciScintillaBase::SCI_ENDUNDOACTION);
}

void TPlusMemo::SetSelectionLength(int n)
{
    const long long caret = caretPosition();
    long long other = caret;
    if (n > 0) {
        other = call(QsciScintillaBase::SCI_POSITIONRELATIVE, caret, n);
        if (other == 0)
            other = call(QsciScintillaBase::SCI_GETLENGTH);
    } else if (n < 0) {
        other = call(QsciScintillaBase::SCI_POSITIONRELATIVE, caret, n);
    }
    styleThrough(other);
    call(QsciScintillaBase::SCI_SETSEL, caret, other);
}

void TPlusMemo::SetCaretLine(int line)
{
    const int last = LineCount() - 1;
    line = std::clamp(line, 0, last);
    styleThrough(call(QsciScintillaBase::SCI_POSITIONFROMLINE, line));
    call(QsciScintillaBase::SCI_GOTOLINE, line);
}

void TPlusMemo::SetCaretColumn(int column)
{
    call(QsciScintillaBase::SCI_GOTOPOS, positionOfColumn(CaretLine(), column));
}

int TPlusMemo::CaretLine() const
{
    return int(call(QsciScintillaBase::SCI_LINEFROMPOSITION, caretPosition()));
}

int TPlusMemo::CaretColumn() const
{
    const long long caret = caretPosition();
    ColumnMark &mark = m_columnMark;
    if (mark.lineStart >= 0 && mark.position == caret)
        return int(mark.column);
    const long long lineStart = call(QsciScintillaBase::SCI_POSITIONFROMLINE, call(QsciScintillaBase::SCI_LINEFROMPOSITION, caret));
    // Count from the remembered spot when it is on the caret's line and nearer than the start.
    if (mark.lineStart == lineStart && std::abs(caret - mark.position) < caret - lineStart) {
        mark.column = mark.position <= caret ? mark.column + call(QsciScintillaBase::SCI_COUNTCHARACTERS, mark.position, caret)
                                             : mark.column - call(QsciScintillaBase::SCI_COUNTCHARACTERS, caret, mark.position);
    } else {
        mark.column = call(QsciScintillaBase::SCI_COUNTCHARACTERS, lineStart, caret);
    }
    mark.lineStart = lineStart;
    mark.position = caret;
    return int(mark.column);
}

int TPlusMemo::ColumnOf(QStringView lineText, qsizetype index)
{
    const QStringView before = lineText.first(std::clamp<qsizetype>(index, 0, lineText.size()));
    return int(before.size() - std::count_if(before.begin(), before.end(), [](QChar c) { return c.isLowSurrogate(); }));
}

TPlusMemo::CaretState TPlusMemo::Caret() const
{
    return {call(QsciScintillaBase::SCI_GETANCHOR), caretPosition()};
}

void TPlusMemo::RestoreCaret(const CaretState &state)
{
    const long long length = call(QsciScintillaBase::SCI_GETLENGTH);
    styleThrough(std::min(state.caret, length));
    call(QsciScintillaBase::SCI_SETSEL, std::min(state.anchor, length), std::min(state.caret, length));
}

void TPlusMemo::UndoLastEdit()
{
    ChangeBatch batch(*this);
    call(QsciScintillaBase::SCI_UNDO);
}

QString TPlusMemo::LineText(int line) const
{
    if (line < 0 || line >= LineCount())
        return QString();
    const long long start = call(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const long long end = call(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
    const auto *text = reinterpret_cast<const char *>(m_engine->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, (unsigned long)start, long(end - start)));
    return QString::fromUtf8(text, end - start);
}

int TPlusMemo::LineCount() const
{
    return int(call(QsciScintillaBase::SCI_GETLINECOUNT));
}

void TPlusMemo::ClearAll()
{
    if (call(QsciScintillaBase::SCI_GETLENGTH) == 0)
        return;
    ChangeBatch batch(*this);
    call(QsciScintillaBase::SCI_CLEARALL);
}

void TPlusMemo::SelectAll()
{
    styleThrough(call(QsciScintillaBase::SCI_GETLENGTH));
    call(QsciScintillaBase::SCI_SETSEL, 0, call(QsciScintillaBase::SCI_GETLENGTH)); // caret at the end
}

void TPlusMemo::CopySelection()
{
    if (call(QsciScintillaBase::SCI_GETSELECTIONEMPTY))
        return;
    QApplication::clipboard()->setText(m_engine->selectedText());
}

void TPlusMemo::CutSelection()
{
    if (call(QsciScintillaBase::SCI_GETSELECTIONEMPTY))
        return;
    CopySelection();
    DeleteSelection();
}

void TPlusMemo::DeleteSelection()
{
    if (call(QsciScintillaBase::SCI_GETSELECTIONEMPTY))
        return;
    ChangeBatch batch(*this);
    m_engine->SendScintilla(QsciScintillaBase::SCI_REPLACESEL, uintptr_t(0), "");
}

void TPlusMemo::PasteClipboard()
{
    const QString text = QApplication::clipboard()->text();
    if (!text.isEmpty())
        ReplaceSelection(text);
}

void TPlusMemo::LoadText(QByteArrayView utf8)
{
    LoadText(utf8.size(), [utf8](const TextSink &sink) { sink(utf8); });
}

void TPlusMemo::LoadText(qsizetype sizeHint, const std::function<void(const TextSink &)> &produce)
{
    {
        ChangeBatch batch(*this);
        m_columnMark.lineStart = -1;
        // The engine's change notifications and undo history would cost more than the load itself.
        call(QsciScintillaBase::SCI_SETMODEVENTMASK, 0);
        call(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0);
        call(QsciScintillaBase::SCI_CLEARALL);
        // Room for the text and some more: with no room left, the first key typed would make the
        // engine copy the whole page into larger buffers. Little more, as the room is held in memory.
        call(QsciScintillaBase::SCI_ALLOCATE, sizeHint + (1 << 16));
        produce([this](QByteArrayView piece) { m_engine->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, uintptr_t(piece.size()), piece.data()); });
        // The engine's gap is now after the text; move it to the caret at the start, so
        // that the first key typed there does not shift the whole page.
        moveInsertionRoomTo(0);
        // An empty history stands at the engine's save point, but the new text is not the
        // one its owner last called unchanged.
        call(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        m_loadedSinceSavePoint = true;
        call(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1);
        call(QsciScintillaBase::SCI_SETMODEVENTMASK, modificationEvents());
        // The caret to the start and the view to the top left, without asking the engine to scroll
        // the caret into view: that measures the first line before it is coloured (see styleThrough).
        call(QsciScintillaBase::SCI_SETEMPTYSELECTION, 0);
        call(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 0);
        call(QsciScintillaBase::SCI_SETXOFFSET, 0);
        m_changePending = true;
    }
    emit Loaded();
    emit TextChangedFrom(0);
    // Inside another operation's batch the event still comes now: whoever loaded the text (the
    // document, opening a page) decides what the new text means before the operation goes on.
    if (m_changePending) {
        m_changePending = false;
        emit Change();
    }
}

namespace {

// The search of the Find and Replace dialogs: a text within one line, letters A to Z compared
// without case unless asked.
TextSearch dialogSearch(const QString &text, bool matchCase, bool wholeWord)
{
    const bool oneLine = !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
    return TextSearch(oneLine ? text : QString(), SearchOptions{matchCase, wholeWord, false, false});
}

} // namespace

bool TPlusMemo::SearchText(const QString &text, bool forward, bool matchCase, bool wholeWord)
{
    const TextSearch search = dialogSearch(text, matchCase, wholeWord);
    const TextMatch found = forward ? search.findForward(Bytes(), caretPosition())
                                    : search.findBackward(Bytes(), std::min<long long>(call(QsciScintillaBase::SCI_GETSELECTIONSTART), caretPosition()));
    if (!found.found())
        return false;
    RestoreCaret({found.begin, found.end});
    BringCaretLineToMiddle(); // a match on the window's edge is easily missed
    return true;
}

bool TPlusMemo::SelectionMatches(const QString &text, bool matchCase, bool wholeWord) const
{
    return dialogSearch(text, matchCase, wholeWord)
        .matchesExactly(Bytes(), call(QsciScintillaBase::SCI_GETSELECTIONSTART), call(QsciScintillaBase::SCI_GETSELECTIONEND));
}

int TPlusMemo::ReplaceAll(const QString &text, const QString &replacement, bool matchCase, bool wholeWord)
{
    QList<Replacement> replacements;
    dialogSearch(text, matchCase, wholeWord).forEachMatch(Bytes(), 0, -1, [&](const TextMatch &match) {
        replacements.append({match.begin, match.end, replacement});
        return true;
    });
    return ReplaceRanges(replacements);
}

int TPlusMemo::ReplaceRanges(const QList<Replacement> &replacements)
{
    if (replacements.isEmpty())
        return 0;
    ChangeBatch batch(*this);
    call(QsciScintillaBase::SCI_BEGINUNDOACTION);
    // From the last range back to the first, so the positions found before stay valid. The
    // caret goes after the last one, moved by what the others added before it.
    long long caret = 0;
    for (auto it = replacements.crbegin(); it != replacements.crend(); ++it) {
        const QByteArray bytes = normalizeInsertedLineEnds(it->text).toUtf8();
        call(QsciScintillaBase::SCI_SETTARGETRANGE, it->from, it->to);
        m_engine->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, uintptr_t(bytes.size()), bytes.constData());
        caret = it == replacements.crbegin() ? it->from + bytes.size() : caret + bytes.size() - (it->to - it->from);
    }
    styleThrough(caret);
    call(QsciScintillaBase::SCI_GOTOPOS, caret);
    call(QsciScintillaBase::SCI_ENDUNDOACTION);
    return int(replacements.size());
}

int TPlusMemo::FirstLineContaining(const QString &text) const
{
    const TextMatch found = TextSearch(text, SearchOptions{false, false, false, false}).findForward(Bytes(), 0);
    if (!found.found())
        return -1;
    return int(call(QsciScintillaBase::SCI_LINEFROMPOSITION, found.begin));
}

void TPlusMemo::SetTextMarks(const QList<TextMark> &marks)
{
    const long long length = call(QsciScintillaBase::SCI_GETLENGTH);
    for (const auto &[drawn, kept] : kDrawnAndKeptMarks) {
        for (int indicator : {drawn, kept}) {
            call(QsciScintillaBase::SCI_SETINDICATORCURRENT, indicator);
            call(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0, length);
        }
    }
    m_markMessages.clear();
    m_marksDrawn.clear();
    const int lines = LineCount();
    // Placed in the order of the text, each counted on from the one before it.
    QList<const TextMark *> inOrder;
    for (const TextMark &mark : marks)
        inOrder.append(&mark);
    std::stable_sort(inOrder.begin(), inOrder.end(), [](const TextMark *a, const TextMark *b) {
        return std::pair(a->line, a->column) < std::pair(b->line, b->column);
    });
    ColumnSpot spot{-1, 0, 0};
    for (const TextMark *each : inOrder) {
        const TextMark &mark = *each;
        if (mark.line < 0 || mark.line >= lines)
            continue;
        const long long start = positionOfColumn(mark.line, mark.column, spot);
        spot = {mark.line, mark.column, start};
        long long end = call(QsciScintillaBase::SCI_POSITIONRELATIVE, start, std::max(mark.length, 1));
        if (end <= start)
            end = std::min(start + 1, length);
        m_markMessages.append(mark.message);
        call(QsciScintillaBase::SCI_SETINDICATORCURRENT, mark.error ? kErrorMarkKept : kWarningMarkKept);
        call(QsciScintillaBase::SCI_SETINDICATORVALUE, m_markMessages.size());
        call(QsciScintillaBase::SCI_INDICATORFILLRANGE, start, end - start);
    }
    drawMarksNearWindow();
}

void TPlusMemo::drawMarksNearWindow()
{
    if (m_markMessages.isEmpty() && m_marksDrawn.isEmpty())
        return;
    const QList<Stretch> shown = VisibleStretches();
    if (shown.isEmpty())
        return;
    const long long length = call(QsciScintillaBase::SCI_GETLENGTH);
    QList<std::pair<long long, long long>> drawn;
    if (std::any_of(shown.begin(), shown.end(), [](const Stretch &s) { return s.partOfLine; })) {
        // A long line in the window: only what the window shows of it, as marks off its sides
        // would be drawn a squiggle at a time. The window's parts are few and cheap to redo.
        for (const Stretch &s : shown)
            drawn.append({s.from, s.to});
        if (drawn == m_marksDrawn && m_marksDrift == 0)
            return;
    } else {
        // Edits move the drawn marks with the kept ones; only a large one can bring marks into
        // the window that were not drawn.
        const long long from = shown.first().from;
        const long long to = std::max(from, shown.last().to);
        const long long around = std::max(kMarksAroundWindow, to - from);
        if (m_marksDrawn.size() == 1 && from >= m_marksDrawn.first().first && to <= m_marksDrawn.first().second
            && m_marksDrift < around / 2)
            return;
        drawn.append({std::max(0LL, from - around), std::min(length, to + around)});
    }
    for (const auto &[shownMark, kept] : kDrawnAndKeptMarks) {
        call(QsciScintillaBase::SCI_SETINDICATORCURRENT, shownMark);
        call(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0, length);
        for (const auto &[drawFrom, drawTo] : drawn) {
            forEachIndicatorRun(kept, drawFrom, drawTo, [this](long long begin, long long end, long long value) {
                call(QsciScintillaBase::SCI_SETINDICATORVALUE, value);
                call(QsciScintillaBase::SCI_INDICATORFILLRANGE, begin, end - begin);
            });
        }
    }
    m_marksDrawn = drawn;
    m_marksDrift = 0;
}

QList<long long> TPlusMemo::TextMarksDrawn() const
{
    QList<long long> starts;
    const long long length = call(QsciScintillaBase::SCI_GETLENGTH);
    for (int drawn : {kErrorMark, kWarningMark})
        forEachIndicatorRun(drawn, 0, length, [&starts](long long begin, long long, long long) { starts.append(begin); });
    std::sort(starts.begin(), starts.end());
    return starts;
}

void TPlusMemo::forEachIndicatorRun(int indicator, long long from, long long to,
                                    const std::function<void(long long, long long, long long)> &each) const
{
    for (long long pos = from; pos < to;) {
        const long long end = std::min<long long>(to, call(QsciScintillaBase::SCI_INDICATOREND, indicator, pos));
        if (end <= pos)
            break; // the indicator holds nothing, or nothing after pos
        if (const long long value = call(QsciScintillaBase::SCI_INDICATORVALUEAT, indicator, pos))
            each(pos, end, value);
        pos = end;
    }
}

QString TPlusMemo::markMessagesAt(long long position) const
{
    QStringList messages;
    for (int indicator : {kErrorMarkKept, kWarningMarkKept}) {
        const long long value = call(QsciScintillaBase::SCI_INDICATORVALUEAT, indicator, position);
        if (value > 0 && value <= m_markMessages.size() && (call(QsciScintillaBase::SCI_INDICATORALLONFOR, position) & (1 << indicator)))
            messages.append(m_markMessages[value - 1]);
    }
    return messages.join(QLatin1Char('\n'));
}

QString TPlusMemo::TextMarkMessages(int line, int column) const
{
    if (line < 0 || line >= LineCount())
        return QString();
    return markMessagesAt(positionOfColumn(line, column));
}

void TPlusMemo::showMarkToolTip(int position, int x, int y)
{
    const QString messages = position < 0 ? QString() : markMessagesAt(position);
    if (!messages.isEmpty())
        QToolTip::showText(m_engine->viewport()->mapToGlobal(QPoint(x, y)), messages, m_engine->viewport());
}

void TPlusMemo::GoToPosition(int line, int column)
{
    SetCaretLine(line);
    SetCaretColumn(column);
    BringCaretLineToMiddle();
    setFocus();
}

void TPlusMemo::SetPairHighlighting(bool on)
{
    m_pairHighlighting = on;
    if (on) {
        m_lexer->setPairs(m_pairs);
        m_engine->setLexer(m_lexer);
    } else {
        m_engine->setLexer(nullptr);
    }
    // A new lexer resets every style, the line numbers' among them.
    fitLineNumberMargin(true);
}

void TPlusMemo::ClearHighlightPairs()
{
    m_pairs.clear();
    if (m_pairHighlighting)
        m_lexer->setPairs(m_pairs);
}

void TPlusMemo::AddHighlightPair(const QString &start, const QString &stop, QFont::Weight weight,
                                 bool italic, int /*option*/, const QColor &background,
                                 const QColor &text)
{
    m_pairs.append({start.toUtf8(), stop.toUtf8(), weight, italic, background, text});
    if (m_pairHighlighting)
        m_lexer->setPairs(m_pairs);
}

void TPlusMemo::SetLineNumbers(bool on)
{
    m_lineNumbers = on;
    m_engine->setMarginLineNumbers(0, on);
    fitLineNumberMargin(true);
}

void TPlusMemo::fitLineNumberMargin(bool restyle)
{
    if (!m_lineNumbers) {
        m_engine->setMarginWidth(0, 0);
        m_marginDigits = 0;
        return;
    }
    // Room for at least three digits, so the text does not shift while a short page grows.
    int digits = 3;
    for (int lines = LineCount(); lines >= 1000; lines /= 10)
        ++digits;
    if (digits == m_marginDigits && !restyle)
        return;
    m_marginDigits = digits;
    m_engine->setMarginsFont(m_editorFont);
    const QByteArray widest(digits, '9');
    const long width = m_engine->SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH, (unsigned long)QsciScintillaBase::STYLE_LINENUMBER, widest.constData());
    m_engine->setMarginWidth(0, int(width) + 8);
}

int TPlusMemo::LineNumberWidth() const
{
    return int(call(QsciScintillaBase::SCI_GETMARGINWIDTHN, 0));
}

void TPlusMemo::SetWordWrap(bool on)
{
    m_engine->setWrapMode(on ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
}

bool TPlusMemo::WordWrap() const
{
    return m_engine->wrapMode() != QsciScintilla::WrapNone;
}

void TPlusMemo::ZoomIn()
{
    m_engine->zoomIn();
}

void TPlusMemo::ZoomOut()
{
    m_engine->zoomOut();
}

void TPlusMemo::SetZoom(int steps)
{
    m_engine->zoomTo(steps);
}

int TPlusMemo::Zoom() const
{
    return int(call(QsciScintillaBase::SCI_GETZOOM));
}

void TPlusMemo::SetEditorFont(const QFont &font)
{
    m_editorFont = font;
    m_engine->setFont(font);
    m_lexer->setBaseFont(font);
    if (m_pairHighlighting)
        m_lexer->setPairs(m_pairs);
    fitLineNumberMargin(true);
}

void TPlusMemo::GoToLine(int line)
{
    SetCaretLine(line);
    BringCaretLineToMiddle();
}

void TPlusMemo::BringCaretLineToMiddle()
{
    // A line at an edge of the window is easily missed and shows nothing of what follows or
    // leads to it: one outside the middle third comes to the middle.
    const int line = CaretLine();
    if (!LineInMiddleThird(line)) {
        const long long visible = call(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, line);
        call(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, std::max<long long>(0, visible - call(QsciScintillaBase::SCI_LINESONSCREEN) / 2));
    }
    // Sideways, as far as the caret needs.
    call(QsciScintillaBase::SCI_SCROLLCARET);
}

bool TPlusMemo::LineInMiddleThird(int line) const
{
    const long long shown = call(QsciScintillaBase::SCI_LINESONSCREEN);
    const long long fromTop = call(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, line) - call(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    return fromTop >= shown / 3 && fromTop < shown - shown / 3;
}

void TPlusMemo::SetTabWidth(int blanks)
{
    m_engine->setTabWidth(std::clamp(blanks, kLeastTabWidth, kMostTabWidth));
}

int TPlusMemo::TabWidth() const
{
    return m_engine->tabWidth();
}

int TPlusMemo::FirstVisibleLine() const
{
    return int(call(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE, call(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE)));
}

void TPlusMemo::SetFirstVisibleLine(int line)
{
    call(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, call(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, std::max(0, line)));
}

bool TPlusMemo::LineIsShown(int line) const
{
    const long long visible = call(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, line);
    const long long first = call(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    return visible >= first && visible < first + call(QsciScintillaBase::SCI_LINESONSCREEN);
}

bool TPlusMemo::CanUndo() const
{
    return call(QsciScintillaBase::SCI_CANUNDO) != 0;
}

bool TPlusMemo::CanRedo() const
{
    return call(QsciScintillaBase::SCI_CANREDO) != 0;
}

void TPlusMemo::Redo()
{
    ChangeBatch batch(*this);
    call(QsciScintillaBase::SCI_REDO);
}

void TPlusMemo::SetSavePoint()
{
    m_loadedSinceSavePoint = false;
    call(QsciScintillaBase::SCI_SETSAVEPOINT);
}

bool TPlusMemo::AtSavePoint() const
{
    return !m_loadedSinceSavePoint && call(QsciScintillaBase::SCI_GETMODIFY) == 0;
}

TPlusMemo::UndoStep::UndoStep(TPlusMemo &memo) : m_memo(memo)
{
    ++m_memo.m_undoStepsOpen;
    m_memo.call(QsciScintillaBase::SCI_BEGINUNDOACTION);
}

TPlusMemo::UndoStep::~UndoStep()
{
    m_memo.call(QsciScintillaBase::SCI_ENDUNDOACTION);
    --m_memo.m_undoStepsOpen;
}

void TPlusMemo::SetCaretAtPoint(const QPoint &point)
{
    call(QsciScintillaBase::SCI_GOTOPOS, call(QsciScintillaBase::SCI_POSITIONFROMPOINT, point.x(), point.y()));
}

QPoint TPlusMemo::CaretPoint() const
{
    const long long caret = caretPosition();
    return QPoint(int(call(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, caret)), int(call(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, caret)));
}

void MemoEngine::wheelEvent(QWheelEvent *e)
{
    // Ctrl and the wheel zoom, as in every desktop editor.
    if (e->modifiers() & Qt::ControlModifier) {
        const int delta = e->angleDelta().y();
        if (delta > 0)
            m_memo.ZoomIn();
        else if (delta < 0)
            m_memo.ZoomOut();
        e->accept();
        return;
    }
    QsciScintilla::wheelEvent(e);
}

namespace {

QStringList localFiles(const QMimeData *data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    return paths;
}

} // namespace

void MemoEngine::dragEnterEvent(QDragEnterEvent *e)
{
    if (!e->mimeData()->hasUrls()) {
        QsciScintilla::dragEnterEvent(e);
        return;
    }
    if (localFiles(e->mimeData()).isEmpty())
        e->ignore();
    else
        e->acceptProposedAction();
}

void MemoEngine::dragMoveEvent(QDragMoveEvent *e)
{
    if (!e->mimeData()->hasUrls()) {
        QsciScintilla::dragMoveEvent(e);
        return;
    }
    if (localFiles(e->mimeData()).isEmpty()) {
        e->ignore();
        return;
    }
    // The caret follows the pointer, so the user sees where a picture will go.
    m_memo.SetCaretAtPoint(e->position().toPoint());
    e->acceptProposedAction();
}

void MemoEngine::dropEvent(QDropEvent *e)
{
    if (!e->mimeData()->hasUrls()) {
        QsciScintilla::dropEvent(e);
        return;
    }
    const QStringList paths = localFiles(e->mimeData());
    if (paths.isEmpty()) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    m_memo.m_droppedFiles = TPlusMemo::DroppedFiles{paths, e->position().toPoint()};
}

void TPlusMemo::handOnDroppedFiles()
{
    if (m_droppedFiles) {
        const DroppedFiles dropped = *std::exchange(m_droppedFiles, std::nullopt);
        emit FilesDropped(dropped.paths, dropped.point);
    }
}

} // namespace velbrook
