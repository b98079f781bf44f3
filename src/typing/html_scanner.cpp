/*
 * Turns the bytes of a page into tokens and follows which elements those tokens leave open.
 * HtmlScanner::next jumps from "<" to "<" and gives each to readTag, which ends in readUntil for
 * comments and declarations, or in readAttributes and then endTag for tags. endTag sets
 * m_rawElement after a start tag such as script; while it is set, next goes to readRawText
 * instead, which clears it at the matching end tag. OpenElements::take works from the finished
 * tokens and needs them in page order.
 */
#include "typing/html_scanner.h"

#include "typing/html_elements.h"

#include <algorithm>
#include <cstring>

namespace velbrook::typing {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Changes ASCII letters only, so the bytes of multi-byte UTF-8 characters pass through untouched.
char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Only the text is lowered, so prefix must be in lower case already. The bound is the whole text,
// not a scanner's limit.
bool startsWithNoCase(QByteArrayView text, qsizetype pos, QByteArrayView prefix)
{
    if (pos + prefix.size() > text.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        if (lower(text[pos + i]) != prefix[i])
            return false;
    }
    return true;
}

// Empties a token for the next one; its attribute list keeps its room, as tokens follow each
// other by the thousand.
void resetToken(Token &token)
{
    token.kind = Token::StartTag;
    token.begin = token.end = token.nameEnd = 0;
    token.complete = true;
    token.name = QByteArray();
    token.traits = 0;
    token.selfClosing = false;
    token.part = Token::InName;
    token.attributes.clear();
}

} // namespace

// Names of up to 16 bytes are lowered on the stack and looked up; longer ones skip the table and
// get traits 0.
ElementKind elementNamed(QByteArrayView name)
{
    char buffer[16];
    if (name.size() <= qsizetype(sizeof buffer)) {
        for (qsizetype i = 0; i < name.size(); ++i)
            buffer[i] = lower(name[i]);
        const QByteArrayView lowered(buffer, name.size());
        if (ElementKind known = elementKind(lowered); !known.name.isNull())
            return known;
        // The bytes must be copied here, as buffer is gone once the function returns.
        return {lowered.toByteArray(), 0};
    }
    QByteArray result = name.toByteArray();
    for (char &c : result)
        c = lower(c);
    return {result, 0};
}

// For a="x>y"> read from 0, the "=" at 1 leads to the quote at 2, memchr finds its partner at 6,
// and the ">" at 7 is returned, not the one at 4.
qsizetype tagEnd(QByteArrayView text, qsizetype p, qsizetype limit)
{
    const char *bytes = text.data();
    limit = std::min(limit, text.size());
    while (p < limit) {
        const char c = bytes[p];
        if (c == '>')
            return p;
        if (c != '=') {
            ++p;
            continue;
        }
        ++p;
        while (p < limit && isSpace(bytes[p]))
            ++p;
        if (p >= limit)
            break;
        const char quote = bytes[p];
        if (quote == '"' || quote == '\'') {
            // With the quote as the last byte before the limit the length is 0, nothing is found
            // and the result is -1.
            const void *closing = std::memchr(bytes + p + 1, quote, size_t(limit - p - 1));
            if (!closing)
                break;
            p = static_cast<const char *>(closing) - bytes + 1;
        } else {
            // The whole unquoted value is skipped here, so that a further "=" inside it, as in
            // href=a?b="c, does not seem to open a quoted value.
            while (p < limit && !isSpace(bytes[p]) && bytes[p] != '>')
                ++p;
        }
    }
    return -1;
}

HtmlScanner::HtmlScanner(QByteArrayView text, qsizetype from, qsizetype limit, QByteArray rawElement)
    : m_text(text), m_pos(from), m_limit(std::min(limit, text.size())), m_rawElement(std::move(rawElement))
{
}

// With pos 100 and window 30, bytes 70 to 99 are searched: a "<" at 82 gives 82, none gives 100.
qsizetype HtmlScanner::syncPoint(QByteArrayView text, qsizetype pos, qsizetype window)
{
    if (window < 0 || pos <= window)
        return 0;
    const qsizetype from = pos - window;
    const void *hit = std::memchr(text.data() + from, '<', size_t(pos - from));
    return hit ? static_cast<const char *>(hit) - text.data() : pos;
}

