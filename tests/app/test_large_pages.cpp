// Pages of several megabytes: read into the editor a piece at a time, exact whatever the pieces
// cut; fingerprints that do not depend on the pieces; a file that cannot be read to its end never
// left under its name; the large blocks of memory the editor's buffers take.
#include "document/document_file_io.h"
#include "app_fixture.h"
#include "app/page_check_controller.h"
#include "fetch.h"
#include "large_allocations.h"
#include "test_files.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <dlfcn.h>
#include <memory>
#include <unistd.h>
#include <vector>

using namespace velbrook;

// Reads of one file fail once this many bytes of it were read (-1: never), as a failing disk would.
namespace fault {
QByteArray file;
std::atomic<long long> budget{-1};

bool affects(int fd)
{
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    return n > 0 && QByteArrayView(target, n) == file;
}
} // namespace fault

extern "C" ssize_t read(int fd, void *buf, size_t n)
{
    using ReadFn = ssize_t (*)(int, void *, size_t);
    static const auto real = reinterpret_cast<ReadFn>(::dlsym(RTLD_NEXT, "read"));
    if (fault::budget >= 0 && fault::affects(fd)) {
        if (fault::budget == 0) {
            errno = EIO;
            return -1;
        }
        const ssize_t got = real(fd, buf, std::min<size_t>(n, size_t(fault::budget)));
        if (got > 0)
            fault::budget -= got;
        return got;
    }
    return real(fd, buf, n);
}

namespace {

constexpr qsizetype kMegabyte = qsizetype(1) << 20;

// About `size` bytes of table rows with CR LF line ends, `row` in each row's cell; the
// megabyte boundaries fall inside the rows' text.
QByteArray tableRows(qsizetype size, const QByteArray &row)
{
    QByteArray page("<html>\r\n<table>\r\n");
    while (page.size() < size)
        page += "<tr><td>" + QByteArray::number(page.size()) + "</td><td>" + row + "</td></tr>\r\n";
    return page + "</table>";
}

// The text the editor shows for a page with CR LF line ends, in UTF-8.
QByteArray shownText(QByteArray page)
{
    return page.replace("\r\n", "\n");
}

} // namespace

