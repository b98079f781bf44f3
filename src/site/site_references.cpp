/*
 * Finds the addresses written in an HTML page or a style sheet and records for each its byte
 * range, its kind and, for local ones, the path it reaches. The scanners pass address bytes and
 * their position to a Reader made for the one call, which trims, classifies and resolves them and
 * collects the results as they come in. Offsets count from the start of the bytes passed in, so a
 * caller can replace exactly what was written. Whether a target exists is not looked at.
 */
#include "site/site_references.h"

#include "check/address.h"
#include "check/markup_scan.h"

#include <QFileInfo>

namespace velbrook {

namespace {

bool isSpace(char c)
{
    // The white space of HTML, independent of the locale, unlike std::isspace, which also takes
    // the vertical tab.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool within(const QString &path, const QString &folder)
{
    // The slash keeps "/site2/a" from counting as inside "/site".
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// Reads one address written at bytes[offset, offset + length).
class Reader {
public:
    Reader(QByteArrayView bytes, const QString &folder, const QString &siteFolder)
        : m_bytes(bytes), m_folder(folder), m_siteFolder(siteFolder)
    {
    }

    void add(qsizetype offset, qsizetype length, bool inMarkup, bool inStyle = false)
    {
        // Trimming moves the range itself, so a later rewrite leaves the spaces around the address
        // in place. A value of nothing but spaces gives no reference.
        while (length > 0 && isSpace(m_bytes[offset])) {
            ++offset;
            --length;
        }
        while (length > 0 && isSpace(m_bytes[offset + length - 1]))
            --length;
        if (length == 0)
            return;
        const QByteArrayView raw = m_bytes.sliced(offset, length);
        SiteReference reference;
        reference.offset = offset;
        reference.length = length;
        reference.inMarkup = inMarkup;
        reference.inStyle = inStyle;
        // The whole address is path unless a "?" or "#" cuts it short: "a.html?q=1#x" gives 6. The
        // count is in raw bytes, as offset and length are.
        reference.pathLength = length;
        for (qsizetype i = 0; i < length; ++i) {
            if (raw[i] == '?' || raw[i] == '#') {
                reference.pathLength = i;
                break;
            }
        }
        // The range stays in raw bytes while the meaning is taken from the decoded text:
        // "a&amp;b.html" in an attribute reaches the file "a&b.html".
        const QString written = inMarkup ? decodeAttributeValue(raw) : QString::fromUtf8(raw);
        const Address address = resolveAddress(written, m_folder);
        if (address.kind == Address::Kind::Outside) {
            reference.kind = SiteReference::Kind::Outside;
        } else if (address.kind == Address::Kind::SamePage) {
            reference.kind = SiteReference::Kind::FragmentOnly;
        } else if (written.startsWith(QLatin1Char('/')) || written.startsWith(QLatin1Char('\\'))) {
            reference.kind = SiteReference::Kind::RootRelative;
            // The dot turns "/img/a.png" into "./img/a.png", which resolves from the site folder
            // instead of the root of the disk. "/../x" ends up outside the site folder and leaves
            // the target empty.
            const QString target = resolveAddress(QLatin1Char('.') + written, m_siteFolder).path;
            if (within(target, m_siteFolder))
                reference.target = target;
        } else {
            reference.target = address.path;
        }
        m_found.append(reference);
    }

    // The candidates of a srcset: an address, then descriptors up to the next comma.
    void addCandidates(qsizetype offset, qsizetype length)
    {
        const qsizetype end = offset + length;
        qsizetype i = offset;
        while (i < end) {
            while (i < end && (isSpace(m_bytes[i]) || m_bytes[i] == ','))
                ++i;
            const qsizetype start = i;
            // Only white space ends an address, so commas inside it, as in a data: address, stay
            // part of it.
            while (i < end && !isSpace(m_bytes[i]))
                ++i;
            // Commas at the end separate candidates. In "a.png, b.png 2x" the first run read is
            // "a.png,", which is cut to "a.png".
            qsizetype stop = i;
            while (stop > start && m_bytes[stop - 1] == ',')
                --stop;
            if (stop > start)
                add(start, stop - start, true);
            if (stop < i) // the address ended with its comma: no descriptors
                continue;
            // Steps over descriptors such as "2x"; the comma it stops at is skipped at the top of
            // the loop.
            while (i < end && m_bytes[i] != ',')
                ++i;
        }
    }

    // Moves the list out, so it is to be called once, after the scan.
    QList<SiteReference> take() { return std::move(m_found); }

private:
    QByteArrayView m_bytes;
    QString m_folder;
    QString m_siteFolder;
    QList<SiteReference> m_found;
};

} // namespace

bool isStyleSheet(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("css"), Qt::CaseInsensitive) == 0;
}

QList<SiteReference> readPageReferences(QByteArrayView bytes, const QString &folder, const QString &siteFolder)
{
    static const QByteArrayView kAddresses[] = {"href", "src", "action", "poster", "data", "background", "cite"};
    Reader reader(bytes, folder, siteFolder);
    MarkupScanner scanner;
    scanner.startTag = [&](const ScannedTag &tag) {
        for (const ScannedAttribute &attribute : tag.attributes) {
            if (!attribute.hasValue)
                continue;
            if (attribute.name == "srcset") {
                reader.addCandidates(attribute.valueOffset, attribute.value.size());
            } else if (attribute.name == "style") {
                // A style attribute is both: markup, whose character references are decoded, and
                // style, where parentheses matter.
                scanStyleUrls(attribute.value, attribute.valueOffset, [&](QByteArrayView address, qsizetype at) {
                    reader.add(at, address.size(), true, true);
                });
            } else if (tag.name != "base"
                       && std::find(std::begin(kAddresses), std::end(kAddresses), attribute.name)
                           != std::end(kAddresses)) {
                reader.add(attribute.valueOffset, attribute.value.size(), true);
            }
        }
    };
    // Character references have no meaning inside a style element, so these addresses are taken as
    // they stand.
    scanner.styleUrl = [&](QByteArrayView address, qsizetype at) { reader.add(at, address.size(), false, true); };
    scanner.scan(bytes);
    return reader.take();
}

QList<SiteReference> readStyleSheetReferences(QByteArrayView bytes, const QString &folder, const QString &siteFolder)
{
    Reader reader(bytes, folder, siteFolder);
    scanStyleUrls(bytes, 0, [&](QByteArrayView address, qsizetype at) { reader.add(at, address.size(), false, true); });
    return reader.take();
}

} // namespace velbrook
