// The editor control's part in the typing aids: typed characters with the text that goes in
// after them, marks over stretches of text, the completion list and its tip.
#include "editor/plus_memo.h"
#include "editor/memo_engine.h"
#include "editor/pair_lexer.h"
#include "editor/plus_memo_batch.h"

#include <QKeyEvent>
#include <algorithm>
#include <QLabel>
#include <QListWidget>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>

namespace velbrook {

namespace {

// The engine's indicators for the marks, after the ones the problem marks use.
int indicatorOf(TPlusMemo::Mark mark)
{
    return QsciScintillaBase::INDIC_CONTAINER + 4 + int(mark);
}

// The engine's colours are 0xBBGGRR.
long engineColour(const QColor &c)
{
    return long(c.red()) | (long(c.green()) << 8) | (long(c.blue()) << 16);
}

// Misspelt words, after the marks.
constexpr int kSpellingIndicator = QsciScintillaBase::INDIC_CONTAINER + 4 + int(TPlusMemo::Mark::FoundText) + 1;

constexpr int kIndicatorFlagValueFore = 1; // the indicator is drawn in the colour of its value

} // namespace

void TPlusMemo::setUpAssist()
{
    m_roomMover = new QTimer(this);
    m_roomMover->setSingleShot(true);
    m_roomMover->setInterval(0);
    connect(m_roomMover, &QTimer::timeout, this, &TPlusMemo::moveInsertionRoomToCaret);

    const auto style = [this](Mark mark, int shape, const QColor &colour, int alpha, int outlineAlpha) {
        const int indicator = indicatorOf(mark);
        call(QsciScintillaBase::SCI_INDICSETSTYLE, indicator, shape);
        call(QsciScintillaBase::SCI_INDICSETFORE, indicator, engineColour(colour));
        call(QsciScintillaBase::SCI_INDICSETALPHA, indicator, alpha);
        call(QsciScintillaBase::SCI_INDICSETOUTLINEALPHA, indicator, outlineAlpha);
        call(QsciScintillaBase::SCI_INDICSETUNDER, indicator, 1);
    };
    style(Mark::MatchingTag, QsciScintillaBase::INDIC_ROUNDBOX, QColor(0x00, 0xA0, 0x00), 60, 160);
    style(Mark::UnmatchedTag, QsciScintillaBase::INDIC_ROUNDBOX, QColor(0xE0, 0x00, 0x00), 80, 200);
    // A swatch is a solid box of the colour over the character before the value.
    style(Mark::ColourSwatch, QsciScintillaBase::INDIC_FULLBOX, Qt::black, 255, 255);
    call(QsciScintillaBase::SCI_INDICSETFLAGS, indicatorOf(Mark::ColourSwatch), kIndicatorFlagValueFore);
    call(QsciScintillaBase::SCI_INDICSETSTYLE, indicatorOf(Mark::TypedText), QsciScintillaBase::INDIC_HIDDEN);
    style(Mark::FoundText, QsciScintillaBase::INDIC_STRAIGHTBOX, QColor(0xFF, 0xC0, 0x00), 110, 220);
    // Spelling has a blue squiggle of its own: the page check's are red and orange.
    call(QsciScintillaBase::SCI_INDICSETSTYLE, kSpellingIndicator, QsciScintillaBase::INDIC_SQUIGGLEPIXMAP);
    call(QsciScintillaBase::SCI_INDICSETFORE, kSpellingIndicator, engineColour(QColor(0x20, 0x60, 0xE0)));

    // Entries hold blanks ("center (obsolete)"), so a line break separates them; the list
    // keeps the order it is given (usual entries first, obsolete ones last).
    call(QsciScintillaBase::SCI_AUTOCSETSEPARATOR, '\n');
    call(QsciScintillaBase::SCI_AUTOCSETORDER, QsciScintillaBase::SC_ORDER_CUSTOM);
    call(QsciScintillaBase::SCI_AUTOCSETIGNORECASE, 1);
    call(QsciScintillaBase::SCI_AUTOCSETCHOOSESINGLE, 0);
    call(QsciScintillaBase::SCI_AUTOCSETAUTOHIDE, 0);
    call(QsciScintillaBase::SCI_AUTOCSETMAXHEIGHT, 10);
    // The list is shown anew as the word narrows it: deleting back into the word keeps it up (to
    // widen it again) until the caret leaves the word.
    call(QsciScintillaBase::SCI_AUTOCSETCANCELATSTART, 0);

    connect(m_engine, &QsciScintillaBase::SCN_CHARADDED, this, [this](int c) { emit CharacterTyped(QChar(c)); });
    connect(m_engine, qOverload<const char *, int>(&QsciScintillaBase::SCN_AUTOCSELECTION), this,
            [this](const char *entry, int) {
                // The list inserts nothing itself: the chosen entry is handed on once the engine
                // is done with the list, so that a new list may open for the value.
                call(QsciScintillaBase::SCI_AUTOCCANCEL);
                QMetaObject::invokeMethod(this, [this, chosen = QString::fromUtf8(entry)] { emit CompletionChosen(chosen); },
                                          Qt::QueuedConnection);
            });
    connect(m_engine, &QsciScintillaBase::SCN_AUTOCSELECTIONCHANGE, this,
            [this](const char *entry, int, int) { emit CompletionHighlighted(QString::fromUtf8(entry)); });
    connect(m_engine, &QsciScintillaBase::SCN_AUTOCCANCELLED, this, &TPlusMemo::HideTip);
    connect(m_engine, &QsciScintillaBase::SCN_AUTOCCHARDELETED, this, [this] {
        if (CompletionListShown())
            emit CompletionWordShortened();
    });
    connect(m_engine, &QsciScintillaBase::SCN_UPDATEUI, this, [this] { emit ViewChanged(); });
    connect(m_engine, &QsciScintillaBase::SCN_DOUBLECLICK, this, [this](int pos, int, int) { emit DoubleClicked(pos); });
}

bool TPlusMemo::typeKey(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Space && e->modifiers() == Qt::ControlModifier) {
        emit CompletionRequested();
        return true;
    }
    const QString typed = e->text();
    const bool plainCharacter = typed.size() == 1 && typed[0].isPrint()
        && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plainCharacter && m_typingCompleter && !m_engine->isReadOnly()) {
        const TypedCompletion completion = m_typingCompleter(typed[0]);
        if (completion.typedOver) {
            HideCompletionList();
            ChangeBatch batch(*this);
            const long long caret = caretPosition();
            call(QsciScintillaBase::SCI_BEGINUNDOACTION);
            if (completion.removeBefore > 0)
                call(QsciScintillaBase::SCI_DELETERANGE, caret - completion.removeBefore, completion.removeBefore);
            call(QsciScintillaBase::SCI_GOTOPOS, completion.caretTo - completion.removeBefore);
            call(QsciScintillaBase::SCI_ENDUNDOACTION);
            emit CharacterTyped(typed[0]);
            return true;
        }
        if (!completion.text.isEmpty()) {
            HideCompletionList();
            ChangeBatch batch(*this);
            const QByteArray first = typed.toUtf8();
            const QByteArray rest = completion.text.toUtf8();
            call(QsciScintillaBase::SCI_BEGINUNDOACTION);
            m_engine->SendScintilla(QsciScintillaBase::SCI_REPLACESEL, uintptr_t(0), first.constData());
            const long long caret = caretPosition();
            m_engine->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, (unsigned long)caret, rest.constData());
            if (completion.caretAfter)
                call(QsciScintillaBase::SCI_GOTOPOS, caret + rest.size());
            call(QsciScintillaBase::SCI_ENDUNDOACTION);
            emit CharacterTyped(typed[0]);
            return true;
        }
    }
    return false;
}