class TestLargePages : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private slots:
    void cleanup() { fault::budget = -1; }

    // UTF-8 read a piece at a time: characters of two, three and four bytes are cut by the
    // pieces' ends somewhere in three megabytes, and each comes through whole; the page saves
    // back byte for byte. Windows-1252 found after the first megabyte sends the page to be read
    // whole, with the same result as a small page.
    void largePagesOpenExactly_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QByteArray>("text"); // as the editor holds it
        QTest::addColumn<int>("encoding"); // FileEncoding::Kind
        const QByteArray utf8 = tableRows(3 * kMegabyte, "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80");
        QTest::newRow("UTF-8") << utf8 << shownText(utf8) << int(FileEncoding::Kind::Utf8);
        const QByteArray legacy = tableRows(3 * kMegabyte, "caf") + "\r\n<p>\x93quoted\x94</p>";
        QByteArray legacyText = shownText(tableRows(3 * kMegabyte, "caf")) + "\n<p>\xE2\x80\x9Cquoted\xE2\x80\x9D</p>";
        QTest::newRow("Windows-1252 at the end") << legacy << legacyText << int(FileEncoding::Kind::Windows1252);
        const QByteArray declared = "<meta charset=iso-8859-1>\r\n" + tableRows(3 * kMegabyte, "cafe");
        QTest::newRow("ASCII declaring ISO-8859-1") << declared << shownText(declared) << int(FileEncoding::Kind::Windows1252);
    }
    void largePagesOpenExactly()
    {
        QFETCH(QByteArray, page);
        QFETCH(QByteArray, text);
        QFETCH(int, encoding);
        const QString file = path("large.htm");
        writeBytes(file, page);
        AppFixture app;
        app.platform.queueOpenFile(file);
        app.trigger("Open1");
        QCOMPARE(app.form.Document->Path(), file);
        QVERIFY(app.memo.Bytes() == text);
        QCOMPARE(int(app.document.Encoding().kind), encoding);
        QVERIFY(!app.document.Modified());
        QVERIFY(app.platform.drained()); // no question: nothing here looks like a binary file

        // Unchanged on disk, so saved without a question; byte for byte (no head, so no stamp).
        app.trigger("Save1");
        QVERIFY(app.platform.drained());
        QVERIFY(readBytes(file) == page);
    }

    // Another program's change deep in a big page, of the same size, is noticed before a save.
    void changeDeepInALargePageIsNoticed()
    {
        const QString file = path("changed.htm");
        QByteArray page = tableRows(3 * kMegabyte, "row");
        writeBytes(file, page);
        AppFixture app;
        app.platform.queueOpenFile(file);
        app.trigger("Open1");
        app.memo.ReplaceSelection(QStringLiteral("x"));
        page[2 * kMegabyte + 5] = page[2 * kMegabyte + 5] == '0' ? '1' : '0';
        writeBytes(file, page);
        app.platform.queueAnswer(MessageAnswer::No);
        app.trigger("Save1");
        QCOMPARE(app.platform.messageTexts(), QStringList{"The file has been changed by another program. Overwrite it?"});
        QVERIFY(readBytes(file) == page);
    }

    // A page too big for the automatic check is judged by its length alone: the engine's
    // gap stays at the caret, where opening put it, so the first key typed there moves
    // nothing. Asking the engine for the page's bytes would move the whole page in memory.
    void aPageTooBigToCheckStaysWhereOpeningPutIt()
    {
        const QString file = path("unchecked.htm");
        writeBytes(file, tableRows(PageCheckController::kLargestAutomaticCheck + kMegabyte, "row"));
        AppFixture app;
        app.platform.queueOpenFile(file);
        app.trigger("Open1");
        QCOMPARE(app.memo.InsertionRoomAt(), 0LL);
    }

    // A page that cannot be read to its end is not shown in part under its name, where a save
    // would cut the file short: the editor starts an empty page instead.
    void failedReadLeavesNoHalfPage_data()
    {
        QTest::addColumn<long long>("readable");
        QTest::newRow("fails in the first piece") << 1000LL;
        QTest::newRow("fails after two megabytes") << 2LL * kMegabyte + 17;
    }
    void failedReadLeavesNoHalfPage()
    {
        const QString file = path("failing.htm");
        writeBytes(file, tableRows(3 * kMegabyte, "row"));
        AppFixture app;
        app.setText(QStringLiteral("the page before"));
        fault::file = QFile::encodeName(file);
        fault::budget = fetch<long long>("readable");
        app.platform.queueOpenFile(file);
        app.trigger("Open1");
        QCOMPARE(app.platform.messageTexts(), QStringList{QStringLiteral("Cannot open file ") + file});
        QCOMPARE(app.form.Document->Path(), QStringLiteral("Untitled"));
        QVERIFY(app.memo.Bytes().isEmpty());
        QVERIFY(!app.document.Modified());
    }

    // A fingerprint does not depend on how the bytes were cut into pieces; one changed byte anywhere
    // changes it.
    void fingerprintsIgnoreThePieces()
    {
        QByteArray bytes(3 * kMegabyte + 12345, '\0'); // its last byte is not filled below
        QRandomGenerator random(17);
        random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
        const FileFingerprint whole = fingerprintOf(bytes);
        QCOMPARE(whole.size, bytes.size());
        // The same in every process and on every machine: a recovery copy names the fingerprint
        // of its page's file, and the next start compares it with the disk. The value is what
        // `xxhsum -H3` prints for these bytes.
        QCOMPARE(whole.hash, size_t(0x2e1abf13bf7264aeull));
        for (int round = 0; round < 20; ++round) {
            FingerprintBuilder builder;
            for (qsizetype from = 0; from < bytes.size();) {
                const qsizetype n = std::min<qsizetype>(bytes.size() - from, random.bounded(1, int(2 * kMegabyte)));
                builder.add(QByteArrayView(bytes).sliced(from, n));
                from += n;
            }
            QCOMPARE(builder.result(), whole);
        }
        for (qsizetype at : {qsizetype(0), kMegabyte - 1, kMegabyte, bytes.size() - 1}) {
            QByteArray changed = bytes;
            changed[at] = char(changed[at] ^ 1);
            QVERIFY(fingerprintOf(changed) != whole);
        }
        const QString file = path("random.bin");
        writeBytes(file, bytes);
        QCOMPARE(fingerprintOfFile(file), std::optional(whole));
    }

    // Blocks of a megabyte and more come in mappings of their own, aligned for huge pages; smaller
    // ones from the usual heap. Both hold what is written to them, and growing a vector across the
    // line keeps its contents.
    void largeBlocksHaveMappingsOfTheirOwn()
    {
        const auto small = std::make_unique<char[]>(kMegabyte / 4);
        QVERIFY(!isHugePageBlock(small.get()));
        const auto large = std::make_unique<char[]>(8 * kMegabyte);
        QVERIFY(isHugePageBlock(large.get()));
        QCOMPARE(reinterpret_cast<std::uintptr_t>(large.get()) % (2 * kMegabyte), std::uintptr_t(64));
        large[0] = 'a';
        large[8 * kMegabyte - 1] = 'z';
        QCOMPARE(large[0], 'a');
        QCOMPARE(large[8 * kMegabyte - 1], 'z');

        std::vector<int> values;
        for (int i = 0; i < 3 * kMegabyte; ++i)
            values.push_back(i);
        QVERIFY(isHugePageBlock(values.data()));
        for (int i = 0; i < 3 * kMegabyte; i += 4099)
            QCOMPARE(values[i], i);
        values.clear();
        values.shrink_to_fit();

        // Many at once: those beyond the ones tracked come from the heap; freed, each mapping
        // can be taken again.
        std::vector<std::unique_ptr<char[]>> blocks;
        for (int i = 0; i < 80; ++i)
            blocks.push_back(std::make_unique<char[]>(4 * kMegabyte));
        const auto mapped = std::count_if(blocks.begin(), blocks.end(), [](const auto &b) { return isHugePageBlock(b.get()); });
        QVERIFY(mapped > 0 && mapped < 80);
        blocks.clear();
        QVERIFY(isHugePageBlock(std::make_unique<char[]>(4 * kMegabyte).get()));
    }
};

QTEST_MAIN(TestLargePages)
#include "test_large_pages.moc"
