#include "editor/text_search.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstring>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace velbrook {

namespace {

char foldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The character that starts at `pos` (U+FFFD for bytes that are not UTF-8).
char32_t characterAt(QByteArrayView text, qsizetype pos)
{
    if (static_cast<unsigned char>(text[pos]) < 0x80)
        return char32_t(text[pos]);
    qsizetype end = pos + 1;
    while (end < text.size() && end - pos < 4 && isContinuationByte(text[end]))
        ++end;
    const QString decoded = QString::fromUtf8(text.sliced(pos, end - pos));
    return decoded.isEmpty() ? 0 : decoded.toUcs4().value(0);
}

// The character that ends right before `pos`.
char32_t characterBefore(QByteArrayView text, qsizetype pos)
{
    qsizetype start = pos - 1;
    while (start > 0 && pos - start < 4 && isContinuationByte(text[start]))
        --start;
    return characterAt(text, start);
}

// The same rule for a regular expression: a match that starts (ends) with a word character has
// none before (after) it.
const QString kWordCharacter = QStringLiteral("[\\p{L}\\p{N}\\p{M}\\p{Pc}]");

QString wholeWordPattern(const QString &pattern)
{
    const QString &w = kWordCharacter;
    return QStringLiteral("(?:(?<!%1)|(?!%1))(?:%2)(?:(?!%1)|(?<!%1))").arg(w, pattern);
}

// How many UTF-16 units the UTF-8 sequence led by this byte decodes to.
int utf16Units(char lead)
{
    return static_cast<unsigned char>(lead) >= 0xF0 ? 2 : 1;
}

int utf8Length(char lead)
{
    const auto b = static_cast<unsigned char>(lead);
    return b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
}

// Walks a piece of UTF-8 text and the UTF-16 copy made of it side by side, forward only.
struct PieceCursor {
    QByteArrayView text;
    qsizetype byte;
    qsizetype unit = 0;
    qsizetype toUnit(qsizetype target)
    {
        while (unit < target && byte < text.size()) {
            unit += utf16Units(text[byte]);
            byte = std::min(text.size(), byte + utf8Length(text[byte]));
        }
        return byte;
    }
    qsizetype toByte(qsizetype target)
    {
        while (byte < target) {
            unit += utf16Units(text[byte]);
            byte += utf8Length(text[byte]);
        }
        return unit;
    }
};

// The start of the line that holds `pos`, looked for no further back than `limit`; failing
// that, the start of the character at `limit`.
qsizetype lineStartOf(QByteArrayView text, qsizetype pos, qsizetype limit)
{
    if (pos <= limit)
        return limit;
    const void *hit = memrchr(text.data() + limit, '\n', size_t(pos - limit));
    if (hit)
        return static_cast<const char *>(hit) - text.data() + 1;
    while (limit > 0 && isContinuationByte(text[limit]))
        --limit;
    return limit;
}

// A piece is decoded from UTF-8 into valid UTF-16, so the engine need not check it again at each
// match (a check reads the whole piece).
constexpr auto kMadeByDecoding = QRegularExpression::DontCheckSubjectStringMatchOption;

// What one search through a piece's bytes needs of its own: the place for a match and a stack for
// the compiled matcher, as large as the UTF-16 engine allows itself before it gives up.
struct MatchData {
    explicit MatchData(const pcre2_code *code)
        : match(pcre2_match_data_create_from_pattern(code, nullptr)), context(pcre2_match_context_create(nullptr)),
          stack(pcre2_jit_stack_create(32 * 1024, 512 * 1024, nullptr))
    {
        pcre2_jit_stack_assign(context, nullptr, stack);
    }
    ~MatchData()
    {
        pcre2_jit_stack_free(stack);
        pcre2_match_context_free(context);
        pcre2_match_data_free(match);
    }
    MatchData(const MatchData &) = delete;
    MatchData &operator=(const MatchData &) = delete;
    pcre2_match_data *match;
    pcre2_match_context *context;
    pcre2_jit_stack *stack;
};

// The expression compiled for UTF-8 text with the same options, and made into machine code.
std::shared_ptr<pcre2_code> compileForBytes(const QString &pattern, bool matchCase)
{
    const QByteArray written = pattern.toUtf8();
    uint32_t flags = PCRE2_UTF | PCRE2_UCP | PCRE2_MULTILINE;
    if (!matchCase)
        flags |= PCRE2_CASELESS;
    int error = 0;
    PCRE2_SIZE at = 0;
    pcre2_code *code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(written.constData()), PCRE2_SIZE(written.size()),
                                     flags, &error, &at, nullptr);
    if (!code)
        return {};
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    return std::shared_ptr<pcre2_code>(code, pcre2_code_free);
}