long long TPlusMemo::CaretPosition() const
{
    return caretPosition();
}

void TPlusMemo::SetCaretPosition(long long pos)
{
    styleThrough(pos);
    call(QsciScintillaBase::SCI_GOTOPOS, pos);
}

void TPlusMemo::ReplaceRange(long long from, long long to, const QString &text, long long caretOffset)
{
    const QByteArray bytes = text.toUtf8();
    ChangeBatch batch(*this);
    call(QsciScintillaBase::SCI_BEGINUNDOACTION);
    call(QsciScintillaBase::SCI_SETTARGETRANGE, from, to);
    m_engine->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, uintptr_t(bytes.size()), bytes.constData());
    call(QsciScintillaBase::SCI_GOTOPOS, from + (caretOffset < 0 ? bytes.size() : std::min<long long>(caretOffset, bytes.size())));
    call(QsciScintillaBase::SCI_ENDUNDOACTION);
}

QList<TPlusMemo::Stretch> TPlusMemo::VisibleStretches() const
{
    const long long firstShown = call(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    const long long firstLine = call(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE, firstShown);
    // Past the page's end the engine answers with the line after the last.
    const long long lastLine = std::min<long long>(call(QsciScintillaBase::SCI_GETLINECOUNT) - 1,
        call(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE, firstShown + call(QsciScintillaBase::SCI_LINESONSCREEN) + 1));
    const QRect area = m_engine->viewport()->rect();
    // A little of a long line beyond the window's sides counts as shown.
    constexpr long long kAround = 256;
    QList<Stretch> stretches;
    for (long long line = firstLine; line <= lastLine; ++line) {
        const long long start = call(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
        const long long end = call(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
        if (call(QsciScintillaBase::SCI_LINELENGTH, line) < PairLexer::kLongLine) {
            if (!stretches.isEmpty() && !stretches.last().partOfLine && stretches.last().to + 2 >= start)
                stretches.last().to = end;
            else
                stretches.append({start, end, false});
            continue;
        }
        // Asking where a point of a long line falls measures the line: coloured first, it is
        // measured in the pieces its colouring cuts it into, which the engine keeps (see PairLexer).
        styleThrough(end);
        // The line after the last one shown may lie below the window, where the engine would
        // answer for another line.
        const long long top = call(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, start);
        if (top > area.bottom())
            continue;
        const long long y = std::max(0LL, top);
        const long long left = std::max(start, call(QsciScintillaBase::SCI_POSITIONFROMPOINT, 0, y) - kAround);
        const long long right = std::min(end, call(QsciScintillaBase::SCI_POSITIONFROMPOINT, area.right(), y) + kAround);
        stretches.append({left, std::max(left, right), true});
    }
    return stretches;
}

long long TPlusMemo::TextLength() const
{
    return call(QsciScintillaBase::SCI_GETLENGTH);
}

long long TPlusMemo::InsertionRoomAt() const
{
    return call(QsciScintillaBase::SCI_GETGAPPOSITION);
}

void TPlusMemo::moveInsertionRoomToCaret()
{
    const long long caret = caretPosition();
    if (std::llabs(caret - InsertionRoomAt()) < kRoomFarFrom || m_batchDepth > 0 || m_undoStepsOpen > 0
        || CompletionListShown() || call(QsciScintillaBase::SCI_GETREADONLY))
        return;
    // The engine measures a long line whole again after any edit of it (a minified page's one
    // line, seconds for a big one): there the first key pays for the room instead.
    if (call(QsciScintillaBase::SCI_LINELENGTH, call(QsciScintillaBase::SCI_LINEFROMPOSITION, caret)) >= PairLexer::kLongLine)
        return;
    moveInsertionRoomTo(caret);
}

void TPlusMemo::moveInsertionRoomTo(long long pos)
{
    // A character put in there and taken out again moves the room, with the engine told to keep
    // no undo step and send no notice: the text is the same afterwards. The target range, not
    // an insertion at the caret, so that the selection is left alone.
    const long long targetStart = call(QsciScintillaBase::SCI_GETTARGETSTART);
    const long long targetEnd = call(QsciScintillaBase::SCI_GETTARGETEND);
    const bool collectingUndo = call(QsciScintillaBase::SCI_GETUNDOCOLLECTION) != 0;
    call(QsciScintillaBase::SCI_SETMODEVENTMASK, 0);
    call(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0);
    call(QsciScintillaBase::SCI_SETTARGETRANGE, pos, pos);
    m_engine->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, 1UL, " ");
    call(QsciScintillaBase::SCI_SETTARGETRANGE, pos, pos + 1);
    m_engine->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, 0UL, "");
    call(QsciScintillaBase::SCI_SETUNDOCOLLECTION, collectingUndo);
    call(QsciScintillaBase::SCI_SETMODEVENTMASK, modificationEvents());
    call(QsciScintillaBase::SCI_SETTARGETRANGE, targetStart, targetEnd);
}

QByteArrayView TPlusMemo::BytesBetween(long long from, long long to) const
{
    const long long length = call(QsciScintillaBase::SCI_GETLENGTH);
    from = std::clamp(from, 0LL, length);
    to = std::clamp(to, from, length);
    const auto *text = reinterpret_cast<const char *>(
        m_engine->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, (unsigned long)from, long(to - from)));
    return QByteArrayView(text, to - from);
}

