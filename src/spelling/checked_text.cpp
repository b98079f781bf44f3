/*
 * Picks out the words of a page, style sheet or plain text that are to be spell-checked, each with
 * its byte range and language. checkedWords cuts the text into stretches, narrows those that touch
 * from..to to the part around it, decodes that part and splits it into words. Decoding keeps a
 * byte offset for each UTF-16 unit, which leads from a word back to its bytes. A piece of a longer
 * text can be read alone: WordScan gives its base offset and the elements open at its start, and
 * can collect such contexts while scanning.
 */
#include "spelling/checked_text.h"

#include "check/markup_scan.h"

#include <QFileInfo>
#include <QHash>
#include <array>

namespace velbrook {

namespace {

// A stretch of the text whose words are spelt in one language.
struct Stretch {
    // Byte offsets in the piece being read, the end not included.
    qsizetype begin;
    qsizetype end;
    QString language;
    bool references; // character references stand for characters in it
};

// The position is the data: entry n names the character U+00A0 + n, so "Agrave" at 32 is U+00C0.
// An entry added, dropped or moved shifts those after it.
constexpr std::array<const char *, 96> kLatin1Names = {
    "nbsp", "iexcl", "cent", "pound", "curren", "yen", "brvbar", "sect", "uml", "copy", "ordf", "laquo",
    "not", "shy", "reg", "macr", "deg", "plusmn", "sup2", "sup3", "acute", "micro", "para", "middot",
    "cedil", "sup1", "ordm", "raquo", "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",
    "Atilde", "Auml", "Aring", "AElig", "Ccedil", "Egrave", "Eacute", "Ecirc", "Euml", "Igrave", "Iacute",
    "Icirc", "Iuml", "ETH", "Ntilde", "Ograve", "Oacute", "Ocirc", "Otilde", "Ouml", "times", "Oslash",
    "Ugrave", "Uacute", "Ucirc", "Uuml", "Yacute", "THORN", "szlig", "agrave", "aacute", "acirc", "atilde",
    "auml", "aring", "aelig", "ccedil", "egrave", "eacute", "ecirc", "euml", "igrave", "iacute", "icirc",
    "iuml", "eth", "ntilde", "ograve", "oacute", "ocirc", "otilde", "ouml", "divide", "oslash", "ugrave",
    "uacute", "ucirc", "uuml", "yacute", "thorn", "yuml"};

constexpr std::pair<const char *, char32_t> kOtherNames[] = {
    {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"OElig", 0x152},
    {"oelig", 0x153}, {"Scaron", 0x160}, {"scaron", 0x161}, {"Yuml", 0x178}, {"zwnj", 0x200C},
    {"zwj", 0x200D}, {"ndash", 0x2013}, {"mdash", 0x2014}, {"lsquo", 0x2018}, {"rsquo", 0x2019},
    {"sbquo", 0x201A}, {"ldquo", 0x201C}, {"rdquo", 0x201D}, {"bdquo", 0x201E}, {"hellip", 0x2026}};

// Elements whose content is text for machines, not readers.
bool holdsCode(QByteArrayView name)
{
    return name == "code" || name == "kbd" || name == "samp";
}

bool isVoid(QByteArrayView name)
{
    // These elements have no end tag; put on the pile of open elements, they would stay there
    // until something around them closed.
    static constexpr const char *names[] = {"area", "base", "br", "col", "embed", "hr", "img", "input",
                                            "link", "meta", "param", "source", "track", "wbr"};
    for (const char *n : names) {
        if (name == n)
            return true;
    }
    return false;
}

// Attribute values that a visitor reads.
bool isReadAttribute(const ScannedTag &tag, const ScannedAttribute &attribute)
{
    const QByteArray &name = attribute.name;
    if (name == "alt" || name == "title" || name == "placeholder" || name == "aria-label")
        return true;
    // The content of a meta element is prose only for the description; for other names it may be
    // settings or keys.
    if (tag.name == "meta" && name == "content") {
        const ScannedAttribute *kind = tag.attribute("name");
        return kind && kind->value.compare("description", Qt::CaseInsensitive) == 0;
    }
    return false;
}

QList<Stretch> pageStretches(QByteArrayView text, const QString &defaultLanguage, const WordScan &scan)
{
    using Element = MarkupContext::Element;
    // Unclosed elements pile up on a sloppy page (a paragraph a line, never closed): every step
    // on the pile stays constant time, so a page of a million of them is read in one pass.
    struct Open {
        QByteArray name;
        bool kept; // it names a language or holds code: it is in `kept`
    };
    QList<Open> open;
    // How many elements of each name are in `open`. It tells an end tag without a partner apart at
    // once, with no search through the pile.
    QHash<QByteArray, int> openNamed;
    QList<Element> kept = scan.start.elements; // those before the piece come first
    // How many entries at the front of `kept` were opened before this piece; these have no
    // counterpart in `open`.
    qsizetype keptBefore = kept.size();
    QList<QString> languages; // of the kept elements that name one, innermost last
    // Text is checked only while this is zero. It is a count, not a flag, because code elements
    // can be nested.
    int codeOpen = 0;
    for (const Element &element : std::as_const(kept)) {
        if (!element.language.isEmpty())
            languages.append(element.language);
        codeOpen += element.code;
    }
    // Entries leave `kept` only through here, so that `languages` and codeOpen stay in step with
    // it.
    const auto dropKept = [&] {
        const Element element = kept.takeLast();
        if (!element.language.isEmpty())
            languages.removeLast();
        codeOpen -= element.code;
    };
    QList<Stretch> stretches;
    const auto languageNow = [&languages, &defaultLanguage] {
        return languages.isEmpty() ? defaultLanguage : languages.constLast();
    };
    MarkupScanner scanner;
    scanner.startTag = [&](const ScannedTag &tag) {
        const ScannedAttribute *lang = tag.attribute("lang");
        const QString own = lang ? decodeAttributeValue(lang->value).trimmed() : QString();
        // The tag's own lang already holds for its own attributes, such as the alt of an img with
        // lang="fr". A missing or empty lang takes the language around it.
        const QString language = own.isEmpty() ? languageNow() : own;
        for (const ScannedAttribute &attribute : tag.attributes) {
            if (attribute.hasValue && isReadAttribute(tag, attribute))
                stretches.append({attribute.valueOffset, attribute.valueOffset + attribute.value.size(), language, true});
        }
        // Left only after the attributes have been read, since img and meta are void and carry
        // text for readers.
        if (isVoid(tag.name))
            return;
        const bool code = holdsCode(tag.name);
        const bool keep = code || !own.isEmpty();
        open.append({tag.name, keep});
        ++openNamed[tag.name];
        if (keep) {
            kept.append({tag.name, own, code});
            if (!own.isEmpty())
                languages.append(own);
            codeOpen += code;
        }
    };
    scanner.endTag = [&](const ScannedTag &tag) {
        // In "<p><b></p>" the end tag takes "b" off as well as "p". An end tag whose name is not
        // open must not empty the pile, hence the count first.
        if (openNamed.value(tag.name) > 0) {
            // Each element is closed once, so the search back is paid for by the pushes.
            while (!open.isEmpty()) {
                const Open closed = open.takeLast();
                --openNamed[closed.name];
                if (closed.kept)
                    dropKept();
                if (closed.name == tag.name)
                    return;
            }
        }
        // An element opened before the piece began.
        for (qsizetype n = keptBefore - 1; n >= 0; --n) {
            if (kept[n].name != tag.name)
                continue;
            // What was opened in this piece lies inside the inherited element and closes with it.
            // The kept ones among them sit above n in `kept` and go in the next loop.
            while (!open.isEmpty()) {
                --openNamed[open.constLast().name];
                open.removeLast();
            }
            while (kept.size() > n)
                dropKept();
            keptBefore = n;
            return;
        }
    };
    qsizetype nextContext = 0;
    scanner.text = [&](qsizetype begin, qsizetype end) {
        const qsizetype at = scan.base + begin;
        // Positions are in the whole text here. A context is saved at the first text found at
        // least kContextSpacing after the last one, and also exactly at contextWanted.
        if (scan.contexts && (at >= nextContext || at == scan.contextWanted)) {
            scan.contexts->append({at, kept});
            nextContext = at + kContextSpacing;
        }
        if (codeOpen == 0)
            stretches.append({begin, end, languageNow(), true});
    };
    if (scan.stop)
        scanner.done = scan.stop;
    scanner.scan(text);
    return stretches;
}

QList<Stretch> styleSheetComments(QByteArrayView text, const QString &language)
{
    QList<Stretch> stretches;
    for (qsizetype at = text.indexOf("/*"); at >= 0; at = text.indexOf("/*", at)) {
        const qsizetype close = text.indexOf("*/", at + 2);
        const qsizetype end = close < 0 ? text.size() : close;
        stretches.append({at + 2, end, language, false});
        at = close < 0 ? text.size() : close + 2;
    }
    return stretches;
}

// Decoded text with the byte offset in the page of each of its UTF-16 units, and one more for
// the end.
struct Decoded {
    QString text;
    QList<qsizetype> offsets;

