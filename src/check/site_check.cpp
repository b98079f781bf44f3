/*
 * Lists the files of a site, then goes over them twice on a pool of worker threads. The first pass
 * scans pages and style sheets for the places they link to and the anchors they hold; the results
 * go into one hash by path, filled on the calling thread between the passes. The second pass
 * checks each page and looks up there the anchors of the pages it links to, so it needs the first
 * one finished. Orphans come last, from the targets of all scans, and only if nobody stopped the
 * check.
 */
#include "check/site_check.h"

#include "check/address.h"
#include "check/link_problems.h"
#include "check/markup_scan.h"
#include "check/regular_file.h"
#include "check/text_map.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <atomic>
#include <optional>

namespace velbrook {

namespace {

// Pages larger than this are reported, not read: the check takes about ten times a page's size.
constexpr qint64 kLargestPage = 64 * 1024 * 1024;
constexpr qint64 kLargestStyleSheet = 16 * 1024 * 1024;

enum class FileType { Page, Image, StyleSheet, Other };

// Pages are asked for first, so namesAPage wins over the suffix. The suffix is what follows the
// last dot, in lower case: "Photo.JPG" is an Image, "site.min.css" a StyleSheet.
FileType typeOf(const QString &path)
{
    static const QSet<QString> pictures{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                        QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("svg"),
                                        QStringLiteral("bmp"), QStringLiteral("ico"), QStringLiteral("avif")};
    if (namesAPage(path))
        return FileType::Page;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("css"))
        return FileType::StyleSheet;
    return pictures.contains(suffix) ? FileType::Image : FileType::Other;
}

// Compares text only, so both paths must have the same form, absolute and clean. The added slash
// keeps "/site2/a.html" out of "/site"; the root "/" already ends in one and gets no second.
bool isInside(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

void collectFiles(const QString &folder, const QString &canonicalSite, QSet<QString> &entered, QStringList &files,
                  const std::stop_token &stop)
{
    // Empty for a folder that does not exist, which then lists nothing. Two ways to one folder
    // give the same canonical path, so it is walked only under the first.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || entered.contains(canonical))
        return;
    entered.insert(canonical);
    // Without QDir::System, pipes, devices, sockets and dangling links are not listed.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (stop.stop_requested())
            return;
        // A link is judged by where it ends. A dangling one has an empty canonical path, which
        // lies inside nothing.
        if (entry.isSymLink() && !isInside(entry.canonicalFilePath(), canonicalSite))
            continue;
        if (entry.isDir())
            collectFiles(entry.absoluteFilePath(), canonicalSite, entered, files, stop);
        else if (entry.isFile())
            files.append(entry.absoluteFilePath());
    }
}

// What the first reading of a page or style sheet found: the places its anchors make, the
// files of the site it leads to, and its links that leave the site.
struct FileScan {
    QSet<QString> anchors;
    QSet<QString> targets;
    QList<Problem> leaving;
    // When set, the other members are empty and say nothing about the file.
    std::optional<FileProblem> problem;
};

bool isReferenceAttribute(const QByteArray &name)
{
    return name == "href" || name == "src" || name == "lowsrc" || name == "background" || name == "action"
        || name == "poster" || name == "data" || name == "cite";
}

// Sorts the references of one file into the targets and the leaving links of a FileScan. It keeps
// a view of the text and a reference to the scan, so both must outlive it.
class ReferenceCollector {
public:
    ReferenceCollector(QByteArrayView text, const QString &path, const QString &site, FileScan &scan)
        : m_text(text), m_path(path), m_folder(QFileInfo(path).absolutePath()), m_site(site), m_scan(scan)
    {
    }

    void add(QByteArrayView value, qsizetype offset)
    {
        const QString written = decodeAttributeValue(value).trimmed();
        if (written.isEmpty())
            return;
        const Address address = resolveAddress(written, m_folder);
        // A file's link to itself is dropped here, so a page that only links to itself still
        // counts as an orphan.
        if (address.kind != Address::Kind::Local || address.path.isEmpty() || address.path == m_path)
            return;
        if (isInside(address.path, m_site)) {
            m_scan.targets.insert(address.path);
            return;
        }
        if (!m_map)
            m_map.emplace(m_text);
        const TextPosition at = m_map->positionOf(offset);
        m_scan.leaving.append({at.line, at.column, int(value.size()), ProblemKind::Warning,
                               QCoreApplication::translate("PageCheck", "Link leaves the site folder: %1").arg(written),
                               ProblemTopic::Link});
    }

