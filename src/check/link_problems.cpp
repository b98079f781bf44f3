/*
 * Reads the page's markup once, collecting its anchors, addresses and images, and only then judges
 * them, so that a link may stand before its anchor or before the base element. Addresses are
 * resolved against the folder, which a base element may change, and local ones are looked up on
 * disk, linked pages being read for their anchors when a fragment asks for one. Images are checked
 * last, against the sizes of their files. What is learned about a path is kept for the rest of the
 * check.
 */
#include "check/link_problems.h"

#include "check/address.h"
#include "check/markup_scan.h"
#include "check/regular_file.h"
#include "check/text_map.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <optional>

namespace velbrook {

namespace {

// Pages larger than this are not read for their anchors.
constexpr qint64 kLargestLinkedPage = 64 * 1024 * 1024;

// What a local address leads to.
enum class Entry { Missing, File, Folder, Other };

// Offset and length count bytes of the page's text. The written address has its character
// references replaced, so its length can differ from the marked one.
struct Reference {
    qsizetype offset;
    qsizetype length;
    QString written;
    ProblemTopic topic = ProblemTopic::Link; // Image for a picture's source
};

// Width and height hold the attribute values as text, empty when the attribute is missing. The
// source is kept apart from the reference made for the same src, since the size comparison needs
// it again.
struct ImageTag {
    qsizetype offset;
    qsizetype length;
    bool hasAlt;
    std::optional<Reference> source;
    QString width;
    QString height;
    bool sizedByStyle;
    bool sized = false; // has a width or a height attribute
};

bool isReferenceAttribute(const QByteArray &name)
{
    // The element is not asked about, so "src" counts on a script as it does on an img.
    return name == "href" || name == "src" || name == "lowsrc" || name == "background" || name == "action"
        || name == "poster";
}

// The id and name attributes of a page's elements: the places a "#name" can reach.
void collectAnchors(const ScannedTag &tag, QSet<QString> &anchors)
{
    // Names are taken from all elements, not just from links. The values are decoded because
    // fragments are compared with them in decoded form.
    for (const ScannedAttribute &attribute : tag.attributes) {
        if (attribute.hasValue && (attribute.name == "id" || attribute.name == "name"))
            anchors.insert(decodeAttributeValue(attribute.value));
    }
}

// The anchors of a linked page, or why it could not be read.
struct PageAnchors {
    QSet<QString> anchors;
    std::optional<FileProblem> problem;
};

PageAnchors anchorsOfFile(const QString &path)
{
    const FileBytes file = readRegularFile(path, kLargestLinkedPage);
    // The reason is passed on, so that the caller can tell a file that is gone from one that is
    // too large or unreadable.
    if (!file)
        return {{}, file.problem};
    return {anchorsOfPage(file.bytes), std::nullopt};
}

// Whether a style attribute gives the element a width or a height of its own.
bool stylesSize(QStringView style)
{
    return style.contains(QLatin1String("width"), Qt::CaseInsensitive)
        || style.contains(QLatin1String("height"), Qt::CaseInsensitive);
}

Entry entryAt(const QString &path)
{
    // Only the file's status: nothing is opened, so a pipe or a device cannot hold the check up.
    const QFileInfo info(path);
    // A symbolic link is followed, so one whose target is gone counts as missing.
    if (!info.exists())
        return Entry::Missing;
    return info.isFile() ? Entry::File : info.isDir() ? Entry::Folder : Entry::Other;
}

// A whole number of pixels as width and height attributes hold it ("120", " 120px" is not).
std::optional<int> pixels(const QString &value)
{
    bool ok = false;
    // "50%" is no number either, so a size in percent is never compared with the file's. An empty
    // value gives nothing as well.
    const int number = value.trimmed().toInt(&ok);
    return ok && number >= 0 ? std::optional<int>(number) : std::nullopt;
}

// Serves one check of one page: run() moves the findings out, so it is called once. The text, the
// map and the known anchors are not copied and must outlive the checker.
class LinkChecker {
public:
    LinkChecker(QByteArrayView text, const TextMap &map, const QString &pageFolder, const QString &pagePath,
                std::stop_token stop, const KnownAnchors &knownAnchors)
        : m_text(text), m_map(map), m_folder(pageFolder), m_pagePath(pagePath), m_stop(std::move(stop)),
          m_knownAnchors(knownAnchors)
    {
    }