void TPlusMemo::AppendBytes(long long from, long long to, QByteArray &into) const
{
    const long long length = call(QsciScintillaBase::SCI_GETLENGTH);
    from = std::clamp(from, 0LL, length);
    to = std::clamp(to, from, length);
    const long long room = std::clamp(InsertionRoomAt(), from, to);
    into.append(BytesBetween(from, room));
    into.append(BytesBetween(room, to));
}

void TPlusMemo::SetMarks(Mark mark, const QList<MarkedRange> &ranges)
{
    const auto same = [](const MarkedRange &a, const MarkedRange &b) {
        return a.begin == b.begin && a.end == b.end && (a.colour.rgb() & 0xFFFFFF) == (b.colour.rgb() & 0xFFFFFF);
    };
    const auto holds = [&same](const QList<MarkedRange> &list, const MarkedRange &range) {
        return std::any_of(list.begin(), list.end(), [&](const MarkedRange &r) { return same(r, range); });
    };
    const QList<MarkedRange> old = Marks(mark);
    call(QsciScintillaBase::SCI_SETINDICATORCURRENT, indicatorOf(mark));
    for (const MarkedRange &range : old) {
        if (!holds(ranges, range))
            call(QsciScintillaBase::SCI_INDICATORCLEARRANGE, range.begin, range.end - range.begin);
    }
    for (const MarkedRange &range : ranges) {
        if (range.end <= range.begin || holds(old, range))
            continue;
        call(QsciScintillaBase::SCI_SETINDICATORVALUE,
             mark == Mark::ColourSwatch ? (engineColour(range.colour) | QsciScintillaBase::SC_INDICVALUEBIT) : 1);
        call(QsciScintillaBase::SCI_INDICATORFILLRANGE, range.begin, range.end - range.begin);
    }
}