    // Each candidate of a srcset: "a.png 1x, b.png 2x".
    void addSourceSet(QByteArrayView value, qsizetype offset)
    {
        // For "a.png 1x, b.png 2x" the first round adds "a.png" at 0 and skips the rest up to the
        // comma at 8; the second starts at 10 with "b.png". Stray commas and spaces add nothing.
        qsizetype at = 0;
        while (at < value.size()) {
            while (at < value.size() && (QChar::isSpace(uchar(value[at])) || value[at] == ','))
                ++at;
            const qsizetype start = at;
            while (at < value.size() && !QChar::isSpace(uchar(value[at])) && value[at] != ',')
                ++at;
            if (at > start)
                add(value.sliced(start, at - start), offset + start);
            while (at < value.size() && value[at] != ',')
                ++at;
        }
    }

private:
    QByteArrayView m_text;
    QString m_path;
    QString m_folder;
    QString m_site;
    FileScan &m_scan;
    std::optional<TextMap> m_map; // made for the first link that leaves: most pages have none
};

FileScan scanPage(QByteArrayView text, const QString &path, const QString &site)
{
    FileScan scan;
    ReferenceCollector references(text, path, site, scan);
    MarkupScanner scanner;
    scanner.startTag = [&](const ScannedTag &tag) {
        for (const ScannedAttribute &attribute : tag.attributes) {
            if (!attribute.hasValue)
                continue;
            if (attribute.name == "id" || attribute.name == "name")
                scan.anchors.insert(decodeAttributeValue(attribute.value));
            else if (attribute.name == "srcset")
                references.addSourceSet(attribute.value, attribute.valueOffset);
            else if (isReferenceAttribute(attribute.name))
                references.add(attribute.value, attribute.valueOffset);
            else if (attribute.name == "style")
                scanStyleUrls(attribute.value, attribute.valueOffset,
                              [&](QByteArrayView address, qsizetype offset) { references.add(address, offset); });
        }
    };
    scanner.styleUrl = [&](QByteArrayView address, qsizetype offset) { references.add(address, offset); };
    scanner.scan(text);
    return scan;
}

FileScan scanStyleSheet(QByteArrayView text, const QString &path, const QString &site)
{
    FileScan scan;
    ReferenceCollector references(text, path, site, scan);
    scanStyleUrls(text, 0, [&](QByteArrayView address, qsizetype offset) { references.add(address, offset); });
    return scan;
}

Problem unreadable(FileProblem problem)
{
    const char *text = problem == FileProblem::TooLarge ? "The page is too large to check" : "The page cannot be read";
    return {0, 0, 1, ProblemKind::Error, QCoreApplication::translate("PageCheck", text), ProblemTopic::Markup};
}

Problem orphan(FileType type)
{
    const bool image = type == FileType::Image;
    return {0, 0, 1, ProblemKind::Warning,
            image ? QCoreApplication::translate("PageCheck", "Nothing in the site links to this image")
                  : QCoreApplication::translate("PageCheck", "Nothing in the site links to this page"),
            image ? ProblemTopic::Image : ProblemTopic::Link};
}

class SiteChecker {
public:
    // The folder is made absolute and clean just as in siteFiles, so that isInside can compare
    // m_site with paths of the same form.
    SiteChecker(const QString &folder, const SiteCheckOptions &options, std::stop_token stop)
        : m_site(QDir::cleanPath(QFileInfo(folder).absoluteFilePath())), m_options(options), m_stop(std::move(stop))
    {
        m_pool.setMaxThreadCount(options.workers > 0 ? options.workers : QThread::idealThreadCount());
    }

    SiteCheck run()
    {
        SiteCheck result;
        result.folder = m_site;
        const QStringList files = siteFiles(m_site, m_stop);
        QStringList pages;
        QStringList read; // pages and style sheets: what links to other files
        for (const QString &file : files) {
            const FileType type = typeOf(file);
            if (type == FileType::Page)
                pages.append(file);
            if (type == FileType::Page || type == FileType::StyleSheet)
                read.append(file);
        }
        // A page counts once in each pass, a style sheet only in the first: 10 pages and 2 style
        // sheets make 12 + 10 = 22 steps.
        m_total = int(read.size() + pages.size());

        // blockingMapped returns when the whole list is done and keeps its order, so scans[i]
        // belongs to read[i].
        const QList<FileScan> scans = QtConcurrent::blockingMapped(&m_pool, read, [this](const QString &path) {
            return scanFile(path);
        });
        for (qsizetype i = 0; i < read.size(); ++i)
            m_scans.insert(read[i], scans[i]);

        const QList<SiteFileCheck> checks = QtConcurrent::blockingMapped(&m_pool, pages, [this](const QString &path) {
            return checkOne(path);
        });
        QHash<QString, SiteFileCheck> found;
        for (const SiteFileCheck &check : checks) {
            // An empty path marks a page that checkOne skipped after a stop.
            if (!check.path.isEmpty())
                found.insert(check.path, check);
        }
        // Counted before addOrphans, which puts images into found too.
        result.pagesChecked = int(found.size());
        result.stopped = m_stop.stop_requested();
        // After a stop some files may be unscanned, and what only they link to would wrongly look
        // like an orphan.
        if (!result.stopped)
            addOrphans(files, found);
        // Going through files instead of the hash restores their order, since a QHash has none.
        for (const QString &file : files) {
            auto at = found.constFind(file);
            if (at != found.constEnd() && (!at->check.problems.isEmpty() || !at->check.outsideLinks.isEmpty()))
                result.files.append(*at);
        }
        return result;
    }

private:
    // An open page wins over the saved one, whatever its size, and leaves problem as the caller
    // set it. On a problem the result is empty, even for TooLarge, where readRegularFile keeps the
    // first bytes.
    QByteArray textOf(const QString &path, qint64 largest, std::optional<FileProblem> &problem) const
    {
        auto open = m_options.openPages.constFind(path);
        if (open != m_options.openPages.constEnd())
            return *open;
        FileBytes file = readRegularFile(path, largest);
        problem = file.problem;
        return file ? std::move(file.bytes) : QByteArray();
    }