    // A check that is stopped ends before its next file, with what it found so far.
    LinkFindings run()
    {
        // The order matters: the scan has to be complete before an anchor can be called missing,
        // and the base has to be applied before the other addresses are resolved.
        scan();
        applyBase();
        for (const Reference &reference : m_references) {
            if (m_stop.stop_requested())
                return std::move(m_findings);
            checkReference(reference);
        }
        for (const ImageTag &image : m_images) {
            if (m_stop.stop_requested())
                return std::move(m_findings);
            checkImage(image);
        }
        return std::move(m_findings);
    }

private:
    void scan()
    {
        MarkupScanner scanner;
        scanner.startTag = [this](const ScannedTag &tag) {
            collectAnchors(tag, m_anchors);
            for (const ScannedAttribute &attribute : tag.attributes) {
                if (!attribute.hasValue)
                    continue;
                // Only the first base element with an href counts. A later one is neither applied
                // nor checked.
                if (tag.name == "base" && attribute.name == "href") {
                    if (!m_baseReference)
                        m_baseReference = referenceOf(attribute.value, attribute.valueOffset);
                } else if (isReferenceAttribute(attribute.name)) {
                    Reference reference = referenceOf(attribute.value, attribute.valueOffset);
                    if (tag.name == "img" && attribute.name == "src")
                        reference.topic = ProblemTopic::Image;
                    m_references.append(std::move(reference));
                } else if (attribute.name == "style") {
                    // The offset of the value is handed on so that an address inside the style
                    // attribute is still marked at its place in the page.
                    scanStyleUrls(attribute.value, attribute.valueOffset, [this](QByteArrayView address, qsizetype offset) {
                        m_references.append(referenceOf(address, offset));
                    });
                }
            }
            if (tag.name == "img")
                m_images.append(imageOf(tag));
        };
        scanner.styleUrl = [this](QByteArrayView address, qsizetype offset) {
            m_references.append(referenceOf(address, offset));
        };
        scanner.scan(m_text);
    }

    // A base element changes where the page's relative addresses lead, for all of them.
    void applyBase()
    {
        if (!m_baseReference)
            return;
        const QString written = m_baseReference->written.trimmed();
        // The base itself is read from the page's own folder.
        checkReference(*m_baseReference);
        const Address base = resolveAddress(written, m_folder);
        // With the page in "/site/docs", a base of "../img/" or "../img/x.htm" makes the folder
        // "/site/img", while "../img" without the slash makes it "/site", because what follows the
        // last slash is a file name. A base that is only a fragment or a query changes nothing,
        // and neither does one on a page without a folder.
        if (base.kind == Address::Kind::Outside)
            m_baseOutside = true;
        else if (base.kind == Address::Kind::Local && !base.path.isEmpty())
            m_folder = written.endsWith(QLatin1Char('/')) ? base.path : QFileInfo(base.path).path();
    }

    static Reference referenceOf(QByteArrayView value, qsizetype offset)
    {
        // Marked from the address itself, not from the spaces before it.
        qsizetype skipped = 0;
        while (skipped < value.size() && QChar::isSpace(uchar(value[skipped])))
            ++skipped;
        // The written address keeps its surrounding spaces. They are trimmed when it is resolved,
        // shown or listed.
        return {offset + skipped, value.size() - skipped, decodeAttributeValue(value)};
    }

    static ImageTag imageOf(const ScannedTag &tag)
    {
        const ScannedAttribute *style = tag.attribute("style");
        ImageTag image{tag.offset, tag.end - tag.offset, tag.attribute("alt") != nullptr, std::nullopt, {}, {},
                       style && stylesSize(decodeAttributeValue(style->value))};
        if (const ScannedAttribute *src = tag.attribute("src"); src && src->hasValue)
            image.source = referenceOf(src->value, src->valueOffset);
        if (const ScannedAttribute *width = tag.attribute("width"))
            image.width = decodeAttributeValue(width->value);
        if (const ScannedAttribute *height = tag.attribute("height"))
            image.height = decodeAttributeValue(height->value);
        // Being there is enough, whatever the value: an image with only width="50%" is not
        // reported as lacking a size, though there is no number to compare.
        image.sized = tag.attribute("width") || tag.attribute("height");
        return image;
    }

    void report(qsizetype offset, qsizetype length, ProblemKind kind, const QString &message,
                ProblemTopic topic = ProblemTopic::Link, ProblemFix fix = ProblemFix::None)
    {
        const TextPosition start = m_map.positionOf(offset);
        // The mark stops at the end of the line it starts on. A tag of 80 bytes at offset 100, on
        // a line that ends at 130, is measured from 100 to 130 only. At least one character is
        // marked, even when the measured stretch is empty.
        const int characters = std::max(m_map.charactersBetween(offset, std::min(offset + length, m_map.lineEnd(start.line))), 1);
        m_findings.problems.append({start.line, start.column, characters, kind, message, topic, fix});
    }