// How much of a piece cut inside a long line is read again with the next piece, so that a
// match across the cut is found whole.
constexpr qsizetype kOverlap = 4096;

} // namespace

bool isUnicodeWordCharacter(char32_t c)
{
    if (c < 0x80)
        return std::isalnum(int(c)) || c == '_';
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Punctuation_Connector:
        return true;
    default:
        return QChar::isLetterOrNumber(c);
    }
}

TextSearch::TextSearch(const QString &pattern, const SearchOptions &options)
    : m_pattern(pattern), m_options(options), m_needle(pattern.toUtf8())
{
    const bool asciiOnly = std::none_of(m_needle.begin(), m_needle.end(), [](char c) { return c & 0x80; });
    // Letters beyond A to Z are folded by the regular expression engine, which knows their cases.
    m_useRegex = options.regularExpression || (!options.matchCase && options.foldAllLetters && !asciiOnly);
    if (!m_useRegex || pattern.isEmpty())
        return;
    const QString written = options.regularExpression ? pattern : QRegularExpression::escape(pattern);
    // Unicode properties make \w, \d and \b read every script, as whole words do.
    QRegularExpression::PatternOptions flags = QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::MultilineOption;
    if (!options.matchCase)
        flags |= QRegularExpression::CaseInsensitiveOption;
    // The error is told of the pattern as the user wrote it, before it is wrapped for whole words.
    m_regex = QRegularExpression(written, flags);
    if (!m_regex.isValid()) {
        const qsizetype offset = m_regex.patternErrorOffset();
        const qsizetype character = QStringView(written).left(std::max<qsizetype>(0, offset)).toUcs4().size() + 1;
        m_error = QCoreApplication::translate("TextSearch", "%1 at character %2").arg(m_regex.errorString()).arg(character);
        return;
    }
    if (options.wholeWord)
        m_regex.setPattern(wholeWordPattern(written));
    m_regex.optimize();
    m_code = compileForBytes(m_regex.pattern(), options.matchCase);
}

bool TextSearch::literalMatchAt(QByteArrayView text, qsizetype pos, qsizetype to) const
{
    const qsizetype n = m_needle.size();
    if (pos < 0 || pos + n > to)
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        const char a = text[pos + i];
        const char b = m_needle[i];
        if (a != b && (m_options.matchCase || foldAscii(a) != foldAscii(b)))
            return false;
    }
    if (m_options.wholeWord) {
        // A needle that starts or ends with punctuation may touch a word on that side.
        if (pos > 0 && isUnicodeWordCharacter(characterAt(m_needle, 0)) && isUnicodeWordCharacter(characterBefore(text, pos)))
            return false;
        if (pos + n < text.size() && isUnicodeWordCharacter(characterBefore(m_needle, n))
            && isUnicodeWordCharacter(characterAt(text, pos + n)))
            return false;
    }
    return true;
}