bool HtmlScanner::next(Token &token)
{
    // Checked first because a "<" inside script or style content starts no tag.
    if (inRawText())
        return readRawText(token);
    while (m_pos < m_limit) {
        const void *hit = std::memchr(m_text.data() + m_pos, '<', size_t(m_limit - m_pos));
        if (!hit) {
            m_pos = m_limit;
            return false;
        }
        m_pos = static_cast<const char *>(hit) - m_text.data();
        if (readTag(token))
            return true;
        ++m_pos; // a "<" that starts no markup is text
    }
    return false;
}

// Expects m_pos just past the opening. In <!--abc--> the search starts at 4 and finds the
// terminator 3 bytes on, so the token ends at 4 + 3 + 3 = 10. A terminator that the limit splits
// counts as not found.
void HtmlScanner::readUntil(Token &token, QByteArrayView terminator)
{
    // The opening itself may end past the limit: "<!-" before the caret and "-" after it.
    const qsizetype from = std::min(m_pos, m_limit);
    const qsizetype found = m_text.sliced(from, m_limit - from).indexOf(terminator);
    token.complete = found >= 0;
    m_pos = found >= 0 ? from + found + terminator.size() : m_limit;
    token.end = m_pos;
}

bool HtmlScanner::readTag(Token &token)
{
    const qsizetype begin = m_pos;
    resetToken(token);
    token.begin = begin;
    const auto at = [this](qsizetype p) { return p < m_limit ? m_text[p] : '\0'; };
    if (begin + 1 >= m_limit) {
        // A lone "<" at the limit is a tag whose name is still to be typed.
        token.kind = Token::StartTag;
        token.complete = false;
        token.nameEnd = token.end = m_pos = m_limit;
        return true;
    }
    const char second = at(begin + 1);
    if (second == '!' || second == '?') {
        // Compared with the text itself rather than through at(), so a comment is known as one
        // even when the limit falls inside "<!--".
        if (m_text.sliced(begin).startsWith("<!--")) {
            token.kind = Token::Comment;
            m_pos = begin + 4;
            readUntil(token, "-->");
        } else {
            token.kind = Token::Declaration;
            m_pos = begin + 2;
            readUntil(token, ">");
        }
        return true;
    }
    qsizetype p = begin + 1;
    token.kind = Token::StartTag;
    if (second == '/') {
        token.kind = Token::EndTag;
        ++p;
        // "</" right at the limit passes as an end tag with an empty name, still being typed;
        // before any other non-letter it is text.
        if (p < m_limit && !isLetter(at(p)))
            return false;
    } else if (!isLetter(second)) {
        return false;
    }

    const qsizetype nameBegin = p;
    while (p < m_limit && !isSpace(at(p)) && at(p) != '>' && at(p) != '/')
        ++p;
    ElementKind element = elementNamed(m_text.sliced(nameBegin, p - nameBegin));
    token.name = std::move(element.name);
    token.traits = element.traits;
    token.nameEnd = p;
    token.part = Token::InName;

    // Attributes (an end tag's are skipped the same way).
    return readAttributes(token, p);
}

// The tag's ">" is at p.
bool HtmlScanner::endTag(Token &token, qsizetype p)
{
    token.selfClosing = p > token.begin && m_text[p - 1] == '/';
    m_pos = token.end = p + 1;
    // A start tag cut short by the limit never gets here, so the scanner does not enter its
    // content.
    if (token.kind == Token::StartTag && !token.selfClosing && hasRawTextTrait(token.traits))
        m_rawElement = token.name;
    return true;
}