    void report(const Reference &reference, ProblemKind kind, const QString &message)
    {
        report(reference.offset, reference.length, kind, message, reference.topic);
    }

    void checkReference(const Reference &reference)
    {
        // An empty or blank address is passed over, neither reported nor listed.
        if (reference.written.trimmed().isEmpty())
            return;
        const Address address = resolveAddress(reference.written, m_folder);
        switch (address.kind) {
        // Addresses outside the computer are only listed with their place. Nothing is fetched
        // here.
        case Address::Kind::Outside: {
            const TextPosition at = m_map.positionOf(reference.offset);
            m_findings.outsideLinks.append({at.line, at.column, reference.written.trimmed()});
            return;
        }
        // A query alone has no fragment and so gives no problem.
        case Address::Kind::SamePage:
            if (address.hasFragment && !isAnchor(m_anchors, address.fragment))
                report(reference, ProblemKind::Warning,
                       QCoreApplication::translate("PageCheck", "No anchor \"%1\" on this page").arg(address.fragment));
            return;
        case Address::Kind::Local:
            // Relative to an outside base, the address leads to another computer too, so it joins
            // the list as it was written and the disk is not asked. The base element's own address
            // is checked before this flag is set.
            if (m_baseOutside) {
                const TextPosition at = m_map.positionOf(reference.offset);
                m_findings.outsideLinks.append({at.line, at.column, reference.written.trimmed()});
                return;
            }
            break;
        }
        if (address.path.isEmpty())
            return; // the page has no folder yet
        const QString written = reference.written.trimmed();
        switch (entry(address.path)) {
        case Entry::Missing:
            reportMissing(reference, written);
            return;
        case Entry::Other: // a pipe, a device: nothing a browser can show
            reportNotAFile(reference, written);
            return;
        case Entry::File:
        case Entry::Folder:
            break;
        }
        // Anchors are looked for only in files named as pages, so "photo.png#x" gives no warning
        // once the file is found. "a.htm#" leads to the top of the page and needs no reading.
        if (!address.hasFragment || address.fragment.isEmpty() || !namesAPage(address.path))
            return;
        const QString name = QFileInfo(address.path).fileName();
        // A page that links to itself by file name is judged by the text being checked, which may
        // be newer than the file on disk.
        const bool samePage = QFileInfo(address.path) == QFileInfo(m_pagePath);
        // The two branches yield a temporary object, not a reference into the table of pages, and
        // binding it to this reference keeps it alive to the end of the function. The copy is
        // cheap because Qt's sets share their data.
        const PageAnchors &page = samePage ? PageAnchors{m_anchors, std::nullopt} : anchorsOf(address.path);
        if (!page.problem) {
            if (!isAnchor(page.anchors, address.fragment))
                report(reference, ProblemKind::Warning,
                       QCoreApplication::translate("PageCheck", "No anchor \"%1\" in %2").arg(address.fragment, name));
            return;
        }
        switch (*page.problem) {
        // Possible although the path was found above: the file may vanish between the two looks at
        // it.
        case FileProblem::Missing:
            reportMissing(reference, written);
            return;
        case FileProblem::NotAFile:
            reportNotAFile(reference, written);
            return;
        case FileProblem::TooLarge:
        case FileProblem::Unreadable:
            // With no anchors known, only an empty fragment or "top" passes, as those work on a
            // page nobody could read. Any other fragment gets a warning that it could not be
            // checked, not that it is missing.
            if (!isAnchor({}, address.fragment))
                report(reference, ProblemKind::Warning,
                       QCoreApplication::translate("PageCheck", "Cannot read %1 to find anchor \"%2\"").arg(name, address.fragment));
            return;
        }
    }

    void reportMissing(const Reference &reference, const QString &written)
    {
        report(reference, ProblemKind::Error,
               QCoreApplication::translate("PageCheck", "File not found: %1").arg(written));
    }

    void reportNotAFile(const Reference &reference, const QString &written)
    {
        report(reference, ProblemKind::Error,
               QCoreApplication::translate("PageCheck", "Not a file: %1").arg(written));
    }

