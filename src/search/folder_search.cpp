#include "search/folder_search.h"

#include "check/regular_file.h"
#include "document/text_codec.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace velbrook {

namespace {

// How long a worker gathers results before it hands them over; the first is handed over at once.
constexpr qint64 kBatchMilliseconds = 50;
// A regular expression reads a file in stretches of whole lines this long, so that one that
// gives up (backtracking without end) is caught within one stretch and the file left.
constexpr qsizetype kRegexStretch = 64 * 1024;
// A line longer than this is shown around its match only.
constexpr qsizetype kLongestShownLine = 240;
constexpr qsizetype kShownBefore = 80;

// A file or folder as the system knows it, whatever the names that lead to it.
using FileId = std::pair<quint64, quint64>;

FileId idOf(const struct stat &status)
{
    return {quint64(status.st_dev), quint64(status.st_ino)};
}

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Characters (code points, as the editor counts columns) in UTF-8 bytes.
int charactersIn(QByteArrayView bytes)
{
    return int(std::count_if(bytes.begin(), bytes.end(), [](char c) { return !isContinuationByte(c); }));
}

// What one pass over a file's bytes tells of them.
struct ByteScan {
    bool validUtf8 = true; // when false, the rest is not known
    bool ascii = true;
    bool nulInHead = false; // a NUL byte in the head, where the binary test looks
    bool carriageReturn = false;
};

// Whether the sequence that `lead` starts is well-formed UTF-8 (no overlong form, no surrogate,
// nothing beyond U+10FFFF), and how long it is; 0 when it is not.
int utf8SequenceAt(const unsigned char *p, const unsigned char *end)
{
    const unsigned char lead = *p;
    int length = 0;
    unsigned char low = 0x80, high = 0xBF; // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (end - p < length || p[1] < low || p[1] > high)
        return 0;
    for (int i = 2; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

// How many bytes from `p` on are plain ASCII text (no control character), sixteen at a time.
qsizetype plainAsciiRun(const unsigned char *p, const unsigned char *end)
{
    const unsigned char *at = p;
#ifdef __SSE2__
    // Bytes from 0x80 up are negative as signed bytes: one compare finds them and the controls.
    const __m128i space = _mm_set1_epi8(0x20);
    for (; end - at >= 16; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
        if (const int odd = _mm_movemask_epi8(_mm_cmplt_epi8(bytes, space)))
            return at - p + std::countr_zero(unsigned(odd));
    }
#endif
    while (at < end && *at >= 0x20 && *at < 0x80)
        ++at;
    return at - p;
}

// The binary test's NUL bytes, the line ends and UTF-8 validity, read in one pass: most pages
// are plain UTF-8 and are then searched as they are.
ByteScan scanBytes(QByteArrayView bytes, qsizetype head)
{
    ByteScan scan;
    const auto *begin = reinterpret_cast<const unsigned char *>(bytes.data());
    const unsigned char *const end = begin + bytes.size();
    const unsigned char *const headEnd = begin + std::min(head, bytes.size());
    for (const unsigned char *p = begin; (p += plainAsciiRun(p, end)) < end;) {
        const unsigned char b = *p;
        if (b < 0x80) {
            if (b == '\0' && p < headEnd)
                scan.nulInHead = true;
            else if (b == '\r')
                scan.carriageReturn = true;
            ++p;
            continue;
        }
        scan.ascii = false;
        const int length = utf8SequenceAt(p, end);
        if (length == 0) {
            scan.validUtf8 = false;
            return scan;
        }
        p += length;
    }
    return scan;
}

// The line ends from `from` to `to`, one memchr from each to the next: a byte at a time was most
// of the time of a search with a match on every page.
int linesIn(const char *from, const char *to)
{
    int lines = 0;
    for (const char *p = from; (p = static_cast<const char *>(std::memchr(p, '\n', size_t(to - p)))); ++p)
        ++lines;
    return lines;
}

// Places each match of one text, in order, as the editor counts lines and columns.
class MatchPlacer {
public:
    explicit MatchPlacer(QByteArrayView text) : m_text(text) {}

    LineMatch place(const TextMatch &match)
    {
        const char *data = m_text.data();
        if (match.begin >= m_lineEnd) { // a later line: count the line ends passed
            m_line += linesIn(data + m_lineStart, data + match.begin);
            const void *before = memrchr(data + m_lineStart, '\n', size_t(match.begin - m_lineStart));
            if (before)
                m_lineStart = static_cast<const char *>(before) - data + 1;
            const void *after = std::memchr(data + match.begin, '\n', size_t(m_text.size() - match.begin));
            m_lineEnd = after ? static_cast<const char *>(after) - data : m_text.size();
            m_columnAt = m_lineStart;
            m_column = 0;
        }
        m_column += charactersIn(m_text.sliced(m_columnAt, match.begin - m_columnAt));
        m_columnAt = match.begin;

        LineMatch placed;
        placed.line = m_line;
        placed.column = m_column;
        placed.begin = match.begin;
        placed.end = match.end;
        const QByteArrayView matched = m_text.sliced(match.begin, match.end - match.begin);
        placed.matched = QString::fromUtf8(matched);
        placed.length = charactersIn(matched);
        qsizetype from = m_lineStart;
        qsizetype to = m_lineEnd;
        if (to - from > kLongestShownLine) {
            from = std::max(from, match.begin - kShownBefore);
            to = std::min(to, std::max(match.end, from + kLongestShownLine));
            while (from > m_lineStart && isContinuationByte(data[from]))
                --from;
            while (to < m_lineEnd && isContinuationByte(data[to]))
                ++to;
        }
        const QString before = QString::fromUtf8(m_text.sliced(from, match.begin - from));
        placed.lineText = before + placed.matched + QString::fromUtf8(m_text.sliced(match.end, to - match.end));
        placed.shownFrom = int(before.size());
        placed.shownLength = int(placed.matched.size());
        return placed;
    }

private:
    QByteArrayView m_text;
    int m_line = 0;
    qsizetype m_lineStart = 0;
    qsizetype m_lineEnd = -1; // -1: no line placed yet
    qsizetype m_columnAt = 0; // the position whose column is m_column
    int m_column = 0;
};

struct QueuedFile {
    QByteArray path; // as the system names it
    std::optional<QByteArray> openText;
};

} // namespace

QStringList FolderSearchRequest::defaultPatterns()
{
    return {QStringLiteral("*.htm"), QStringLiteral("*.html"), QStringLiteral("*.css"), QStringLiteral("*.js")};
}

QStringList FolderSearchRequest::splitPatterns(const QString &written)
{
    static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
    return written.split(separators, Qt::SkipEmptyParts);
}

struct FolderSearch::Run {
    FolderSearchRequest request;
    QByteArray root; // the folder's real path
    std::vector<QByteArray> patterns;
    QHash<FileId, QByteArray> openTexts;

    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<QueuedFile> queue;
    bool walked = false;
    std::atomic<int> working{0}; // searchers not yet done

    std::atomic<int> searched{0}, matched{0}, binary{0}, unreadable{0}, tooLarge{0}, folders{0};
    std::atomic<qsizetype> matches{0};
    std::atomic<qsizetype> listed{0};
    std::atomic<bool> anyHandedOver{false};

    FolderSearchCounts counts() const
    {
        FolderSearchCounts c;
        c.searched = searched;
        c.matched = matched;
        c.matches = matches;
        c.binary = binary;
        c.unreadable = unreadable;
        c.tooLarge = tooLarge;
        c.folders = folders;
        c.capped = matches > kMostListed;
        return c;
    }

    bool matchesPatterns(const char *name) const
    {
        if (patterns.empty())
            return true;
        return std::any_of(patterns.begin(), patterns.end(), [name](const QByteArray &pattern) {
            return fnmatch(pattern.constData(), name, FNM_CASEFOLD) == 0;
        });
    }

    // Whether a real path lies within the folder searched.
    bool inside(const char *realPath) const
    {
        if (root == "/")
            return true;
        const size_t n = size_t(root.size());
        return std::strncmp(realPath, root.constData(), n) == 0 && (realPath[n] == '\0' || realPath[n] == '/');
    }

    void walk();
    void walkFolder(const QByteArray &folder, std::vector<QByteArray> &pending, QSet<FileId> &seenFolders,
                    QSet<FileId> &seenFiles);
    void searchFiles(FolderSearch *owner, int id);
    std::optional<FileMatches> searchFile(const TextSearch &prototype, const QueuedFile &file);
    void searchText(QByteArrayView text, TextSearch &search, FileMatches &result, qsizetype &found);
};

void FolderSearch::Run::walk()
{
    std::vector<QByteArray> pending{root};
    QSet<FileId> seenFolders;
    QSet<FileId> seenFiles;
    while (!pending.empty() && !stop) {
        const QByteArray folder = pending.back();
        pending.pop_back();
        walkFolder(folder, pending, seenFolders, seenFiles);
    }
    std::lock_guard lock(mutex);
    walked = true;
    ready.notify_all();
}

void FolderSearch::Run::walkFolder(const QByteArray &folder, std::vector<QByteArray> &pending,
                                   QSet<FileId> &seenFolders, QSet<FileId> &seenFiles)
{
    DIR *dir = opendir(folder.constData());
    if (!dir) {
        ++folders;
        return;
    }
    const int fd = dirfd(dir);
    struct stat status;
    // A folder reached again (through a link) is not read twice: a link to a folder above it
    // would lead round and round.
    if (fstat(fd, &status) != 0 || seenFolders.contains(idOf(status))) {
        closedir(dir);
        return;
    }
    seenFolders.insert(idOf(status));
    std::vector<std::pair<QByteArray, unsigned char>> entries;
    while (const dirent *entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            entries.emplace_back(QByteArray(entry->d_name), entry->d_type);
    }
    std::sort(entries.begin(), entries.end());
    std::vector<QByteArray> subfolders;
    std::vector<QueuedFile> files;
    for (const auto &[name, entryType] : entries) {
        if (stop)
            break;
        const QByteArray path = folder == "/" ? "/" + name : folder + '/' + name;
        unsigned char type = entryType;
        if (type == DT_UNKNOWN || type == DT_LNK) {
            if (fstatat(fd, name.constData(), &status, 0) != 0)
                continue; // a link to nothing
            if (type == DT_LNK) {
                char *real = realpath(path.constData(), nullptr);
                const bool within = real && inside(real);
                free(real);
                if (!within)
                    continue; // it leads out of the folder
            }
            type = S_ISDIR(status.st_mode) ? DT_DIR : S_ISREG(status.st_mode) ? DT_REG : DT_UNKNOWN;
        }
        if (type == DT_DIR) {
            if (name.startsWith('.') && !request.includeHidden)
                continue;
            subfolders.push_back(path);
            continue;
        }
        if (!matchesPatterns(name.constData()))
            continue;
        if (type != DT_REG || fstatat(fd, name.constData(), &status, 0) != 0 || !S_ISREG(status.st_mode)) {
            ++unreadable; // a pipe, a device, a socket
            continue;
        }
        // A file reached through a link, or by a second hard link, is searched once.
        if (seenFiles.contains(idOf(status)))
            continue;
        seenFiles.insert(idOf(status));
        QueuedFile file{path, std::nullopt};
        const auto open = openTexts.constFind(idOf(status));
        if (open != openTexts.cend())
            file.openText = *open;
        else if (status.st_size > request.largestFile) {
            ++tooLarge;
            continue;
        }
        files.push_back(std::move(file));
    }
    closedir(dir);
    // The first name is read first.
    pending.insert(pending.end(), subfolders.rbegin(), subfolders.rend());
    if (files.empty())
        return;
    std::lock_guard lock(mutex);
    for (QueuedFile &file : files)
        queue.push_back(std::move(file));
    ready.notify_all();
}

void FolderSearch::Run::searchFiles(FolderSearch *owner, int id)
{
    // A search of its own for each worker: it notes whether its expression gave up.
    const TextSearch prototype(request.text, request.options);
    QList<FileMatches> batch;
    QElapsedTimer sinceHandedOver;
    sinceHandedOver.start();
    const auto handOver = [&](bool last) {
        QMetaObject::invokeMethod(owner, [owner, id, batch, tally = counts(), last] {
            owner->deliver(id, batch, tally, last);
        }, Qt::QueuedConnection);
        batch.clear();
        sinceHandedOver.restart();
    };
    for (;;) {
        QueuedFile file;
        {
            std::unique_lock lock(mutex);
            ready.wait(lock, [this] { return !queue.empty() || walked || stop; });
            if (stop || queue.empty())
                break;
            file = std::move(queue.front());
            queue.pop_front();
        }
        if (std::optional<FileMatches> result = searchFile(prototype, file))
            batch.append(std::move(*result));
        const bool first = !batch.isEmpty() && !anyHandedOver.exchange(true);
        if (first || sinceHandedOver.elapsed() >= kBatchMilliseconds)
            handOver(false);
    }
    if (!batch.isEmpty())
        handOver(false);
    // The last worker to end says that the search has ended, after every result.
    if (--working == 0)
        handOver(true);
}

std::optional<FileMatches> FolderSearch::Run::searchFile(const TextSearch &prototype, const QueuedFile &file)
{
    FileMatches result;
    result.path = QFile::decodeName(file.path);
    QByteArray text;
    if (file.openText) {
        text = *file.openText;
        result.openPage = true;
        result.fingerprint = fingerprintOf(text);
    } else {
        const FileBytes bytes = readRegularFile(result.path, request.largestFile);
        if (bytes.problem) {
            ++(*bytes.problem == FileProblem::TooLarge ? tooLarge : unreadable);
            return std::nullopt;
        }
        const ByteScan scan = scanBytes(bytes.bytes, PieceDecoder::kHeadSize);
        if (scan.validUtf8 ? scan.nulInHead : looksLikeBinary(bytes.bytes)) {
            ++binary;
            return std::nullopt;
        }
        result.fingerprint = fingerprintOf(bytes.bytes);
        // Most pages are UTF-8 with no charset that overrules it: those are the editor's text
        // as they are (uncopied when their line ends are LF already).
        const bool byteOrderMark = bytes.bytes.startsWith("\xEF\xBB\xBF");
        if (scan.validUtf8 && (byteOrderMark || !scan.ascii || !findCharsetDeclaration(bytes.bytes))) {
            text = byteOrderMark ? bytes.bytes.sliced(3) : bytes.bytes;
            if (scan.carriageReturn)
                text = normalizeFileLineEnds(text);
        } else {
            text = decodeFile(bytes.bytes).utf8;
        }
    }
    ++searched;
    TextSearch search = prototype;
    qsizetype found = 0;
    searchText(text, search, result, found);
    if (found > 0)
        ++matched;
    if (found == 0 && result.note.isEmpty())
        return std::nullopt;
    return result;
}

void FolderSearch::Run::searchText(QByteArrayView text, TextSearch &search, FileMatches &result, qsizetype &found)
{
    MatchPlacer placer(text);
    const auto each = [&](const TextMatch &match) {
        if (stop)
            return false;
        ++found;
        ++matches;
        if (listed++ < kMostListed)
            result.matches.append(placer.place(match));
        return true;
    };
    if (!request.options.regularExpression) {
        search.forEachMatch(text, 0, text.size(), each);
        return;
    }
    for (qsizetype from = 0; from < text.size() && !stop;) {
        qsizetype to = std::min(text.size(), from + kRegexStretch);
        if (to < text.size()) {
            const void *lineEnd = std::memchr(text.data() + to, '\n', size_t(text.size() - to));
            to = lineEnd ? static_cast<const char *>(lineEnd) - text.data() : text.size();
        }
        search.forEachMatch(text, from, to, each);
        if (search.gaveUp()) {
            const int line = int(std::count(text.data(), text.data() + from, '\n'));
            result.note = QCoreApplication::translate("FolderSearch",
                "The regular expression backtracked too far near line %1: the rest of this file was not searched.")
                              .arg(line + 1);
            return;
        }
        from = to + 1;
    }
}

FolderSearch::FolderSearch(QObject *parent) : QObject(parent), m_pool(std::make_unique<QThreadPool>())
{
    qRegisterMetaType<FileMatches>();
    qRegisterMetaType<FolderSearchCounts>();
}

FolderSearch::~FolderSearch()
{
    if (m_run)
        m_run->stop = true;
    if (m_run)
        m_run->ready.notify_all();
    m_pool->waitForDone();
}

QString FolderSearch::start(const FolderSearchRequest &request)
{
    stop();
    if (request.text.isEmpty())
        return tr("There is nothing to find.");
    const TextSearch search(request.text, request.options);
    if (!search.errorText().isEmpty())
        return tr("The regular expression is not valid: %1").arg(search.errorText());
    char *real = realpath(QFile::encodeName(request.folder).constData(), nullptr);
    const QByteArray root = real ? QByteArray(real) : QByteArray();
    free(real);
    if (root.isEmpty() || !QFileInfo(QFile::decodeName(root)).isDir())
        return tr("The folder %1 cannot be read.").arg(request.folder);

    auto run = std::make_shared<Run>();
    run->request = request;
    run->root = root;
    for (const QString &pattern : request.patterns)
        run->patterns.push_back(QFile::encodeName(pattern));
    for (const FolderSearchRequest::OpenText &open : request.openTexts) {
        struct stat status;
        if (stat(QFile::encodeName(open.path).constData(), &status) == 0)
            run->openTexts.insert(idOf(status), open.utf8);
    }
    m_run = run;
    m_runId += 1;
    m_running = true;
    m_counts = {};
    // Searchers for the processors there are, and one walker, which mostly waits on the disk.
    const int searchers = std::max(1, QThread::idealThreadCount());
    m_pool->setMaxThreadCount(searchers + 1);
    run->working = searchers;
    m_pool->start([run] { run->walk(); });
    for (int n = 0; n < searchers; ++n)
        m_pool->start([run, this, id = m_runId] { run->searchFiles(this, id); });
    return {};
}

void FolderSearch::stop()
{
    if (!m_running)
        return;
    {
        std::lock_guard lock(m_run->mutex);
        m_run->stop = true;
        m_run->ready.notify_all();
    }
    m_running = false;
    ++m_runId; // what the workers still hand over is dropped
    m_counts = m_run->counts();
    emit finished(m_counts, true);
}

void FolderSearch::deliver(int run, const QList<FileMatches> &files, const FolderSearchCounts &counts, bool last)
{
    if (run != m_runId || !m_running)
        return;
    m_counts = counts;
    if (!files.isEmpty())
        emit found(files);
    if (last) {
        m_running = false;
        emit finished(m_counts, false);
    } else {
        emit counted(m_counts);
    }
}

} // namespace velbrook