// token.part is updated at each step, so that when the limit ends the loop it tells where the tag
// stopped. For <a href="x with the limit at 10, the name is 3 to 7, the value 9 to 10 and the part
// InValue.
bool HtmlScanner::readAttributes(Token &token, qsizetype p)
{
    const auto at = [this](qsizetype i) { return i < m_limit ? m_text[i] : '\0'; };
    while (p < m_limit) {
        const char c = at(p);
        if (isSpace(c)) {
            ++p;
            token.part = Token::BetweenAttributes;
            continue;
        }
        if (c == '>')
            return endTag(token, p);
        if (c == '/') {
            ++p;
            token.part = Token::BetweenAttributes;
            continue;
        }
        Attribute a;
        a.nameBegin = p;
        token.part = Token::InAttributeName;
        while (p < m_limit && !isSpace(at(p)) && at(p) != '=' && at(p) != '>' && at(p) != '/')
            ++p;
        a.nameEnd = p;
        // q looks past the blanks for an "=", since href = "x" is one attribute; p stays at the
        // name's end until that is known.
        qsizetype q = p;
        while (q < m_limit && isSpace(at(q)))
            ++q;
        if (q < m_limit && at(q) == '=') {
            p = q + 1;
            token.part = Token::AfterEquals;
            while (p < m_limit && isSpace(at(p)))
                ++p;
            // When the limit follows the "=", valueBegin stays -1 and the part AfterEquals.
            if (p < m_limit) {
                token.part = Token::InValue;
                const char quote = at(p);
                if (quote == '"' || quote == '\'') {
                    a.quote = quote;
                    a.valueBegin = ++p;
                    while (p < m_limit && at(p) != quote)
                        ++p;
                    a.valueEnd = p;
                    if (p < m_limit) {
                        ++p;
                        token.part = Token::BetweenAttributes;
                    }
                } else {
                    a.valueBegin = p;
                    // A "/" does not end an unquoted value, so href=a/b is read whole.
                    while (p < m_limit && !isSpace(at(p)) && at(p) != '>')
                        ++p;
                    a.valueEnd = p;
                }
            }
        } else if (q > p && q < m_limit) {
            token.part = Token::BetweenAttributes;
            p = q;
        }
        token.attributes.append(a);
    }
    token.complete = false;
    m_pos = token.end = m_limit;
    return true;
}

bool HtmlScanner::readRawText(Token &token)
{
    resetToken(token);
    token.kind = Token::RawText;
    token.name = m_rawElement;
    token.begin = m_pos;
    if (m_pos >= m_limit) {
        // The limit is right after the start tag: the scan stands in the content.
        return false;
    }
    // For script this is "</script", and the byte after it must be a blank, ">", "/" or the end of
    // the text: "</scripted" does not end the content.
    const QByteArray closing = "</" + m_rawElement;
    qsizetype p = m_pos;
    for (;;) {
        const void *hit = std::memchr(m_text.data() + p, '<', size_t(m_limit - p));
        if (!hit) {
            token.complete = false;
            token.end = m_pos = m_limit;
            return true; // the limit comes inside the content; the scanner stays in it
        }
        p = static_cast<const char *>(hit) - m_text.data();
        const qsizetype after = p + closing.size();
        if (startsWithNoCase(m_text, p, closing)
            && (after >= m_text.size() || isSpace(m_text[after]) || m_text[after] == '>' || m_text[after] == '/')) {
            // Stops on the "<" and leaves raw text, so that the following call of next reads the
            // end tag as an ordinary tag.
            token.end = m_pos = p;
            m_rawElement.clear();
            return true;
        }
        ++p;
    }
}

bool isNamed(const OpenElement &open, const QByteArray &name, quint16 traits)
{
    if (open.traits != 0 && traits != 0)
        return open.name.constData() == name.constData();
    // A known and an unknown element differ in traits here; two with equal traits are compared by
    // their bytes.
    return open.traits == traits && open.name == name;
}

qsizetype OpenElements::take(const Token &token)
{
    m_closed.clear();
    // Comments and declarations have no name, and a tag still being typed must not change the
    // list; m_closed is emptied all the same.
    if (!token.complete || token.name.isEmpty())
        return 0;
    qsizetype kept = m_open.size(); // the open elements this token leaves open
    if (token.kind == Token::StartTag) {
        // Goes outward from the innermost element and stops at the first one the new tag does not
        // close.
        while (kept > 0 && startCloses(token.traits, m_open[kept - 1].traits))
            --kept;
    } else if (token.kind == Token::EndTag) {
        // With html, body, div and b open, "</div>" stops at index 2: b and then div are closed,
        // and 2 is returned.
        qsizetype i = m_open.size() - 1;
        while (i >= 0 && !isNamed(m_open[i], token.name, token.traits))
            --i;
        if (i < 0)
            m_unsure = m_open.size();
        kept = i >= 0 ? i : m_open.size();
    }
    const qsizetype closed = m_open.size() - kept;
    // Copied before the resize below drops them from m_open.
    for (qsizetype i = m_open.size() - 1; i >= kept; --i)
        m_closed.append(m_open[i]);
    m_open.resize(kept);
    if (token.kind == Token::StartTag && !token.selfClosing && !hasVoidTrait(token.traits))
        m_open.emplaceBack(OpenElement{token.name, token.begin, token.end, token.traits});
    m_unsure = std::min(m_unsure, m_open.size());
    return closed;
}

} // namespace velbrook::typing