    void checkImage(const ImageTag &image)
    {
        // An empty alt="" counts as given, since only the attribute's presence is recorded.
        if (!image.hasAlt)
            report(image.offset, image.length, ProblemKind::Warning, QCoreApplication::translate("PageCheck", "Image without alternative text (alt)"),
                   ProblemTopic::Image);
        // The browser learns the size from the file only once it has it, and moves what follows.
        if (!image.sized && !image.sizedByStyle)
            report(image.offset, image.length, ProblemKind::Warning,
                   QCoreApplication::translate("PageCheck", "Image without width and height: the page moves as it loads"),
                   ProblemTopic::Image, ProblemFix::SizeFromFile);
        const std::optional<int> width = pixels(image.width);
        const std::optional<int> height = pixels(image.height);
        // One numeric dimension is enough for the comparison. Without a folder, or with an outside
        // base, there is no local file to compare with.
        if (!image.source || (!width && !height) || m_folder.isEmpty() || m_baseOutside)
            return;
        const Address address = resolveAddress(image.source->written, m_folder);
        // A missing picture is passed over quietly, because its src was already reported among the
        // references.
        if (address.kind != Address::Kind::Local || address.path.isEmpty() || entry(address.path) != Entry::File)
            return;
        const QSize size = imageSize(address.path);
        if (!size.isValid())
            return;
        // Each dimension given is compared by itself. For width="100" alone and a file of 200 x
        // 50, the message says "100 x ?" against "200 x 50".
        if ((width && *width != size.width()) || (height && *height != size.height())) {
            const auto given = [](const std::optional<int> &n) { return n ? QString::number(*n) : QStringLiteral("?"); };
            report(image.offset, image.length, ProblemKind::Warning,
                   QCoreApplication::translate("PageCheck", "Image size in the tag is %1 x %2, the file is %3 x %4 pixels")
                       .arg(given(width), given(height)).arg(size.width()).arg(size.height()),
                   ProblemTopic::Image);
        }
    }

    // Anchors must match in upper and lower case; only "top" is accepted in any case.
    static bool isAnchor(const QSet<QString> &anchors, const QString &fragment)
    {
        // An empty fragment and "top" lead to the top of any page.
        return fragment.isEmpty() || anchors.contains(fragment)
            || fragment.compare(QLatin1String("top"), Qt::CaseInsensitive) == 0;
    }

    Entry entry(const QString &path)
    {
        // Each path is asked about once per check, so many links to one file cost one lookup, and
        // a file that changes meanwhile keeps its first answer.
        auto known = m_entries.constFind(path);
        if (known == m_entries.constEnd())
            known = m_entries.insert(path, entryAt(path));
        return *known;
    }

    // The reference points into the table and holds only until the next insertion, so a caller
    // that keeps the result needs a copy.
    const PageAnchors &anchorsOf(const QString &path)
    {
        auto known = m_pageAnchors.find(path);
        if (known == m_pageAnchors.end()) {
            // Anchors supplied by the caller take the place of the file's, which is then not read.
            // A null answer means the file has to be read.
            const QSet<QString> *given = m_knownAnchors ? m_knownAnchors(path) : nullptr;
            known = m_pageAnchors.insert(path, given ? PageAnchors{*given, std::nullopt} : anchorsOfFile(path));
        }
        return *known;
    }

    QSize imageSize(const QString &path)
    {
        auto known = m_imageSizes.constFind(path);
        // A size that could not be found is kept too, so an unreadable picture used ten times is
        // tried once.
        if (known == m_imageSizes.constEnd())
            known = m_imageSizes.insert(path, pictureSize(path));
        return *known;
    }

    QByteArrayView m_text;
    const TextMap &m_map;
    // Starts as the page's folder and becomes the base element's once that is applied. Empty means
    // that local addresses have no path.
    QString m_folder;
    QString m_pagePath;
    std::optional<Reference> m_baseReference; // the first base element's address
    bool m_baseOutside = false;
    // Complete only after the scan, so it must not be consulted while tags are still being read.
    QSet<QString> m_anchors;
    QList<Reference> m_references;
    QList<ImageTag> m_images;
    std::stop_token m_stop;
    const KnownAnchors &m_knownAnchors;
    // These three tables are keyed by absolute path and live as long as the checker, so the next
    // check looks at the disk afresh.
    QHash<QString, Entry> m_entries;
    QHash<QString, PageAnchors> m_pageAnchors;
    QHash<QString, QSize> m_imageSizes;
    LinkFindings m_findings;
};

} // namespace

LinkFindings linkProblems(QByteArrayView utf8, const TextMap &map, const QString &pageFolder,
                          const QString &pagePath, std::stop_token stop, const KnownAnchors &knownAnchors)
{
    return LinkChecker(utf8, map, pageFolder, pagePath, std::move(stop), knownAnchors).run();
}

// Collects by the same rule as the check of a page's own anchors, so a fragment is judged alike on
// this page and on a linked one.
QSet<QString> anchorsOfPage(QByteArrayView utf8)
{
    QSet<QString> anchors;
    MarkupScanner scanner;
    scanner.startTag = [&anchors](const ScannedTag &tag) { collectAnchors(tag, anchors); };
    scanner.scan(utf8);
    return anchors;
}

} // namespace velbrook
