// Find in files: every page of a folder read in its own encoding, what is not a page of the
// folder left out and counted, open pages searched as edited, a bad expression refused, Stop.
#include "search/folder_search.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace velbrook;

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray utf16WithMark(const QString &text)
{
    QByteArray bytes("\xFF\xFE");
    bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    return bytes;
}

struct Outcome {
    QMap<QString, FileMatches> files; // by path relative to the folder
    FolderSearchCounts counts;
};

// Runs the search to its end.
Outcome searchAll(const QString &folder, FolderSearchRequest request)
{
    request.folder = folder;
    FolderSearch search;
    Outcome outcome;
    QObject::connect(&search, &FolderSearch::found, [&](const QList<FileMatches> &files) {
        for (const FileMatches &file : files)
            outcome.files.insert(QDir(folder).relativeFilePath(file.path), file);
    });
    QSignalSpy finished(&search, &FolderSearch::finished);
    const QString error = search.start(request);
    if (!error.isEmpty())
        qFatal("%s", qPrintable(error));
    if (!finished.wait(60000))
        qFatal("the search did not finish");
    outcome.counts = finished.first().first().value<FolderSearchCounts>();
    return outcome;
}

FolderSearchRequest finding(const QString &text, SearchOptions options = {}, const QString &folder = {})
{
    FolderSearchRequest request;
    request.folder = folder;
    request.text = text;
    request.options = options;
    return request;
}

} // namespace