    void append(char32_t c, qsizetype offset)
    {
        // A character above U+FFFF takes two units; both get the same byte offset, so that indexes
        // in text and offsets stay equal.
        if (QChar::requiresSurrogates(c)) {
            text.append(QChar(QChar::highSurrogate(c)));
            text.append(QChar(QChar::lowSurrogate(c)));
            offsets.append(offset);
            offsets.append(offset);
        } else {
            text.append(QChar(char16_t(c)));
            offsets.append(offset);
        }
    }
};

// The character a reference at text[at] == '&' stands for, and the length of the reference.
std::pair<char32_t, qsizetype> readReference(QByteArrayView text, qsizetype at)
{
    const qsizetype semicolon = text.indexOf(';', at + 1);
    // Names are looked for up to nine bytes long, and "&;" has none. A length of 0 says this is no
    // reference, and the caller then reads "&" as itself.
    if (semicolon < 0 || semicolon - at > 10 || semicolon == at + 1)
        return {0, 0};
    const QByteArrayView name = text.sliced(at + 1, semicolon - at - 1);
    char32_t c = 0;
    if (name.startsWith('#')) {
        bool ok = false;
        const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
        const uint code = hex ? name.sliced(2).toUInt(&ok, 16) : name.sliced(1).toUInt(&ok, 10);
        // Zero, surrogates and values beyond Unicode are no characters; c stays 0 and the
        // reference is read as plain text.
        if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code < 0xE000))
            c = code;
    } else {
        const QString found = namedCharacter(QString::fromLatin1(name));
        if (!found.isEmpty())
            c = found.toUcs4().value(0);
    }
    // The length takes in both "&" and ";": for "&eacute;" the semicolon is 7 bytes on and the
    // length is 8.
    return {c, c ? semicolon - at + 1 : 0};
}