QList<TPlusMemo::MarkedRange> TPlusMemo::Marks(Mark mark) const
{
    QList<MarkedRange> ranges;
    forEachIndicatorRun(indicatorOf(mark), 0, call(QsciScintillaBase::SCI_GETLENGTH), [&](long long begin, long long end, long long) {
        ranges.append({begin, end, mark == Mark::ColourSwatch ? *SwatchColourAt(begin) : QColor()});
    });
    return ranges;
}

void TPlusMemo::MarkTypedText(long long begin, long long end)
{
    if (end <= begin)
        return;
    // Neighbouring pieces need different numbers to stay apart; the engine keeps 24 bits.
    m_typedTextPieces = m_typedTextPieces % 0xFFFFFF + 1;
    call(QsciScintillaBase::SCI_SETINDICATORCURRENT, indicatorOf(Mark::TypedText));
    call(QsciScintillaBase::SCI_SETINDICATORVALUE, m_typedTextPieces);
    call(QsciScintillaBase::SCI_INDICATORFILLRANGE, begin, end - begin);
}

int TPlusMemo::TypedTextAt(long long pos) const
{
    if (pos < 0 || pos >= call(QsciScintillaBase::SCI_GETLENGTH))
        return 0;
    return int(call(QsciScintillaBase::SCI_INDICATORVALUEAT, indicatorOf(Mark::TypedText), pos));
}