void TextSearch::scanForward(QByteArrayView text, qsizetype from, qsizetype to,
                             const std::function<bool(const TextMatch &)> &each) const
{
    const qsizetype n = m_needle.size();
    if (n == 0 || to - from < n)
        return;
    const char first = m_needle[0];
    const bool foldFirst = !m_options.matchCase && ((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'));
    const char lowerFirst = foldFirst ? foldAscii(first) : first;
    const char upperFirst = char(std::toupper(static_cast<unsigned char>(lowerFirst)));
    // Jump from one place where the first character can match to the next; with case folding,
    // both letter cases are followed, each remembered until passed, so that the text is read
    // once however many matches it holds.
    const char *data = text.data();
    const qsizetype last = to - n;
    auto next = [&](char c, qsizetype pos) -> qsizetype {
        if (pos > last)
            return -1;
        const void *hit = std::memchr(data + pos, c, size_t(last + 1 - pos));
        return hit ? static_cast<const char *>(hit) - data : -1;
    };
    qsizetype lower = next(lowerFirst, from);
    qsizetype upper = foldFirst ? next(upperFirst, from) : -1;
    qsizetype after = from; // matches do not overlap
    while (lower >= 0 || upper >= 0) {
        const bool takeLower = upper < 0 || (lower >= 0 && lower < upper);
        const qsizetype pos = takeLower ? lower : upper;
        if (pos >= after && literalMatchAt(text, pos, to)) {
            if (!each(TextMatch{pos, pos + n, {}}))
                return;
            after = pos + n;
        }
        if (takeLower)
            lower = next(lowerFirst, std::max(pos + 1, after));
        else
            upper = next(upperFirst, std::max(pos + 1, after));
    }
}

qsizetype TextSearch::scanBackward(QByteArrayView text, qsizetype from, qsizetype to) const
{
    for (qsizetype pos = to - m_needle.size(); pos >= from; --pos) {
        if (literalMatchAt(text, pos, to))
            return pos;
    }
    return -1;
}

TextMatch TextSearch::findForward(QByteArrayView text, qsizetype from, qsizetype to) const
{
    TextMatch found;
    forEachMatch(text, from, to, [&found](const TextMatch &match) {
        found = match;
        return false;
    });
    return found;
}

TextMatch TextSearch::findBackward(QByteArrayView text, qsizetype to, qsizetype from) const
{
    to = to < 0 ? text.size() : std::min(to, text.size());
    from = std::clamp<qsizetype>(from, 0, to);
    if (!isUsable())
        return {};
    if (!m_useRegex) {
        const qsizetype pos = scanBackward(text, from, to);
        return pos < 0 ? TextMatch{} : TextMatch{pos, pos + m_needle.size(), {}};
    }
    // Piece by piece back from `to`, each beginning at a line start: the last match of the
    // nearest piece that holds one.
    for (qsizetype end = to; end > from;) {
        const qsizetype start = lineStartOf(text, std::max(from, end - kPiece), from);
        TextMatch last;
        regexForEach(text, start, end, [&last](const TextMatch &match) {
            last = match;
            return true;
        }, false);
        if (last.found())
            return last;
        end = start > from ? start - 1 : from; // before the line end that precedes the piece
    }
    return {};
}

void TextSearch::forEachMatch(QByteArrayView text, qsizetype from, qsizetype to,
                              const std::function<bool(const TextMatch &)> &each, bool groups) const
{
    to = to < 0 ? text.size() : std::min(to, text.size());
    from = std::clamp<qsizetype>(from, 0, to);
    if (!isUsable())
        return;
    if (m_useRegex) {
        regexForEach(text, from, to, each, groups);
        return;
    }
    scanForward(text, from, to, each);
}

bool TextSearch::regexForEach(QByteArrayView text, qsizetype from, qsizetype to,
                              const std::function<bool(const TextMatch &)> &each, bool groups) const
{
    qsizetype pos = from;
    while (pos < to) {
        // A piece of whole lines where it can be: a match lies within one line, so none is cut.
        // The piece begins at the line start, so that "^" and look-behinds see what is before.
        const qsizetype start = lineStartOf(text, pos, std::max<qsizetype>(0, pos - kPiece));
        qsizetype end = to;
        bool cut = false;
        if (to - pos > kPiece) {
            const qsizetype want = pos + kPiece;
            const qsizetype limit = std::min(to, want + kPiece);
            const void *hit = std::memchr(text.data() + want, '\n', size_t(limit - want));
            if (hit) {
                end = static_cast<const char *>(hit) - text.data();
            } else if (limit < to) {
                end = limit;
                while (isContinuationByte(text[end]))
                    --end;
                cut = true;
            }
        }
        const qsizetype next = m_code && text.sliced(start, end - start).isValidUtf8()
            ? regexInBytes(text, start, pos, end, cut, each, groups)
            : regexInUtf16(text, start, pos, end, cut, each, groups);
        if (next < 0)
            return false;
        pos = next;
    }
    return true;
}

qsizetype TextSearch::regexInBytes(QByteArrayView text, qsizetype start, qsizetype pos, qsizetype end, bool cut,
                                   const std::function<bool(const TextMatch &)> &each, bool groups) const
{
    const MatchData data(m_code.get());
    const auto subject = reinterpret_cast<PCRE2_SPTR>(text.data() + start);
    const auto length = PCRE2_SIZE(end - start);
    // Offsets from the piece's start; the piece was found valid, so the engine need not check it
    // again at each match.
    const auto matchAt = [&](PCRE2_SPTR from, PCRE2_SIZE size, PCRE2_SIZE offset) {
        return pcre2_match(m_code.get(), from, size, offset, PCRE2_NO_UTF_CHECK, data.match, data.context);
    };
    // In a piece cut inside a line, matches that start near the cut are left to the next piece.
    const qsizetype acceptBefore = cut ? end - kOverlap : end;
    qsizetype next = cut ? acceptBefore : end + 1;
    const char *bytes = text.data() + start;
    const auto lineEndFrom = [&](PCRE2_SIZE at) -> PCRE2_SIZE {
        const void *hit = std::memchr(bytes + at, '\n', length - at);
        return hit ? PCRE2_SIZE(static_cast<const char *>(hit) - bytes) : length;
    };
    PCRE2_SIZE offset = PCRE2_SIZE(pos - start);
    PCRE2_SIZE lineEnd = 0;
    bool lineKnown = false;
    while (offset <= length) {
        int rc = matchAt(subject, length, offset);
        if (rc == PCRE2_ERROR_NOMATCH)
            break;
        if (rc < 0) {
            // The engine gave up (its backtracking limit): the rest of the line is passed over.
            m_gaveUp = true;
            const PCRE2_SIZE after = lineEndFrom(std::min(offset, length));
            if (after >= length)
                break;
            offset = after + 1;
            continue;
        }
        const PCRE2_SIZE *found = pcre2_get_ovector_pointer(data.match);
        PCRE2_SIZE s = found[0];
        PCRE2_SIZE e = found[1];
        if (s >= e) { // an empty match finds nothing to show; the next try starts a character on
            offset = s < length ? s + utf8Length(bytes[s]) : s + 1;
            continue;
        }
        // The end of the match's line, looked for again only once passed: a long line holds
        // many matches.
        if (!lineKnown || lineEnd < s) {
            lineEnd = lineEndFrom(s);
            lineKnown = true;
        }
        PCRE2_SIZE lineStart = 0;
        if (lineEnd < e) {
            // Across a line end: the match is looked for again within the line alone.
            const void *before = s > 0 ? memrchr(bytes, '\n', s) : nullptr;
            lineStart = before ? PCRE2_SIZE(static_cast<const char *>(before) - bytes) + 1 : 0;
            rc = matchAt(subject + lineStart, lineEnd - lineStart, s - lineStart);
            if (rc < 0 && rc != PCRE2_ERROR_NOMATCH)
                m_gaveUp = true;
            if (rc < 0 || found[1] == found[0]) {
                offset = lineEnd + 1;
                continue;
            }
            s = lineStart + found[0];
            e = lineStart + found[1];
        }
        const qsizetype begin = start + qsizetype(s);
        if (begin >= acceptBefore) {
            next = begin;
            break;
        }
        TextMatch match{begin, start + qsizetype(e), {}};
        if (groups) {
            for (int n = 0; n < std::max(rc, 1); ++n) {
                const bool set = found[2 * n] != PCRE2_UNSET;
                match.groups.append(set ? QString::fromUtf8(bytes + lineStart + found[2 * n],
                                                            qsizetype(found[2 * n + 1] - found[2 * n]))
                                        : QString());
            }
        }
        if (!each(match))
            return -1;
        offset = e;
        next = std::max(next, match.end);
    }
    return next;
}

qsizetype TextSearch::regexInUtf16(QByteArrayView text, qsizetype start, qsizetype pos, qsizetype end, bool cut,
                                   const std::function<bool(const TextMatch &)> &each, bool groups) const
{
    const QString subject = QString::fromUtf8(text.sliced(start, end - start));
    PieceCursor cursor{text, start};
    qsizetype offset = cursor.toByte(pos);
    const qsizetype acceptBefore = cut ? end - kOverlap : end;
    qsizetype next = cut ? acceptBefore : end + 1;
    qsizetype lineEnd = -1;
    while (offset <= subject.size()) {
        QRegularExpressionMatch m = m_regex.match(subject, offset, QRegularExpression::NormalMatch, kMadeByDecoding);
        if (!m.isValid()) {
            m_gaveUp = true;
            const qsizetype lineEnd = subject.indexOf(QLatin1Char('\n'), offset);
            if (lineEnd < 0)
                break;
            offset = lineEnd + 1;
            continue;
        }
        if (!m.hasMatch())
            break;
        qsizetype s = m.capturedStart();
        qsizetype e = m.capturedEnd();
        if (s == e) {
            offset = s + 1;
            continue;
        }
        if (lineEnd < s) {
            lineEnd = subject.indexOf(QLatin1Char('\n'), s);
            if (lineEnd < 0)
                lineEnd = subject.size();
        }
        if (lineEnd < e) {
            const qsizetype lineStart = subject.lastIndexOf(QLatin1Char('\n'), s - 1) + 1;
            m = m_regex.match(QStringView(subject).sliced(lineStart, lineEnd - lineStart), s - lineStart,
                              QRegularExpression::NormalMatch, kMadeByDecoding);
            if (!m.isValid())
                m_gaveUp = true;
            if (!m.hasMatch() || m.capturedLength() == 0) {
                offset = lineEnd + 1;
                continue;
            }
            s = lineStart + m.capturedStart();
            e = lineStart + m.capturedEnd();
        }
        const qsizetype begin = cursor.toUnit(s);
        if (begin >= acceptBefore) {
            next = begin;
            break;
        }
        TextMatch match{begin, cursor.toUnit(e), {}};
        if (groups)
            match.groups = m.capturedTexts();
        if (!each(match))
            return -1;
        offset = e;
        next = std::max(next, match.end);
    }
    return next;
}

bool TextSearch::matchesExactly(QByteArrayView text, qsizetype from, qsizetype to) const
{
    if (!isUsable() || from < 0 || to > text.size() || to <= from)
        return false;
    if (!m_useRegex)
        return to - from == m_needle.size() && literalMatchAt(text, from, text.size());
    const TextMatch match = findForward(text, from, to);
    return match.begin == from && match.end == to;
}

QString TextSearch::replacementFor(const TextMatch &match, const QString &replacement) const
{
    if (!m_options.regularExpression)
        return replacement;
    const auto group = [&match](qsizetype n) { return match.groups.value(n); };
    QString out;
    const qsizetype n = replacement.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = replacement[i];
        const QChar d = i + 1 < n ? replacement[i + 1] : QChar();
        if (c == QLatin1Char('\\') && i + 1 < n) {
            ++i;
            if (d.isDigit())
                out += group(d.digitValue());
            else if (d == QLatin1Char('n'))
                out += QLatin1Char('\n');
            else if (d == QLatin1Char('t'))
                out += QLatin1Char('\t');
            else if (d == QLatin1Char('\\'))
                out += QLatin1Char('\\');
            else
                out += c, out += d; // not an escape: kept as written
        } else if (c == QLatin1Char('$') && d.isDigit()) {
            out += group(d.digitValue());
            ++i;
        } else if (c == QLatin1Char('$') && d == QLatin1Char('$')) {
            out += QLatin1Char('$');
            ++i;
        } else if (c == QLatin1Char('$') && d == QLatin1Char('{')) {
            const qsizetype close = replacement.indexOf(QLatin1Char('}'), i + 2);
            bool number = false;
            const int index = close < 0 ? 0 : replacement.mid(i + 2, close - i - 2).toInt(&number);
            if (!number) {
                out += c;
                continue;
            }
            out += group(index);
            i = close;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace velbrook