    // Runs on a worker. After a stop the remaining files come back unread and empty, but still
    // count as steps.
    FileScan scanFile(const QString &path)
    {
        FileScan scan;
        if (!m_stop.stop_requested()) {
            const bool page = typeOf(path) == FileType::Page;
            std::optional<FileProblem> problem;
            const QByteArray text = textOf(path, page ? kLargestPage : kLargestStyleSheet, problem);
            if (!problem)
                scan = page ? scanPage(text, path, m_site) : scanStyleSheet(text, path, m_site);
            scan.problem = problem;
        }
        advance();
        return scan;
    }

    SiteFileCheck checkOne(const QString &path)
    {
        if (m_stop.stop_requested())
            return {};
        SiteFileCheck result{path, {}};
        // Each page was also in read, so its entry exists and this lookup inserts nothing while
        // other workers use the hash.
        const FileScan &scan = m_scans[path];
        if (scan.problem) {
            if (scan.problem != FileProblem::Missing && scan.problem != FileProblem::NotAFile)
                result.check.problems.append(unreadable(*scan.problem));
        } else {
            std::optional<FileProblem> problem;
            const QByteArray text = textOf(path, kLargestPage, problem);
            // The lookup answers nullptr for a file that was not scanned or could not be read, and
            // an empty set for a scanned page without anchors, so that "unknown" differs from
            // "none". The pointers stay valid because the hash no longer changes.
            result.check = checkPage(text, path, m_stop, [this](const QString &linked) -> const QSet<QString> * {
                auto known = m_scans.constFind(linked);
                return known == m_scans.constEnd() || known->problem ? nullptr : &known->anchors;
            });
            result.check.problems.append(scan.leaving);
            // The leaving links were appended at the end, so the list needs sorting again. Being
            // stable, the sort keeps the page's own problems first at equal positions.
            std::stable_sort(result.check.problems.begin(), result.check.problems.end(),
                             [](const Problem &a, const Problem &b) { return std::tie(a.line, a.column) < std::tie(b.line, b.column); });
        }
        advance();
        return result;
    }

    void addOrphans(const QStringList &files, QHash<QString, SiteFileCheck> &found) const
    {
        QSet<QString> linked;
        for (const FileScan &scan : m_scans)
            linked.unite(scan.targets);
        for (const QString &file : files) {
            const FileType type = typeOf(file);
            if ((type != FileType::Page && type != FileType::Image) || isStartPage(file) || linked.contains(file))
                continue;
            // Creates the entry if there is none, which is how an image gets into the result.
            SiteFileCheck &check = found[file];
            check.path = file;
            check.check.problems.prepend(orphan(type));
        }
    }

    void advance()
    {
        // The atomic increment gives each call its own number, but the workers may report them out
        // of order, 8 before 7.
        const int done = ++m_done;
        if (m_options.progress)
            m_options.progress(done, m_total);
    }

    QString m_site;
    const SiteCheckOptions &m_options;
    std::stop_token m_stop;
    QThreadPool m_pool;
    QHash<QString, FileScan> m_scans; // written before the checks start, then only read
    std::atomic<int> m_done = 0;
    int m_total = 0;
};

} // namespace

QStringList siteFiles(const QString &folder, std::stop_token stop)
{
    const QString site = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QStringList files;
    QSet<QString> entered;
    // The listed paths start with site as it was reached; its canonical form serves only to judge
    // symbolic links.
    collectFiles(site, QFileInfo(site).canonicalFilePath(), entered, files, stop);
    return files;
}

// Looks at the file name alone, so the index page of a subfolder counts too, as does "INDEX.HTM".
bool isStartPage(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    return name.compare(QLatin1String("index.html"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("index.htm"), Qt::CaseInsensitive) == 0;
}

SiteCheck checkSite(const QString &folder, const SiteCheckOptions &options, std::stop_token stop)
{
    return SiteChecker(folder, options, std::move(stop)).run();
}

} // namespace velbrook