class TestFolderSearch : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString site() const { return m_dir.filePath(QStringLiteral("site")); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString s = site();
        write(s + "/index.htm", "<html>\n<p>A needle here.</p>\n</html>\n");
        write(s + "/latin1.htm", "<meta charset=\"iso-8859-1\">\r\n<p>Caf\xE9 cr\xE8me</p>\r\n");
        write(s + "/utf16.html", utf16WithMark(QStringLiteral("<p>\nna\u00EFve caf\u00E9 \U0001F600 needle</p>\n")));
        write(s + "/sub/style.css", "p { /* needle */ }\n");
        write(s + "/picture.htm", QByteArray("GIF89a\0\0needle", 14));
        write(s + "/notes.txt", "needle\n");
        write(s + "/big.html", QByteArray(2000, 'x') + " needle\n");
        write(s + "/.hidden/page.htm", "needle\n");
        write(m_dir.filePath("outside/page.htm"), "needle\n");
        QVERIFY(QFile::link(m_dir.filePath("outside"), s + "/out"));
        QVERIFY(QFile::link(s, s + "/sub/loop"));
        QVERIFY(::mkfifo(QFile::encodeName(s + "/pipe.htm").constData(), 0600) == 0);
    }

    // Each file is decoded as opening it would: a declared Latin-1 page, UTF-16 with its mark.
    // Lines and columns are counted as the editor counts them, a character beyond the basic
    // plane as one.
    void eachFileIsReadInItsOwnEncoding()
    {
        const Outcome found = searchAll(site(), finding(QStringLiteral("É")));
        QCOMPARE(found.files.keys(), (QStringList{"latin1.htm", "utf16.html"}));
        const LineMatch latin = found.files["latin1.htm"].matches.value(0);
        QCOMPARE(std::tuple(latin.line, latin.column, latin.length, latin.matched), std::tuple(1, 6, 1, QStringLiteral("é")));
        QCOMPARE(latin.lineText.mid(latin.shownFrom, latin.shownLength), QStringLiteral("é"));
        // Bytes of the text as the editor holds it: UTF-8, line ends LF.
        QCOMPARE(std::pair(latin.begin, latin.end), std::pair(qsizetype(34), qsizetype(36)));

        const Outcome needle = searchAll(site(), finding(QStringLiteral("needle")));
        const LineMatch wide = needle.files["utf16.html"].matches.value(0);
        QCOMPARE(std::tuple(wide.line, wide.column, wide.lineText), std::tuple(1, 13, QStringLiteral("na\u00EFve caf\u00E9 \U0001F600 needle</p>")));
    }

    // UTF-8 files are searched as the editor would hold them: without their byte order mark,
    // every kind of line end made one LF, a NUL byte past the head that the binary test reads
    // kept as text.
    void utf8FilesAreSearchedAsTheEditorHoldsThem_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<qsizetype>("begin");
        QTest::newRow("CR LF") << QByteArray("<p>caf\xC3\xA9\r\nthe needle</p>\r\n") << 1 << 4 << qsizetype(13);
        QTest::newRow("mark, lone CR") << QByteArray("\xEF\xBB\xBF<p>\xC3\xA9\rneedle\r") << 1 << 0 << qsizetype(6);
        QTest::newRow("mark, ASCII, charset") << QByteArray("\xEF\xBB\xBF<meta charset=\"iso-8859-1\">\nneedle\n") << 1 << 0
                                              << qsizetype(28);
        QTest::newRow("NUL past the head") << QByteArray(70000, 'x') + QByteArray("\0\xC3\xA9\nneedle\n", 10) << 1 << 0
                                           << qsizetype(70004);
    }
    void utf8FilesAreSearchedAsTheEditorHoldsThem()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(qsizetype, begin);
        QTemporaryDir dir;
        write(dir.filePath("page.htm"), bytes);
        const Outcome found = searchAll(dir.path(), finding(QStringLiteral("needle")));
        const LineMatch match = found.files["page.htm"].matches.value(0);
        QCOMPARE(std::tuple(match.line, match.column, match.begin, match.end),
                 std::tuple(line, column, begin, begin + 6));
    }

    // What is not a page of the folder is left out: files that match no pattern, links that lead
    // out of it, a link back to it (searched once), hidden folders unless asked. Binary files,
    // pipes and files over the size limit are skipped and counted.
    void onlyThePagesOfTheFolderAreSearched_data()
    {
        QTest::addColumn<bool>("includeHidden");
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("hidden folders left out") << false << QStringList{"index.htm", "sub/style.css", "utf16.html"};
        QTest::newRow("hidden folders asked for") << true << QStringList{".hidden/page.htm", "index.htm", "sub/style.css", "utf16.html"};
    }
    void onlyThePagesOfTheFolderAreSearched()
    {
        QFETCH(bool, includeHidden);
        QFETCH(QStringList, paths);
        FolderSearchRequest request = finding(QStringLiteral("needle"));
        request.includeHidden = includeHidden;
        request.largestFile = 1000;
        const Outcome found = searchAll(site(), request);
        QCOMPARE(found.files.keys(), paths);
        QCOMPARE(found.counts.binary, 1);
        QCOMPARE(found.counts.tooLarge, 1);
        QCOMPARE(found.counts.unreadable, 1); // the pipe, never waited on
        QCOMPARE(found.counts.matched, paths.size());
        QCOMPARE(found.counts.searched, paths.size() + 1); // latin1.htm holds none

        // Patterns are the user's, compared without case.
        request.patterns = FolderSearchRequest::splitPatterns(QStringLiteral("*.TXT; *.css"));
        QCOMPARE(searchAll(site(), request).files.keys(), (QStringList{"notes.txt", "sub/style.css"}));
    }

    // A page open in the editor is searched as it stands there, not as its file holds it.
    void anOpenPageIsSearchedAsEdited()
    {
        FolderSearchRequest request = finding(QStringLiteral("needle"));
        // Reached through a link to the folder, it is still the same file.
        request.openTexts = {{site() + "/sub/loop/index.htm", "<html>\n<p>edited</p>\n</html>\n"},
                             {site() + "/latin1.htm", "<p>Café</p>\n\n<p>a needle typed</p>\n"}};
        const Outcome found = searchAll(site(), request);
        QCOMPARE(found.files.keys(), (QStringList{"big.html", "latin1.htm", "sub/style.css", "utf16.html"}));
        const FileMatches &typed = found.files["latin1.htm"];
        QVERIFY(typed.openPage);
        QCOMPARE(std::pair(typed.matches.value(0).line, typed.matches.value(0).column), std::pair(2, 5));
    }

    // An invalid expression is told, with where it goes wrong, and nothing is searched.
    void anInvalidExpressionIsRefused()
    {
        FolderSearch search;
        QSignalSpy finished(&search, &FolderSearch::finished);
        const QString error = search.start(finding(QStringLiteral("ne(dle"), SearchOptions{false, false, true}, site()));
        QVERIFY2(error.contains(QLatin1String("at character 7")), qPrintable(error));
        QVERIFY(!search.running());
        QCoreApplication::processEvents();
        QCOMPARE(finished.size(), 0);
    }

    // An expression that backtracks without end leaves its file with a note; other files are
    // searched.
    void aRunawayExpressionLeavesItsFileOnly()
    {
        QTemporaryDir dir;
        // The match after the runaway line lies beyond the stretch read with it.
        QByteArray filler;
        for (int n = 0; n < 5000; ++n)
            filler += "<p>filler line</p>\n";
        write(dir.filePath("a.htm"), QByteArray(40, 'a') + "!\n" + filler + "aa\n");
        write(dir.filePath("b.htm"), "aa\n");
        const Outcome found = searchAll(dir.path(), finding(QStringLiteral("(a|aa)+$"), SearchOptions{true, false, true}));
        QCOMPARE(found.files.keys(), (QStringList{"a.htm", "b.htm"}));
        QVERIFY(found.files["a.htm"].matches.isEmpty());
        QVERIFY(found.files["a.htm"].note.contains(QLatin1String("line 1")));
        QCOMPARE(found.files["b.htm"].matches.size(), 1);
    }

    // Stop ends the search at once; nothing of it arrives after, even while its workers wind down.
    void stopEndsTheSearchAtOnce()
    {
        QTemporaryDir many;
        for (int n = 0; n < 400; ++n)
            write(many.filePath(QStringLiteral("p%1.htm").arg(n)), QByteArray(20000, 'x') + " needle\n");
        FolderSearch search;
        QStringList paths;
        connect(&search, &FolderSearch::found, [&](const QList<FileMatches> &files) {
            for (const FileMatches &file : files)
                paths.append(file.path);
        });
        QSignalSpy finished(&search, &FolderSearch::finished);
        QVERIFY(search.start(finding(QStringLiteral("needle"), {}, many.path())).isEmpty());
        search.stop();
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(1).toBool(), true);
        QVERIFY(!search.running());
        // The next search's results alone arrive.
        QVERIFY(search.start(finding(QStringLiteral("Caf"), {}, site())).isEmpty());
        QVERIFY(finished.wait(60000));
        paths.sort();
        QCOMPARE(paths, (QStringList{site() + "/latin1.htm", site() + "/utf16.html"}));
        QCOMPARE(finished.last().at(1).toBool(), false);
    }
};

QTEST_GUILESS_MAIN(TestFolderSearch)
#include "test_folder_search.moc"