std::optional<QColor> TPlusMemo::SwatchColourAt(long long pos) const
{
    const long value = call(QsciScintillaBase::SCI_INDICATORVALUEAT, indicatorOf(Mark::ColourSwatch), pos);
    if (value == 0)
        return std::nullopt;
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

void TPlusMemo::ShowCompletionList(int typedLength, const QStringList &entries)
{
    if (entries.isEmpty()) {
        HideCompletionList();
        return;
    }
    m_completionEntries = entries;
    const QByteArray list = entries.join(QLatin1Char('\n')).toUtf8();
    m_engine->SendScintilla(QsciScintillaBase::SCI_AUTOCSHOW, uintptr_t(typedLength), list.constData());
}

void TPlusMemo::HideCompletionList()
{
    if (call(QsciScintillaBase::SCI_AUTOCACTIVE))
        call(QsciScintillaBase::SCI_AUTOCCANCEL);
    m_completionEntries.clear();
    HideTip();
}

bool TPlusMemo::CompletionListShown() const
{
    return call(QsciScintillaBase::SCI_AUTOCACTIVE) != 0;
}

QString TPlusMemo::HighlightedCompletion() const
{
    const long index = call(QsciScintillaBase::SCI_AUTOCGETCURRENT);
    return CompletionListShown() && index >= 0 && index < m_completionEntries.size()
        ? m_completionEntries[index] : QString();
}

void TPlusMemo::ShowTip(long long pos, const QString &text)
{
    // The engine's own call tip would close the completion list, so the tip is a label of its
    // own, beside the list when one is shown, else below the position.
    m_tip = text;
    if (!m_tipLabel) {
        m_tipLabel = new QLabel(this, Qt::ToolTip);
        m_tipLabel->setObjectName(QStringLiteral("CompletionTip"));
        m_tipLabel->setWordWrap(true);
        m_tipLabel->setMaximumWidth(420);
        m_tipLabel->setMargin(4);
        m_tipLabel->setForegroundRole(QPalette::ToolTipText);
        m_tipLabel->setBackgroundRole(QPalette::ToolTipBase);
        m_tipLabel->setAutoFillBackground(true);
        m_tipLabel->setFrameStyle(QFrame::Box | QFrame::Plain);
    }
    m_tipLabel->setText(text);
    m_tipLabel->adjustSize();
    placeTip(pos);
    // A list shown anew (narrowed or widened) takes its size once the event loop turns.
    QTimer::singleShot(0, m_tipLabel, [this, pos] { placeTip(pos); });
    m_tipLabel->show();
}

void TPlusMemo::placeTip(long long pos)
{
    // Beside the list when one is shown, else below the position.
    QPoint at;
    const auto lists = findChildren<QListWidget *>();
    const auto shownList = std::find_if(lists.begin(), lists.end(), [](QListWidget *l) { return l->isVisible(); });
    if (shownList != lists.end()) {
        at = (*shownList)->mapToGlobal(QPoint((*shownList)->width() + 2, 0));
    } else {
        const int x = int(call(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, pos));
        const int y = int(call(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, pos) + call(QsciScintillaBase::SCI_TEXTHEIGHT, call(QsciScintillaBase::SCI_LINEFROMPOSITION, pos)));
        at = m_engine->viewport()->mapToGlobal(QPoint(x, y));
    }
    m_tipLabel->move(at);
}

void TPlusMemo::HideTip()
{
    m_tip.clear();
    if (m_tipLabel)
        m_tipLabel->hide();
}

bool TPlusMemo::TipShown() const
{
    return m_tipLabel && m_tipLabel->isVisible();
}

void TPlusMemo::SetSpellingMarks(long long from, long long to, const QList<ByteRange> &words)
{
    const long long length = call(QsciScintillaBase::SCI_GETLENGTH);
    from = std::clamp(from, 0LL, length);
    to = std::clamp(to, from, length);
    call(QsciScintillaBase::SCI_SETINDICATORCURRENT, kSpellingIndicator);
    call(QsciScintillaBase::SCI_INDICATORCLEARRANGE, from, to - from);
    call(QsciScintillaBase::SCI_SETINDICATORVALUE, 1);
    for (const auto &[begin, end] : words) {
        const long long b = std::clamp(begin, from, to);
        const long long e = std::clamp(end, b, to);
        if (e > b)
            call(QsciScintillaBase::SCI_INDICATORFILLRANGE, b, e - b);
    }
}

QList<TPlusMemo::ByteRange> TPlusMemo::SpellingMarks() const
{
    QList<ByteRange> ranges;
    forEachIndicatorRun(kSpellingIndicator, 0, call(QsciScintillaBase::SCI_GETLENGTH),
                        [&ranges](long long begin, long long end, long long) { ranges.append({begin, end}); });
    return ranges;
}

std::optional<TPlusMemo::ByteRange> TPlusMemo::SpellingMarkAt(long long pos) const
{
    const long long length = call(QsciScintillaBase::SCI_GETLENGTH);
    // A click just after a word still means it.
    for (const long long at : {pos, pos - 1}) {
        if (at < 0 || at >= length || !call(QsciScintillaBase::SCI_INDICATORVALUEAT, kSpellingIndicator, at))
            continue;
        return ByteRange{call(QsciScintillaBase::SCI_INDICATORSTART, kSpellingIndicator, at),
                         call(QsciScintillaBase::SCI_INDICATOREND, kSpellingIndicator, at)};
    }
    return std::nullopt;
}

std::pair<int, int> TPlusMemo::LineAndColumnOf(long long pos) const
{
    const int line = int(call(QsciScintillaBase::SCI_LINEFROMPOSITION, pos));
    const long long start = call(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    return {line, int(call(QsciScintillaBase::SCI_COUNTCHARACTERS, start, pos))};
}

void TPlusMemo::AddContextItems(QMenu &menu, long long position) const
{
    if (m_contextItems)
        m_contextItems(menu, position);
}

void MemoEngine::contextMenuEvent(QContextMenuEvent *e)
{
    QMenu *menu = createStandardContextMenu();
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    long long position = call(SCI_GETCURRENTPOS);
    if (e->reason() == QContextMenuEvent::Mouse) {
        const QPoint at = viewport()->mapFromGlobal(e->globalPos());
        position = call(SCI_POSITIONFROMPOINT, at.x(), at.y());
    }
    m_memo.AddContextItems(*menu, position);
    menu->popup(e->globalPos());
}

} // namespace velbrook