// The character at text[at] and its length in bytes; a stray byte stands for itself.
std::pair<char32_t, qsizetype> readUtf8(QByteArrayView text, qsizetype at)
{
    const auto byte = [&text](qsizetype i) { return uchar(text[i]); };
    const uchar lead = byte(at);
    const qsizetype length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length == 1 || at + length > text.size())
        return {lead, 1};
    // The mask keeps the payload bits of the lead byte: for two bytes 0x7F >> 2 is 0x1F. So C3 A9
    // gives 3, then 3 << 6 | 0x29, which is 0xE9, "é".
    char32_t c = lead & (0x7F >> length);
    for (qsizetype i = 1; i < length; ++i)
        c = (c << 6) | (byte(at + i) & 0x3F);
    return {c, length};
}

Decoded decode(QByteArrayView text, const Stretch &stretch)
{
    Decoded decoded;
    decoded.text.reserve(stretch.end - stretch.begin);
    decoded.offsets.reserve(stretch.end - stretch.begin + 1);
    for (qsizetype i = stretch.begin; i < stretch.end;) {
        auto [c, length] = stretch.references && text[i] == '&' ? readReference(text, i) : std::pair<char32_t, qsizetype>{0, 0};
        // A reference that would run past the stretch is not taken as one, so reading stays inside
        // the stretch.
        if (length == 0 || i + length > stretch.end)
            std::tie(c, length) = readUtf8(text, i);
        // A soft hyphen or a joiner inside a word leaves it one word.
        if (c != 0xAD && c != 0x200C && c != 0x200D)
            decoded.append(c, i);
        // Dropped characters are stepped over too: "co&shy;op" becomes "coop", while its byte
        // range still covers everything written.
        i += length;
    }
    // The extra entry gives a word that ends with the text an end offset.
    decoded.offsets.append(stretch.end);
    return decoded;
}

