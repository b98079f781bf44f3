/*
 * Finds colour values in HTML and CSS text, turns them into QColor, and writes a new colour in the
 * notation of an old one. A style sheet goes straight to the CSS scan, while a page is first split
 * into tokens whose style text, style attributes and colour attributes are read. Positions are
 * offsets into the whole text, and scanning may start before the requested range, so a last filter
 * drops what lies outside it. Parsing and formatting share the colour name list and the splitting
 * of rgb() components, so both see the same parts.
 */
#include "typing/colour_values.h"

#include "typing/html_context.h"
#include "typing/html_scanner.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>

namespace velbrook::typing {

namespace {

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isIdentChar(char c)
{
    return isLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // The argument must be a hex digit. Setting bit 0x20 folds capitals to small letters, so 'B'
    // becomes 'b' and gives 1 + 10 = 11.
    return (c | 0x20) - 'a' + 10;
}

// Attributes whose value is a colour.
bool isColourAttribute(QByteArrayView name)
{
    // The comparison is exact, so the caller passes the name in lower case.
    static constexpr std::array<QByteArrayView, 9> kNames = {
        "bgcolor", "color", "text", "link", "vlink", "alink", "bordercolor", "bordercolorlight",
        "bordercolordark"};
    return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

std::optional<QColor> parseHexDigits(QByteArrayView digits)
{
    const qsizetype n = digits.size();
    if ((n != 3 && n != 4 && n != 6 && n != 8) || !std::all_of(digits.begin(), digits.end(), isHexDigit))
        return std::nullopt;
    if (n <= 4) {
        // Multiplying by 17 doubles a digit: 'a' is 10 and gives 170, which is 0xaa. So "f80"
        // becomes 255, 136, 0.
        const auto c = [&](int i) { return hexValue(digits[i]) * 17; };
        return QColor(c(0), c(1), c(2), n == 4 ? c(3) : 255);
    }
    // Here the index is the offset of a pair's first digit. In "ff8000", c(2) reads "80" and gives
    // 128.
    const auto c = [&](int i) { return hexValue(digits[i]) * 16 + hexValue(digits[i + 1]); };
    return QColor(c(0), c(2), c(4), n == 8 ? c(6) : 255);
}

// The number texts of an rgb()/rgba() value's components, as [begin, end) within the value.
QList<std::pair<qsizetype, qsizetype>> functionComponents(QByteArrayView value)
{
    QList<std::pair<qsizetype, qsizetype>> parts;
    const qsizetype open = value.indexOf('(');
    if (open < 0)
        return parts;
    qsizetype p = open + 1;
    while (p < value.size() && value[p] != ')') {
        // Spaces, commas and slashes all separate, in any mix. For "rgb(255, 0, 0)" the result is
        // {4,7}, {9,10}, {12,13}.
        if (isSpace(value[p]) || value[p] == ',' || value[p] == '/') {
            ++p;
            continue;
        }
        const qsizetype begin = p;
        while (p < value.size() && !isSpace(value[p]) && value[p] != ',' && value[p] != '/' && value[p] != ')')
            ++p;
        parts.append({begin, p});
    }
    return parts;
}

const QStringList &colourNames()
{
    // Built once, on first use. With "transparent" removed, that word is neither reported as a
    // colour nor offered as a name.
    static const QStringList names = [] {
        QStringList list = QColor::colorNames();
        list.removeAll(QStringLiteral("transparent"));
        return list;
    }();
    return names;
}

std::optional<QColor> namedColour(QByteArrayView name)
{
    const QString lower = QString::fromLatin1(name).toLower();
    // The list is checked first because QColor::fromString() accepts more than these names,
    // "transparent" among them.
    if (!colourNames().contains(lower))
        return std::nullopt;
    return QColor::fromString(lower);
}

// Colour values in CSS text from begin to end; inBlock: the text starts inside a declaration
// block. Only property values count, so "#menu" in a selector is not a colour.
void cssColours(QByteArrayView text, qsizetype begin, qsizetype end, bool inBlock, QList<ColourValue> &out)
{
    // A style attribute has no braces of its own, so it starts at depth 1 and its first colon
    // already opens a value.
    int depth = inBlock ? 1 : 0;
    bool inValue = false;
    qsizetype p = begin;
    while (p < end) {
        const char c = text[p];
        if (c == '/' && p + 1 < end && text[p + 1] == '*') {
            // An unclosed comment swallows the rest of the range.
            const qsizetype close = text.sliced(p + 2, end - p - 2).indexOf("*/");
            p = close < 0 ? end : p + 2 + close + 2;
            continue;
        }
        // Quoted text is skipped whole, so a colour name inside a string does not count.
        if (c == '"' || c == '\'') {
            ++p;
            while (p < end && text[p] != c)
                ++p;
            ++p;
            continue;
        }
        if (c == '{' || c == '}') {
            // The depth stops at zero, so a stray closing brace cannot disturb the blocks after
            // it. Either brace also ends a value that has no semicolon.
            depth = c == '{' ? depth + 1 : std::max(0, depth - 1);
            inValue = false;
        } else if (c == ';') {
            // The depth test keeps the colon of a top-level selector such as "a:hover" from
            // opening a value.
            inValue = false;
        } else if (c == ':' && depth > 0) {
            inValue = true;
        } else if (inValue && c == '#') {
            // The whole run of identifier characters is taken before parsing, so "#fffoo" is
            // rejected instead of being read as "#fff".
            qsizetype q = p + 1;
            while (q < end && isIdentChar(text[q]))
                ++q;
            if (const auto colour = parseHexDigits(text.sliced(p + 1, q - p - 1)))
                out.append({p, q, *colour});
            p = q;
            continue;
        } else if (inValue && isLetter(c)) {
            // Hyphens and digits belong to the word, so "red-box" is looked up as one name and
            // does not match "red".
            qsizetype q = p;
            while (q < end && isIdentChar(text[q]))
                ++q;
            // A function is consumed up to its first closing parenthesis whether or not it is a
            // colour, so "red" in "url(red.png)" is not reported. Without a closing parenthesis
            // the scan ends here.
            if (q < end && text[q] == '(') {
                const qsizetype close = text.sliced(q, end - q).indexOf(')');
                const qsizetype after = close < 0 ? end : q + close + 1;
                if (close >= 0) {
                    if (const auto colour = parseColour(text.sliced(p, after - p)))
                        out.append({p, after, *colour});
                }
                p = after;
                continue;
            }
            if (const auto colour = namedColour(text.sliced(p, q - p)))
                out.append({p, q, *colour});
            p = q;
            continue;
        }
        ++p;
    }
}

// A style sheet read from the middle: a closing brace before any opening one means the
// stretch starts inside a block.
bool startsInsideBlock(QByteArrayView text, qsizetype begin, qsizetype end)
{
    // At the very start of the text no block can be open yet.
    if (begin == 0)
        return false;
    // The first brace decides: "color: red } p {" starts inside a block, "p { color: red }" does
    // not. With no brace at all the answer is false.
    for (qsizetype q = begin; q < end; ++q) {
        if (text[q] == '{')
            return false;
        if (text[q] == '}')
            return true;
    }
    return false;
}

} // namespace

// Tries the notations in turn: '#' digits, bare digits if allowed, rgb() or rgba(), then a name. A
// value that fits none gives nullopt.
std::optional<QColor> parseColour(QByteArrayView value, bool bareHexAllowed)
{
    value = value.trimmed();
    if (value.isEmpty())
        return std::nullopt;
    if (value[0] == '#')
        return parseHexDigits(value.sliced(1));
    // Only six digits count without '#'; a shorter run such as "fff" goes on to the name lookup
    // and fails there.
    if (bareHexAllowed && value.size() == 6 && std::all_of(value.begin(), value.end(), isHexDigit))
        return parseHexDigits(value);
    const qsizetype open = value.indexOf('(');
    if (open > 0) {
        const QByteArray name = value.first(open).trimmed().toByteArray().toLower();
        if ((name != "rgb" && name != "rgba") || !value.endsWith(')'))
            return std::nullopt;
        const auto parts = functionComponents(value);
        // A fourth component is accepted but not read, so the colour returned is opaque.
        if (parts.size() < 3 || parts.size() > 4)
            return std::nullopt;
        int rgb[3];
        for (int i = 0; i < 3; ++i) {
            QByteArrayView number = value.sliced(parts[i].first, parts[i].second - parts[i].first);
            const bool percent = number.endsWith('%');
            if (percent)
                number.chop(1);
            bool ok = false;
            const double n = number.toDouble(&ok);
            if (!ok)
                return std::nullopt;
            // Percentages are scaled to 255 and rounded, so 50% is 127.5 and becomes 128. Results
            // out of range are clamped: 300 gives 255.
            rgb[i] = std::clamp(int(std::lround(percent ? n * 255 / 100 : n)), 0, 255);
        }
        return QColor(rgb[0], rgb[1], rgb[2]);
    }
    if (!std::all_of(value.begin(), value.end(), isLetter))
        return std::nullopt;
    return namedColour(value);
}

QList<ColourValue> coloursIn(QByteArrayView text, qsizetype from, qsizetype to, PageKind kind)
{
    QList<ColourValue> found;
    from = std::clamp<qsizetype>(from, 0, text.size());
    to = std::clamp<qsizetype>(to, from, text.size());
    if (kind == PageKind::StyleSheet) {
        // Reading starts earlier than asked so that the colon or brace governing a value at `from`
        // is seen as well.
        const qsizetype begin = std::max<qsizetype>(0, from - kContextWindow);
        cssColours(text, begin, to, startsInsideBlock(text, begin, to), found);
    } else {
        // Tags that start before `to` are read whole, up to a bounded length past it.
        const qsizetype limit = std::min(text.size(), to + 4096);
        HtmlScanner scanner(text, HtmlScanner::syncPoint(text, from, kContextWindow), limit);
        Token token;
        while (scanner.next(token) && token.begin < to) {
            if (token.end < from)
                continue;
            if (token.kind == Token::RawText && token.name == "style") {
                // The scan runs from the token's start even when `from` lies further on, because
                // the braces in between set the depth.
                cssColours(text, token.begin, std::min(token.end, to), false, found);
            } else if (token.kind == Token::StartTag) {
                for (const Attribute &a : token.attributes) {
                    // A negative start means the attribute has no value to slice.
                    if (a.valueBegin < 0)
                        continue;
                    const QByteArray name = token.attributeName(text, a).toByteArray().toLower();
                    const QByteArrayView value = text.sliced(a.valueBegin, a.valueEnd - a.valueBegin);
                    if (name == "style") {
                        cssColours(text, a.valueBegin, a.valueEnd, true, found);
                    } else if (isColourAttribute(name)) {
                        // Bare hex digits are allowed here, unlike in CSS, so bgcolor="ff0000" is
                        // found.
                        if (const auto colour = parseColour(value, true)) {
                            // The value without the spaces around it.
                            qsizetype b = a.valueBegin, e = a.valueEnd;
                            while (b < e && isSpace(text[b]))
                                ++b;
                            while (e > b && isSpace(text[e - 1]))
                                --e;
                            found.append({b, e, *colour});
                        }
                    }
                }
            }
        }
    }
    // Ranges are half-open: a value at 10 to 14 is kept for from = 13 and dropped for from = 14.
    found.removeIf([from, to](const ColourValue &v) { return v.end <= from || v.begin >= to; });
    return found;
}

std::optional<ColourValue> colourAt(QByteArrayView text, qsizetype pos, PageKind kind)
{
    // Asking for one byte on each side lets a position at either edge of a value find it. For a
    // value at 10 to 14, both 10 and 14 match. Where two values touch, the first one found wins.
    for (const ColourValue &v : coloursIn(text, std::max<qsizetype>(0, pos - 1), pos + 1, kind)) {
        if (v.begin <= pos && pos <= v.end)
            return v;
    }
    return std::nullopt;
}

// The old text chooses the notation: hex digits, a function, or otherwise a name with hex as the
// fallback.
QString formatColourLike(QByteArrayView oldValue, const QColor &colour)
{
    const QByteArrayView old = oldValue.trimmed();
    const bool hash = old.startsWith('#');
    const QByteArrayView digits = hash ? old.sliced(1) : old;
    const bool hex = hash || (digits.size() == 6 && std::all_of(digits.begin(), digits.end(), isHexDigit));
    const auto hexText = [&](bool lowerCase, QByteArrayView oldDigits, bool withHash) {
        const int rgb[3] = {colour.red(), colour.green(), colour.blue()};
        // The short form needs every channel to be a multiple of 17. Replacing "#abc" with 255,
        // 136, 0 gives "#f80", but with 255, 137, 0 it gives "#ff8900".
        const bool shortForm = (oldDigits.size() == 3 || oldDigits.size() == 4)
            && std::all_of(std::begin(rgb), std::end(rgb), [](int c) { return c % 17 == 0; });
        QString s = withHash ? QStringLiteral("#") : QString();
        for (int c : rgb)
            s += shortForm ? QString::number(c / 17, 16) : QStringLiteral("%1").arg(c, 2, 16, QLatin1Char('0'));
        // Alpha digits stay as they were; a short alpha digit is doubled when the colour is not short.
        if (oldDigits.size() == 8)
            s += QString::fromLatin1(oldDigits.sliced(6));
        else if (oldDigits.size() == 4)
            s += QString(shortForm ? 1 : 2, QLatin1Char(oldDigits[3]));
        return lowerCase ? s.toLower() : s.toUpper();
    };
    const bool hasLower = std::any_of(old.begin(), old.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    const bool hasUpper = std::any_of(old.begin(), old.end(), [](char c) { return c >= 'A' && c <= 'Z'; });

    if (hex) {
        // Only the digits a to f show the case. An old value without any, such as "#000", yields
        // capitals.
        const bool lowerDigits = std::any_of(digits.begin(), digits.end(), [](char c) { return c >= 'a' && c <= 'f'; });
        return hexText(lowerDigits, digits, hash);
    }
    if (old.contains('(')) {
        // Only the number texts are replaced, so the function's name, its separators and a fourth
        // component stay as typed.
        QString result = QString::fromLatin1(old);
        const auto parts = functionComponents(old);
        const int rgb[3] = {colour.red(), colour.green(), colour.blue()};
        // From the last component back, so the earlier positions stay valid.
        for (int i = std::min<int>(2, int(parts.size()) - 1); i >= 0; --i) {
            // Each component keeps its own unit. A channel of 128 is written as 50%, which
            // parseColour() reads back as 128.
            const bool percent = old.sliced(parts[i].first, parts[i].second - parts[i].first).endsWith('%');
            const QString number = percent ? QString::number(std::lround(rgb[i] * 100.0 / 255)) + QLatin1Char('%')
                                           : QString::number(rgb[i]);
            result.replace(parts[i].first, parts[i].second - parts[i].first, number);
        }
        return result;
    }
    for (const QString &name : colourNames()) {
        // rgb() leaves alpha out of the comparison. Where two names share a colour, as aqua and
        // cyan do, the earlier one in the list is written.
        if (QColor::fromString(name).rgb() == colour.rgb()) {
            if (hasUpper && !hasLower)
                return name.toUpper();
            // Mixed case capitalises just the first letter, so replacing "DarkBlue" can give
            // "Darkred".
            if (hasUpper)
                return name.left(1).toUpper() + name.mid(1);
            return name;
        }
    }
    return hexText(false, QByteArrayView(), true); // no name for it: "#RRGGBB"
}

} // namespace velbrook::typing
