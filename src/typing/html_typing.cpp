#include "typing/html_typing.h"

#include "editor/plus_memo.h"
#include "typing/html_context.h"
#include "typing/wrap_tag.h"

#include <QThreadPool>
#include <QtConcurrent>
#include <algorithm>
#include <limits>
#include <utility>

namespace velbrook::typing {

namespace {

const QString kObsoleteSuffix = QStringLiteral(" (obsolete)");
// What follows a CSS property taken from the completion list, before its value.
const QString kPropertySeparator = QStringLiteral(": ");

// Read beyond the aids' own window, so that a stretch never ends where they would look.
constexpr long long kStretchMargin = 8 * 1024;

// The record of open elements is read from the user's first key or click in the text on, on a
// worker, a stretch of kLearningStretch bytes at a time (about 10 ms there; copying it takes the
// window under a millisecond), so that neither opening a page nor typing waits for it. After an
// edit before the part read, reading starts again only once typing has paused this long.
constexpr int kQuietBeforeLearning = 100;
constexpr qsizetype kLearningStretch = 4 * 1024 * 1024;
// "</" typed beyond what has been read reads on up to the "<" there and then, a slice of this
// many bytes at a time (a slice that spans the engine's gap moves it that far).
constexpr qsizetype kCatchUpSlice = 1024 * 1024;

} // namespace

QString listEntry(const CompletionItem &item)
{
    return item.obsolete ? item.name + kObsoleteSuffix : item.name;
}

QString tipOf(const CompletionItem &item)
{
    return item.obsolete ? HtmlTyping::tr("Obsolete. ") + item.description : item.description;
}

HtmlTyping::HtmlTyping(TPlusMemo &memo, QObject *parent) : QObject(parent), m_memo(memo)
{
    // The completion table takes a few milliseconds and megabytes to read: it is read beside
    // the first key or mouse button the user presses in the text, so that a start or an open
    // that goes no further never pays for it, and a list shown at the first key typed waits for
    // it little (the engine makes room for that key meanwhile, far from the last edit a long job).
    connect(&m_memo, &TPlusMemo::UserInput, this, [] { QThreadPool::globalInstance()->start([] { WebData::builtIn(); }); },
            Qt::SingleShotConnection);
    m_memo.SetTypingCompleter([this](QChar c) {
        // A move not seen yet counts before the key does.
        caretMoved();
        m_typing = true;
        TPlusMemo::TypedCompletion completion;
        if (m_memo.HasSelection())
            return completion;
        const long long caret = m_memo.CaretPosition();
        if (const auto over = typedOverSeparator(caret, c))
            return *over;
        if (!m_closingTags || pageKind() != PageKind::Html)
            return completion;
        const Stretch s = stretchAround(caret, caret);
        if (const auto over = typedOver(s, caret, c))
            return *over;
        if (c == QLatin1Char('>')) {
            completion.text = QString::fromUtf8(closingTagForGreaterThan(s.text, s.at(caret)));
            if (!completion.text.isEmpty())
                m_endTagToMark = {caret + 1, completion.text.toUtf8().size()};
        } else if (c == QLatin1Char('/') && s.at(caret) > 0 && s.text[s.at(caret) - 1] == '<') {
            const QByteArray rest = endTagBefore(caret);
            completion.text = QString::fromUtf8(rest);
            completion.caretAfter = true;
            if (!rest.isEmpty())
                m_echo = {caret + 1 + rest.size(), rest, {}};
        }
        return completion;
    });
    connect(&m_memo, &TPlusMemo::CharacterTyped, this, &HtmlTyping::characterTyped);
    connect(&m_memo, &TPlusMemo::CaretMoved, this, [this] {
        if (!m_typing)
            caretMoved();
    });
    connect(&m_memo, &TPlusMemo::CompletionRequested, this, &HtmlTyping::ShowCompletions);
    connect(&m_memo, &TPlusMemo::CompletionWordShortened, this, &HtmlTyping::ShowCompletions);
    connect(&m_memo, &TPlusMemo::CompletionChosen, this, &HtmlTyping::completionChosen);
    connect(&m_memo, &TPlusMemo::CompletionHighlighted, this, &HtmlTyping::completionHighlighted);
    connect(&m_memo, &TPlusMemo::ViewChanged, this, &HtmlTyping::RefreshMarks);
    connect(&m_memo, &TPlusMemo::DoubleClicked, this, &HtmlTyping::doubleClicked);
    m_learning.setSingleShot(true);
    connect(&m_learning, &QTimer::timeout, this, &HtmlTyping::learnOpenElements);
    connect(&m_memo, &TPlusMemo::TextChangedFrom, this, &HtmlTyping::textChangedFrom);
    connect(&m_memo, &TPlusMemo::UserInput, this, &HtmlTyping::userInput);
    connect(&m_recordReading, &QFutureWatcherBase::finished, this, &HtmlTyping::recordReadingDone);
    // A page opened is read only once the user goes on to a key or a click in it, like the first.
    connect(&m_memo, &TPlusMemo::Loaded, this, [this] {
        forgetTypedOver();
        m_learningWanted = false;
        m_learning.stop();
    });
}

void HtmlTyping::SetClosingTags(bool on)
{
    m_closingTags = on;
    if (on && m_learningWanted && !m_openElementsLearnt)
        m_learning.start(kQuietBeforeLearning);
}

void HtmlTyping::userInput()
{
    m_typing = false; // a key is put in before the next one is pressed
    if (m_learningWanted)
        return;
    m_learningWanted = true;
    if (!m_openElementsLearnt)
        m_learning.start(0);
}

void HtmlTyping::caretMoved()
{
    const long long caret = m_memo.CaretPosition();
    if (caret == m_caretSeen)
        return;
    if (!m_changedSinceSeen)
        forgetTypedOver();
    m_caretSeen = caret;
    m_changedSinceSeen = false;
}

void HtmlTyping::forgetTypedOver()
{
    m_echo = {};
    m_separator = {};
    if (m_typedTextMarked)
        m_memo.SetMarks(TPlusMemo::Mark::TypedText, {});
    m_typedTextMarked = false;
}

void HtmlTyping::textChangedFrom(long long pos)
{
    m_changedSinceSeen = true;
    // An edit beyond the part read (typing at the caret while the reading comes on from above)
    // costs the record nothing: the reading goes on. One before it waits for a pause in typing.
    const bool cut = pos < m_openElements.learntTo();
    m_openElements.forgetFrom(pos);
    if (m_reading.running && pos < m_reading.end)
        m_reading.stale = true;
    m_openElementsLearnt = false;
    if (!m_learningWanted)
        return;
    if (cut)
        m_learning.start(kQuietBeforeLearning);
    else if (!m_learning.isActive())
        m_learning.start(0);
}

void HtmlTyping::learnOpenElements()
{
    if (!m_closingTags || pageKind() != PageKind::Html || m_reading.running || m_openElementsLearnt)
        return;
    const qsizetype size = m_memo.TextLength();
    const qsizetype from = m_openElements.learntTo();
    const qsizetype end = std::min(size, from + std::max(kLearningStretch, m_openElements.nextReadAtLeast()));
    m_reading = {true, false, end, end >= size};
    QByteArray text;
    text.reserve(end - from);
    m_memo.AppendBytes(from, end, text);
    // Read as if the text ended with the stretch: a token cut there is read again with the next.
    m_recordReading.setFuture(QtConcurrent::run(
        [record = m_openElements, text = std::move(text), from, end]() mutable {
            record.learn([&](qsizetype a, qsizetype b) { return QByteArrayView(text).sliced(a - from, b - a); },
                         end, end - from);
            return record;
        }));
}

void HtmlTyping::recordReadingDone()
{
    if (!m_reading.running)
        return; // taken in already
    m_reading.running = false;
    if (m_reading.stale) {
        if (m_learningWanted && !m_learning.isActive())
            m_learning.start(kQuietBeforeLearning);
        return;
    }
    m_openElements = m_recordReading.result();
    m_openElementsLearnt = m_reading.toTheEnd;
    if (!m_openElementsLearnt)
        m_learning.start(0); // the next stretch once the events waiting now are handled
}

void HtmlTyping::finishRecordReading()
{
    if (!m_reading.running)
        return;
    m_recordReading.waitForFinished();
    recordReadingDone();
}

void HtmlTyping::learnUpTo(long long pos)
{
    const auto read = [this](qsizetype from, qsizetype to) { return m_memo.BytesBetween(from, to); };
    const qsizetype size = m_memo.TextLength();
    while (m_openElements.learntTo() + OpenElementRecord::kSpacing < pos) {
        const qsizetype slice = std::min<qsizetype>(kCatchUpSlice, pos - m_openElements.learntTo());
        if (m_openElements.learn(read, size, slice)) {
            m_openElementsLearnt = true;
            return;
        }
    }
}

QByteArray HtmlTyping::endTagBefore(long long caret)
{
    // Only a reading from the page start knows whether a comment or a script opened far back
    // still holds the "<": the record is read on up to it now if it has not come so far (what
    // is read now is not read again), and the answer is read on from its last point before it.
    const long long less = caret - 1;
    finishRecordReading();
    learnUpTo(less);
    const std::optional<ScanState> known = m_openElements.stateBefore(less, std::numeric_limits<qsizetype>::max());
    if (!known) // not reached: the record starts at the page start
        return QByteArray();
    const long long from = known->at;
    return endTagForSlash(m_memo.BytesBetween(from, caret), caret - from, known->relativeTo(from));
}

HtmlTyping::Stretch HtmlTyping::stretchAround(long long from, long long to) const
{
    const long long begin = std::max(0LL, from - kContextWindow - kStretchMargin);
    return {m_memo.BytesBetween(begin, to + kContextWindow + kStretchMargin), begin}; // kept within the page
}

ColourValue HtmlTyping::inPage(const Stretch &s, ColourValue value)
{
    value.begin += s.offset;
    value.end += s.offset;
    return value;
}

std::optional<TPlusMemo::TypedCompletion> HtmlTyping::typedOver(const Stretch &s, long long caret, QChar c)
{
    const QByteArrayView text = s.text;
    const qsizetype at = s.at(caret);
    TPlusMemo::TypedCompletion over;
    over.typedOver = true;
    const char typed = c.unicode() < 0x80 ? char(c.unicode()) : '\0';
    // "</" completed to "</p>": typing the "p>" as well goes over it instead of doubling it.
    const Echo echo = std::exchange(m_echo, Echo());
    if (caret == echo.at && !echo.rest.isEmpty() && echo.rest.front() == typed) {
        m_echo = {caret, echo.rest.mid(1), echo.typed + typed};
        over.caretTo = caret;
        return over;
    }
    // What was taken as going over the end tag turns out to be new text ("</b>", then "bold"):
    // it goes in before the character that tells.
    if (caret == echo.at && !echo.typed.isEmpty() && !echo.rest.isEmpty())
        m_memo.ReplaceSelection(QString::fromLatin1(echo.typed));
    const int piece = m_memo.TypedTextAt(caret);
    if (piece == 0 || typed == '\0')
        return std::nullopt;
    // "<" typed just before an end tag written for the user, then "/": the user is writing that
    // end tag by hand, so the caret goes into it.
    if (typed == '/' && at > 0 && text[at - 1] == '<' && m_memo.TypedTextAt(caret - 1) != piece
        && text.sliced(at).startsWith("</")) {
        over.removeBefore = 1;
        over.caretTo = caret + 2;
        return over;
    }
    // Inside that end tag, each character typed as it stands goes over it.
    if (at > 0 && m_memo.TypedTextAt(caret - 1) == piece && at < text.size() && text[at] == typed) {
        over.caretTo = caret + 1;
        return over;
    }
    return std::nullopt;
}

std::optional<TPlusMemo::TypedCompletion> HtmlTyping::typedOverSeparator(long long caret, QChar c)
{
    // The ": " written after a property taken from the list: the colon or the blank the user
    // types by habit right after it is already there. Whatever else is typed ends it.
    const Echo separator = std::exchange(m_separator, Echo());
    if (caret != separator.at || c.unicode() >= 0x80)
        return std::nullopt;
    const qsizetype typed = separator.rest.indexOf(char(c.unicode()));
    if (typed < 0)
        return std::nullopt;
    m_separator = {caret, separator.rest.mid(typed + 1), {}};
    TPlusMemo::TypedCompletion over;
    over.typedOver = true;
    over.caretTo = caret;
    return over;
}

void HtmlTyping::characterTyped(QChar c)
{
    // Wherever the key took the caret, typing took it there.
    m_typing = false;
    m_caretSeen = m_memo.CaretPosition();
    m_changedSinceSeen = false;
    if (m_endTagToMark.length > 0) {
        m_memo.MarkTypedText(m_endTagToMark.at, m_endTagToMark.at + m_endTagToMark.length);
        m_typedTextMarked = true;
        m_endTagToMark = {};
    }
    // A list follows the word being typed; "<", a blank in a tag, "=", a quote or a colon may
    // start one.
    if (c.isLetterOrNumber() || QStringLiteral("<-_ =\"':;{").contains(c) || m_memo.CompletionListShown())
        ShowCompletions();
}

void HtmlTyping::ShowCompletions()
{
    const long long caret = m_memo.CaretPosition();
    const Stretch s = stretchAround(caret, caret);
    Completions found = completionsAt(s.text, s.at(caret), pageKind());
    if (found.wordBegin >= 0)
        found.wordBegin += s.offset;
    if (found.items.isEmpty()) {
        m_shown = found;
        m_memo.HideCompletionList();
        m_memo.HideTip();
        return;
    }
    // The list narrows to the entries that start with the word as it grows, and widens again as
    // it shrinks; it is made anew only when its entries change.
    QStringList entries;
    entries.reserve(found.items.size());
    for (const CompletionItem &item : std::as_const(found.items))
        entries.append(listEntry(item));
    const bool same = m_memo.CompletionListShown() && found.what == m_shown.what && found.wordBegin == m_shown.wordBegin
        && entries == m_memo.ShownCompletionList();
    m_shown = std::move(found);
    if (same)
        return;
    const int typed = QString::fromUtf8(s.text.sliced(s.at(m_shown.wordBegin), caret - m_shown.wordBegin)).size();
    m_memo.ShowCompletionList(typed, entries);
    completionHighlighted(m_memo.HighlightedCompletion());
}

void HtmlTyping::completionHighlighted(const QString &entry)
{
    for (const CompletionItem &item : std::as_const(m_shown.items)) {
        if (listEntry(item) == entry && !item.description.isEmpty()) {
            m_memo.ShowTip(m_memo.CaretPosition(), tipOf(item));
            return;
        }
    }
    m_memo.HideTip();
}

void HtmlTyping::completionChosen(const QString &entry)
{
    m_memo.HideTip();
    QString name = entry;
    if (name.endsWith(kObsoleteSuffix))
        name.chop(kObsoleteSuffix.size());
    const long long caret = m_memo.CaretPosition();
    const QByteArrayView next = m_memo.BytesBetween(caret, caret + 1);
    const Completions::What what = m_shown.what;
    if (m_shown.wordBegin < 0 || m_shown.wordBegin > caret)
        return;
    // An attribute comes with its quotes and a property with its colon, the caret where the
    // value goes, unless the value is written already.
    const bool valueFollows = next == "=" || next == ":";
    if (what == Completions::Attributes && !valueFollows) {
        m_memo.ReplaceRange(m_shown.wordBegin, caret, name + QStringLiteral("=\"\""), name.toUtf8().size() + 2);
        ShowCompletions();
    } else if (what == Completions::CssProperties && !valueFollows) {
        m_memo.ReplaceRange(m_shown.wordBegin, caret, name + kPropertySeparator);
        m_separator = {m_memo.CaretPosition(), kPropertySeparator.toUtf8(), {}};
        ShowCompletions();
    } else {
        m_memo.ReplaceRange(m_shown.wordBegin, caret, name);
        m_shown = Completions();
    }
}

void HtmlTyping::RefreshMarks()
{
    if (m_refreshing)
        return;
    m_refreshing = true;
    QList<TPlusMemo::MarkedRange> matching;
    QList<TPlusMemo::MarkedRange> unmatched;
    if (pageKind() == PageKind::Html) {
        const long long caret = m_memo.CaretPosition();
        const Stretch s = stretchAround(caret, caret);
        if (const std::optional<TagMatch> m = matchTagAt(s.text, s.at(caret), kContextWindow)) {
            QList<TPlusMemo::MarkedRange> &marks = m->status == TagMatch::Unmatched ? unmatched : matching;
            marks.append({s.offset + m->nameBegin, s.offset + m->nameEnd, QColor()});
            if (m->status == TagMatch::Matched)
                marks.append({s.offset + m->partnerNameBegin, s.offset + m->partnerNameEnd, QColor()});
        }
    }
    m_memo.SetMarks(TPlusMemo::Mark::MatchingTag, matching);
    m_memo.SetMarks(TPlusMemo::Mark::UnmatchedTag, unmatched);
    QList<TPlusMemo::MarkedRange> swatches;
    for (const TPlusMemo::Stretch &shown : m_memo.VisibleStretches()) {
        const Stretch s = stretchAround(shown.from, shown.to);
        for (const ColourValue &found : coloursIn(s.text, s.at(shown.from), s.at(shown.to), pageKind())) {
            const ColourValue v = inPage(s, found);
            if (v.begin > 0)
                swatches.append({v.begin - 1, v.begin, v.colour});
        }
    }
    m_memo.SetMarks(TPlusMemo::Mark::ColourSwatch, swatches);
    m_refreshing = false;
}

void HtmlTyping::doubleClicked(long long pos)
{
    if (!m_memo.SwatchColourAt(pos))
        return;
    const Stretch s = stretchAround(pos + 1, pos + 1);
    if (const std::optional<ColourValue> value = colourAt(s.text, s.at(pos + 1), pageKind()))
        emit ColourDoubleClicked(inPage(s, *value));
}

bool HtmlTyping::JumpToMatchingTag()
{
    // A start tag's partner lies after it, and the reading forward stops there; an end tag's
    // lies before it, and the reading back goes only as far as the nesting needs, four times
    // as far each time.
    const long long caret = m_memo.CaretPosition();
    for (long long back = kContextWindow;; back *= 4) {
        const long long from = std::max(0LL, caret - back - kStretchMargin);
        const Stretch s{m_memo.BytesBetween(from, std::numeric_limits<long long>::max()), from};
        const std::optional<TagMatch> m = matchTagAt(s.text, s.at(caret), back, -1);
        if (m && m->status == TagMatch::Unknown)
            continue; // the reading began after the page start: it is begun further back
        if (!m || m->status != TagMatch::Matched)
            return false;
        m_memo.SetCaretPosition(s.offset + m->partnerNameBegin);
        return true;
    }
}

bool HtmlTyping::WrapSelectionIn(const QString &typed)
{
    const std::optional<WrapTags> tags = wrapTagsFor(typed);
    if (!tags)
        return false;
    m_memo.ReplaceSelection(tags->open + m_memo.SelectedText() + tags->close);
    return true;
}

std::optional<ColourValue> HtmlTyping::ColourAtCaret() const
{
    const long long caret = m_memo.CaretPosition();
    const Stretch s = stretchAround(caret, caret);
    const std::optional<ColourValue> value = colourAt(s.text, s.at(caret), pageKind());
    return value ? std::optional(inPage(s, *value)) : std::nullopt;
}

void HtmlTyping::ReplaceColour(const ColourValue &value, const QColor &colour)
{
    const QByteArrayView old = m_memo.BytesBetween(value.begin, value.end);
    m_memo.ReplaceRange(value.begin, value.end, formatColourLike(old, colour));
}

} // namespace velbrook::typing