bool isBlank(char c)
{
    // Can be tested byte by byte in UTF-8, because the bytes of longer characters are all 0x80 or
    // more.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isApostrophe(QChar c)
{
    return c == QLatin1Char('\'') || c == QChar(0x2019);
}

bool isWordCharacter(QChar c)
{
    // Surrogates count so that a letter above U+FFFF does not split its word. The underscore
    // counts so that "my_name" stays in one run, which appendWords then leaves out as a whole.
    return c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('_') || c.isSurrogate();
}

// An address or an e-mail address is not words.
bool isAddress(QStringView chunk)
{
    return chunk.contains(QLatin1String("://")) || chunk.contains(QLatin1Char('@'))
        || chunk.startsWith(QLatin1String("www."), Qt::CaseInsensitive);
}

void appendWords(const Decoded &decoded, const Stretch &stretch, qsizetype from, qsizetype to, QList<CheckedWord> &words)
{
    const QString &text = decoded.text;
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        while (i < size && text[i].isSpace())
            ++i;
        qsizetype chunkEnd = i;
        while (chunkEnd < size && !text[chunkEnd].isSpace())
            ++chunkEnd;
        // The test needs the whole run between spaces; single words inside an address look like
        // any others.
        if (isAddress(QStringView(text).sliced(i, chunkEnd - i))) {
            i = chunkEnd;
            continue;
        }
        while (i < chunkEnd) {
            if (!isWordCharacter(text[i])) {
                ++i;
                continue;
            }
            const qsizetype start = i;
            bool machine = false;
            // An apostrophe belongs to the word only with a letter after it: "don't" is one word,
            // while "dogs'" ends before its apostrophe.
            while (i < chunkEnd && (isWordCharacter(text[i])
                                    || (isApostrophe(text[i]) && i + 1 < chunkEnd && text[i + 1].isLetter()))) {
                // Runs with a digit or an underscore, such as "mp3", are taken for names and not
                // checked.
                machine = machine || text[i].isDigit() || text[i] == QLatin1Char('_');
                ++i;
            }
            const qsizetype begin = decoded.offsets[start];
            const qsizetype end = decoded.offsets[i];
            // A word that only partly lies in from..to is still given, with its full range. i is
            // already past the word, so continue goes on to the next one.
            if (machine || i - start > kLongestWord || end <= from || begin >= to)
                continue;
            words.append({begin, end, text.mid(start, i - start), stretch.language});
        }
    }
}

} // namespace

TextKind textKindOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("css"))
        return TextKind::StyleSheet;
    if (suffix == QLatin1String("txt") || suffix == QLatin1String("text"))
        return TextKind::Plain;
    // Any other suffix, or none, is read as a page.
    return TextKind::Page;
}

QList<CheckedWord> checkedWords(QByteArrayView utf8, TextKind kind, const QString &defaultLanguage,
                                qsizetype from, qsizetype to, const StopCheck &stop)
{
    WordScan scan;
    scan.stop = stop;
    return checkedWords(utf8, kind, defaultLanguage, from, to, scan);
}

QList<CheckedWord> checkedWords(QByteArrayView piece, TextKind kind, const QString &defaultLanguage,
                                qsizetype from, qsizetype to, const WordScan &scan)
{
    const QByteArrayView utf8 = piece;
    // from and to count in the whole text and are turned into places in the piece. With base 1000
    // and a piece of 500 bytes, 1200..1300 becomes 200..300; a negative `to` means the end, 500.
    from = std::max<qsizetype>(0, from - scan.base);
    to = to < 0 || to - scan.base > utf8.size() ? utf8.size() : to - scan.base;
    QList<Stretch> stretches;
    switch (kind) {
    case TextKind::Page:
        stretches = pageStretches(utf8, defaultLanguage, scan);
        break;
    case TextKind::StyleSheet:
        stretches = styleSheetComments(utf8, defaultLanguage);
        break;
    case TextKind::Plain:
        stretches = {{0, utf8.size(), defaultLanguage, false}};
        break;
    }
    QList<CheckedWord> words;
    for (const Stretch &stretch : stretches) {
        if (stretch.end <= from || stretch.begin >= to)
            continue;
        // A stopped check gives an empty list, not the words found so far.
        if (scan.stop && scan.stop())
            return {};
        // Only the part around from..to is decoded: a long stretch re-checked for one key.
        Stretch part = stretch;
        const auto wordEdgeBefore = [&utf8, &stretch](qsizetype at) {
            while (at > stretch.begin && !isBlank(utf8[at - 1]))
                --at;
            return at;
        };
        part.begin = wordEdgeBefore(std::max(stretch.begin, from));
        qsizetype end = std::min(stretch.end, to);
        while (end < stretch.end && !isBlank(utf8[end]))
            ++end;
        part.end = end;
        appendWords(decode(utf8, part), part, from, to, words);
    }
    if (scan.base != 0) {
        // Back to places in the whole text, as the caller counts them.
        for (CheckedWord &word : words) {
            word.begin += scan.base;
            word.end += scan.base;
        }
    }
    return words;
}

QString namedCharacter(QStringView name)
{
    for (size_t n = 0; n < kLatin1Names.size(); ++n) {
        // Names are compared with their case, since "Eacute" and "eacute" are different letters.
        if (name == QLatin1String(kLatin1Names[n]))
            return QString(QChar(char16_t(0xA0 + n)));
    }
    for (const auto &[entity, c] : kOtherNames) {
        if (name == QLatin1String(entity))
            return QString::fromUcs4(&c, 1);
    }
    // An empty result means the name is not known, and readReference then leaves the text as it is
    // written.
    return {};
}

} // namespace velbrook
