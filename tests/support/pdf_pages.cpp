/*
 * Recovers page texts and glyph positions from a PDF by matching patterns in its bytes, without a
 * general parser. The file is first cut into numbered objects with their streams inflated; the
 * page tree then gives the pages, and each page leads by object number to its fonts and its
 * drawing commands. Those commands are replayed in order, with each font's ToUnicode map turning
 * glyph numbers into text. A missing object or key reads as empty rather than as an error, so an
 * unreadable file ends as an empty list.
 */
#include "pdf_pages.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace velbrook {

namespace {

// The dictionary is everything ahead of the stream, or the whole body when there is none; the
// stream is then empty.
struct PdfObject {
    QByteArray dictionary;
    QByteArray stream; // inflated
};

// Finds objects by their "N 0 obj" headers instead of the file's cross-reference table, so only
// generation 0 is seen. If a number occurs twice, the later object replaces the earlier.
QHash<int, PdfObject> readObjects(const QByteArray &file)
{
    QHash<int, PdfObject> objects;
    static const QRegularExpression header(QStringLiteral("(?:^|\\n)(\\d+) 0 obj\\n"));
    const QString text = QString::fromLatin1(file); // one character per byte, so offsets agree
    for (auto it = header.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype start = m.capturedEnd();
        const qsizetype end = file.indexOf("endobj", start);
        const QByteArray body = file.mid(start, end - start);
        PdfObject object;
        // The first "stream\n" is the opening keyword. The 7 skipped below is its length, line
        // break included.
        const qsizetype streamAt = body.indexOf("stream\n");
        object.dictionary = streamAt < 0 ? body : body.left(streamAt);
        if (streamAt >= 0) {
            QByteArray data = body.mid(streamAt + 7);
            // Searches from the back, because compressed bytes could happen to contain the same
            // word.
            data.truncate(data.lastIndexOf("endstream"));
            if (object.dictionary.contains("/FlateDecode")) {
                // qUncompress wants the size ahead of zlib data; a guess is enough, it grows.
                const quint32 guess = quint32(data.size()) * 8 + 64;
                // The size goes in as four bytes, highest first. For 100 bytes of data the guess
                // is 864, or 0x360, stored as 00 00 03 60.
                QByteArray sized(4, '\0');
                for (int i = 0; i < 4; ++i)
                    sized[i] = char(guess >> (24 - 8 * i));
                data = qUncompress(sized + data);
            }
            object.stream = data;
        }
        objects.insert(m.captured(1).toInt(), object);
    }
    return objects;
}

// With "/Contents 12 0 R" in the dictionary, the key "/Contents" gives 12. The -1 for a missing
// key matches no object, so a lookup with it yields an empty PdfObject and callers need no check
// of their own.
int reference(const QByteArray &dictionary, const char *key)
{
    const QRegularExpression pattern(QStringLiteral("%1 (\\d+) 0 R").arg(QLatin1String(key)));
    const QRegularExpressionMatch m = pattern.match(QString::fromLatin1(dictionary));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QList<int> references(const QByteArray &text)
{
    QList<int> numbers;
    static const QRegularExpression pattern(QStringLiteral("(\\d+) 0 R"));
    for (auto it = pattern.globalMatch(QString::fromLatin1(text)); it.hasNext();)
        numbers << it.next().captured(1).toInt();
    return numbers;
}

// Glyph number -> text, from a ToUnicode map's bfrange and bfchar entries.
QHash<uint, QString> glyphMap(const QByteArray &cmap)
{
    // Reads four hex digits as one UTF-16 unit, so "00660069" becomes "fi". Fewer than four digits
    // left at the end are ignored.
    const auto hexText = [](const QString &hex) {
        QString text;
        for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
            text += QChar(char16_t(hex.mid(i, 4).toUInt(nullptr, 16)));
        return text;
    };
    QHash<uint, QString> map;
    const QString text = QString::fromLatin1(cmap);
    // Groups 1 and 2 are the first and last glyph; then either group 3 holds one starting text or
    // group 4 a bracketed list.
    static const QRegularExpression range(QStringLiteral("<(\\w+)> <(\\w+)> (?:<(\\w+)>|\\[([^\\]]*)\\])"));
    static const QRegularExpression single(QStringLiteral("<(\\w+)> <(\\w+)>\\s*$"), QRegularExpression::MultilineOption);
    static const QRegularExpression hexItem(QStringLiteral("<(\\w+)>"));
    // Each piece after a split starts with "range" or "char", which tells its kind. The piece
    // ahead of the first one starts with neither and is skipped, so number pairs in the map's
    // preamble are not taken for glyphs.
    for (const QString &section : text.split(QStringLiteral("beginbf"))) {
        if (section.startsWith(QLatin1String("range"))) {
            for (auto it = range.globalMatch(section); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                const uint first = m.captured(1).toUInt(nullptr, 16);
                const uint last = m.captured(2).toUInt(nullptr, 16);
                if (m.capturedLength(3) > 0) {
                    // One text serves the whole range, stepped by one per glyph: <0010> <0012>
                    // <0041> maps 0x10 to A, 0x11 to B and 0x12 to C. The starting text must have
                    // at least four digits, as its first unit is read.
                    const QString base = hexText(m.captured(3));
                    for (uint g = first; g <= last; ++g)
                        map.insert(g, QString(QChar(char16_t(base.at(0).unicode() + (g - first)))));
                } else {
                    // The list gives each glyph its own text, and the loop ends with the list or
                    // the range, whichever is shorter. <0010> <0012> [<0041> <00660069>] maps 0x10
                    // to "A" and 0x11 to "fi", and leaves 0x12 out.
                    uint g = first;
                    for (auto items = hexItem.globalMatch(m.captured(4)); items.hasNext() && g <= last; ++g)
                        map.insert(g, hexText(items.next().captured(1)));
                }
            }
        } else if (section.startsWith(QLatin1String("char"))) {
            for (auto it = single.globalMatch(section); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                map.insert(m.captured(1).toUInt(nullptr, 16), hexText(m.captured(2)));
            }
        }
    }
    return map;
}

// The page's glyphs, each with the text item (BT) it belongs to.
struct PageGlyphs {
    // The two lists grow together, so entry n of one belongs to entry n of the other.
    QList<PdfGlyph> glyphs;
    QList<int> items;
};

PageGlyphs pageGlyphs(const QHash<int, PdfObject> &objects, const PdfObject &page)
{
    // The page's fonts by resource name, each with its glyph map.
    QHash<QString, QHash<uint, QString>> fonts;
    const QByteArray resources = objects.value(reference(page.dictionary, "/Resources")).dictionary;
    static const QRegularExpression fontEntry(QStringLiteral("/(\\w+) (\\d+) 0 R"));
    const qsizetype fontsAt = resources.indexOf("/Font <<");
    // Cuts the font list at its first ">>", so that references to other resources are not read as
    // fonts.
    const QByteArray fontList = resources.mid(fontsAt, resources.indexOf(">>", fontsAt) - fontsAt);
    for (auto it = fontEntry.globalMatch(QString::fromLatin1(fontList)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const PdfObject font = objects.value(m.captured(2).toInt());
        // A font without a ToUnicode map gets an empty one; its glyphs are still listed with their
        // places, but with empty text.
        fonts.insert(m.captured(1), glyphMap(objects.value(reference(font.dictionary, "/ToUnicode")).stream));
    }

    // Each text object (BT) is one text item; "<glyphs> Tj" shows glyphs in the current font,
    // "x y Td" moves from the item's last place (Qt flips y with its text matrix, and places
    // every glyph on its own).
    PageGlyphs drawn;
    // Stays set from one text item to the next, unlike the position, which each BT sets back to
    // the origin.
    QHash<uint, QString> font;
    QPointF at;
    int item = -1;
    // Which group matched tells the command: 1 a font change, 2 and 3 a move, 4 the glyphs. The
    // glyph branch comes last and takes whatever is left, including an empty glyph string.
    static const QRegularExpression op(
        QStringLiteral("\\bBT\\b|/(\\w+) [\\d.]+ Tf|(-?[\\d.]+) (-?[\\d.]+) Td|<([0-9A-Fa-f]*)> Tj"));
    const QString content = QString::fromLatin1(objects.value(reference(page.dictionary, "/Contents")).stream);
    for (auto it = op.globalMatch(content); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0) == QLatin1String("BT")) {
            ++item;
            at = QPointF();
        } else if (m.capturedLength(1) > 0) {
            font = fonts.value(m.captured(1));
        } else if (m.capturedLength(2) > 0) {
            // Moves add up within an item, with y turned to grow downwards: "10 -20 Td" then "5 0
            // Td" gives (10, 20), then (15, 20).
            at += QPointF(m.captured(2).toDouble(), -m.captured(3).toDouble());
        } else {
            const QString glyphs = m.captured(4);
            // Four hex digits make one glyph number. Glyphs shown by the same Tj all get the same
            // place, as nothing here advances by a glyph's width.
            for (qsizetype i = 0; i + 4 <= glyphs.size(); i += 4) {
                drawn.glyphs.append({font.value(glyphs.mid(i, 4).toUInt(nullptr, 16)), at});
                drawn.items.append(item);
            }
        }
    }
    return drawn;
}

QString pageText(const QHash<int, PdfObject> &objects, const PdfObject &page)
{
    const PageGlyphs glyphs = pageGlyphs(objects, page);
    QString text;
    for (qsizetype n = 0; n < glyphs.glyphs.size(); ++n) {
        // Items 0, 0, 1 put one line break ahead of the third glyph. An item that drew no glyphs
        // leaves no blank line.
        if (n > 0 && glyphs.items[n] != glyphs.items[n - 1])
            text += QLatin1Char('\n');
        text += glyphs.glyphs[n].text;
    }
    // The blank's glyph is also the tab's; Qt's map names the tab.
    return text.replace(QLatin1Char('\t'), QLatin1Char(' '));
}

// The page objects, in page order.
QList<PdfObject> pagesOf(const QHash<int, PdfObject> &objects)
{
    QList<PdfObject> pages;
    // The hash is walked in no set order, so the page order comes from the /Kids list alone. That
    // relies on a single /Pages object listing all the pages directly.
    for (const PdfObject &object : objects) {
        if (!object.dictionary.contains("/Type /Pages"))
            continue;
        const qsizetype kids = object.dictionary.indexOf("/Kids");
        const QByteArray list = object.dictionary.mid(kids, object.dictionary.indexOf(']', kids) - kids);
        for (int page : references(list))
            pages << objects.value(page);
    }
    return pages;
}

QHash<int, PdfObject> readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives no objects, hence no pages.
    return file.open(QIODevice::ReadOnly) ? readObjects(file.readAll()) : QHash<int, PdfObject>();
}

} // namespace

QStringList pdfPageTexts(const QString &path)
{
    const QHash<int, PdfObject> objects = readFile(path);
    QStringList pages;
    for (const PdfObject &page : pagesOf(objects))
        pages << pageText(objects, page);
    return pages;
}

QList<QList<PdfGlyph>> pdfPageGlyphs(const QString &path)
{
    const QHash<int, PdfObject> objects = readFile(path);
    QList<QList<PdfGlyph>> pages;
    // A page without glyphs still adds an empty entry, so the index stays the page number less
    // one.
    for (const PdfObject &page : pagesOf(objects))
        pages << pageGlyphs(objects, page).glyphs;
    return pages;
}

} // namespace velbrook
