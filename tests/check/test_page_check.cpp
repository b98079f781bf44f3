// The page check on its own: markup problems from Tidy at their places, local links resolved as
// a browser resolves them, anchors in this page and in others, images without alt text or with
// the wrong size, outside links listed and never fetched, and what an untitled page can check.
// Names that lead to a pipe or a device are never waited on, and no file is read without end.
#include "check/address.h"
#include "check/page_check.h"
#include "check/regular_file.h"
#include "check/text_map.h"
#include "fetch.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <stop_token>
#include <sys/stat.h>

using namespace velbrook;

namespace {

// A copy of the fixture pages in a folder of their own, with the images they show.
struct FixtureSite {
    // Removed with the struct. Every test works on its own copy, so it can rename, rewrite or
    // delete pages without touching the fixtures that the next test copies.
    QTemporaryDir dir;

    // The images are made here and not copied. Their sizes matter to the expected texts:
    // problems.htm gives logo.png a width of 100, and the check has to answer with the 120 x 40
    // written here.
    FixtureSite()
    {
        const QDir fixtures(QStringLiteral(FIXTURES_DIR));
        copyFolder(fixtures, QDir(dir.path()));
        writeImage(QStringLiteral("logo.png"), QSize(120, 40));
        writeImage(QStringLiteral("pixel.png"), QSize(1, 1));
        writeImage(QStringLiteral("tile.png"), QSize(8, 8));
    }

    // Copies a folder and everything below it by calling itself for each subfolder. The subfolder
    // is created first, because QFile::copy does not make missing folders. Leaving out "." and
    // ".." keeps the walk from going round in circles.
    static void copyFolder(const QDir &from, const QDir &to)
    {
        for (const QFileInfo &entry : from.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (entry.isDir()) {
                to.mkdir(entry.fileName());
                copyFolder(QDir(entry.filePath()), QDir(to.filePath(entry.fileName())));
            } else {
                QFile::copy(entry.filePath(), to.filePath(entry.fileName()));
            }
        }
    }

    void writeImage(const QString &name, QSize size) const
    {
        QImage image(size, QImage::Format_RGB32);
        // A new QImage holds whatever was in memory, so it is filled before it is saved.
        image.fill(Qt::darkCyan);
        // QVERIFY leaves the function with a plain return, so the helpers that use it have to
        // return nothing.
        QVERIFY(image.save(path(name)));
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    // A file that cannot be opened reads as empty bytes, the same as an empty file.
    QByteArray read(const QString &name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void write(const QString &name, const QByteArray &bytes) const
    {
        // The file closes when this function ends, so the bytes are on the disk before the next
        // check reads them.
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // Passes the page's bytes together with its path. The path tells the check in which folder the
    // page's relative links start.
    PageCheck check(const QString &name) const { return checkPage(read(name), path(name)); }
};

// "line:column kind: message", lines and columns from 1 as the list shows them.
QString describe(const Problem &p)
{
    return QStringLiteral("%1:%2 %3: %4")
        .arg(p.line + 1)
        .arg(p.column + 1)
        .arg(p.kind == ProblemKind::Error ? QStringLiteral("error") : QStringLiteral("warning"), p.message);
}

// Keeps the order of the list, so a test that compares the result also checks how the problems are
// sorted.
QStringList describe(const QList<Problem> &problems)
{
    QStringList lines;
    for (const Problem &p : problems)
        lines.append(describe(p));
    return lines;
}

// Makes name in dir as one of the things a page's address can lead to: "file:<bytes>", "pipe"
// (no one writes to it), "endless device" (a link to /dev/zero), "folder", "dangling link".
void make(const QTemporaryDir &dir, const QString &name, const QString &what)
{
    const QString path = dir.filePath(name);
    if (what.startsWith(QLatin1String("file:"))) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Drops the five characters of "file:" and writes the rest; "file:" alone makes an empty
        // file.
        file.write(what.mid(5).toUtf8());
    } else if (what == QLatin1String("pipe")) {
        // With no writer, an ordinary open for reading would block for good, so a check that
        // merely tried to open the pipe would hang the test. The path is encoded because mkfifo
        // takes the bytes of a file name.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (what == QLatin1String("endless device")) {
        // Reading /dev/zero never reaches an end, so code that reads until the end of the file
        // would not come back.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else if (what == QLatin1String("folder")) {
        QVERIFY(QDir(dir.path()).mkdir(name));
    } else if (what == QLatin1String("dangling link")) {
        // The target is never created, so the link exists while the file behind it does not.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")), path));
    } else {
        // A misspelt word in a data row fails here instead of quietly testing a missing file.
        QFAIL(qPrintable(what));
    }
}

} // namespace

// Most tests hand checkPage the bytes of a page and the path it would have, then compare the
// problems as text through describe(). The page itself need not exist on the disk, as only its
// folder matters for links. An empty path stands for a page that was never saved. Several tests
// would hang or run for very long, not just fail, if the check opened the wrong thing.
class TestPageCheck : public QObject {
    Q_OBJECT

private slots:
    void eachProblemAtItsPlace_data()
    {
        // The places are those in problems.htm, so adding or removing a line or character there
        // moves the rows that follow it.
        QTest::addColumn<QString>("expected"); // "line:column kind: message", as the list shows it
        QTest::newRow("unclosed element") << "5:7 warning: missing </span> before </p>";
        QTest::newRow("misnested element") << "6:17 warning: discarding unexpected </li>";
        QTest::newRow("proprietary element") << "7:9 warning: <blink> is not approved by W3C";
        QTest::newRow("unknown element") << "8:6 error: <foo> is not recognized!";
        QTest::newRow("unknown attribute") << "9:1 warning: <p> proprietary attribute \"colour\"";
        QTest::newRow("duplicate id") << "10:24 warning: <div> anchor \"twice\" already defined";
        QTest::newRow("font is obsolete") << "11:1 warning: <font> element removed from HTML5";
        QTest::newRow("center is obsolete") << "12:1 warning: <center> element removed from HTML5";
        QTest::newRow("missing image") << "13:11 error: File not found: missing.png";
        QTest::newRow("image without alt") << "14:1 warning: Image without alternative text (alt)";
        // The same image is also reported for its missing alt text. Two different messages may
        // share one place, and both must be in the list.
        QTest::newRow("image without size") << "14:1 warning: Image without width and height: the page moves as it loads";
        QTest::newRow("missing anchor here") << "15:10 warning: No anchor \"nowhere\" on this page";
        QTest::newRow("missing anchor there") << "16:10 warning: No anchor \"gone\" in other.htm";
        QTest::newRow("missing style sheet image") << "18:28 error: File not found: tile.png";
        QTest::newRow("wrong image size")
            << "19:1 warning: Image size in the tag is 100 x 40, the file is 120 x 40 pixels";
        QTest::newRow("bad entity") << "20:9 warning: unescaped & or unknown entity \"&chips\"";
    }
    void eachProblemAtItsPlace()
    {
        QFETCH(QString, expected);
        FixtureSite site;
        // The fixture writes this image. It is removed so that the address in the style sheet
        // leads nowhere, which the row for 18:28 expects.
        QFile::remove(site.path(QStringLiteral("tile.png")));
        const QStringList found = describe(site.check(QStringLiteral("problems.htm")).problems);
        // Each row looks for its own line only, since the page holds all the problems at once. On
        // a failure the whole list is printed.
        QVERIFY2(found.contains(expected), qPrintable(found.join(QLatin1Char('\n'))));
    }

    void problemsAreSortedWithoutEchoes()
    {
        FixtureSite site;
        const QList<Problem> problems = site.check(QStringLiteral("problems.htm")).problems;
        // Compares each problem with the one before it, so the loop starts at the second.
        for (qsizetype n = 1; n < problems.size(); ++n) {
            const Problem &a = problems[n - 1];
            const Problem &b = problems[n];
            // The tie orders by line first and by column within a line. Equal places are allowed,
            // because one tag can have several problems.
            QVERIFY2(std::tie(a.line, a.column) <= std::tie(b.line, b.column), qPrintable(describe(b)));
            QVERIFY2(!(a.line == b.line && a.column == b.column && a.message == b.message), qPrintable(describe(b)));
        }
        const QString all = describe(problems).join(QLatin1Char('\n'));
        // What Tidy says about its own repairs, and the second report of an unknown element.
        QVERIFY2(!all.contains(QLatin1String("inserting implicit")), qPrintable(all));
        QVERIFY2(!all.contains(QLatin1String("trimming empty")), qPrintable(all));
        // The page's <foo> is already reported as not recognized. That Tidy then discards its tags
        // follows from this and would only say it again.
        QVERIFY2(!all.contains(QLatin1String("discarding unexpected <foo>")), qPrintable(all));
        QVERIFY2(!all.contains(QLatin1String("discarding unexpected </foo>")), qPrintable(all));
        // Informational notes stay out.
        QVERIFY2(!all.contains(QLatin1String("missing quote marks")), qPrintable(all));
    }

    void obsoleteElementsAreWarningsOnly()
    {
        FixtureSite site;
        const QStringList found = describe(site.check(QStringLiteral("frames.htm")).problems);
        // The list is compared as a whole, so one problem more on the frames page fails the test
        // as well.
        QCOMPARE(found, QStringList({"4:1 warning: <frameset> element removed from HTML5",
                                     "4:26 warning: <frame> element removed from HTML5",
                                     "4:49 warning: <frame> element removed from HTML5"}));
    }

    // What current HTML dropped, an older page's document type may still have: such a page is
    // warned only for what its own type lacks.
    void theDoctypeDecidesWhatIsObsolete_data()
    {
        QTest::addColumn<QByteArray>("doctype");
        QTest::addColumn<QByteArray>("markup");
        // The message comes without its place, because the place depends on whether the markup
        // wraps the element in a paragraph.
        QTest::addColumn<QString>("warning");
        QTest::addColumn<bool>("warned");
        const QByteArray html5 = "<!DOCTYPE html>";
        const QByteArray loose = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">";
        const QByteArray xhtml = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">";
        const QByteArray strict = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">";
        // Written in small letters and without the address of a DTD, so the type has to be
        // recognised by its public identifier in any case.
        const QByteArray frameset = "<!doctype html public \"-//W3C//DTD HTML 4.01 Frameset//EN\">";
        const QByteArray tt = "<p><tt>code</tt></p>";
        const QByteArray center = "<center>c</center>";
        const QByteArray font = "<p><font color=\"red\">f</font></p>";
        const QByteArray align = "<p align=\"center\">a</p>";
        const QByteArray blink = "<p><blink>b</blink></p>";
        QTest::newRow("current page, tt") << html5 << tt << "<tt> element removed from HTML5" << true;
        QTest::newRow("current page, align") << html5 << align << "<p> attribute \"align\" not allowed for HTML5" << true;
        QTest::newRow("HTML 4.01 Transitional, tt") << loose << tt << "<tt> element removed from HTML5" << false;
        QTest::newRow("HTML 4.01 Transitional, center") << loose << center << "<center> element removed from HTML5" << false;
        QTest::newRow("HTML 4.01 Transitional, font") << loose << font << "<font> element removed from HTML5" << false;
        QTest::newRow("HTML 4.01 Transitional, align") << loose << align << "<p> attribute \"align\" not allowed for HTML5" << false;
        // No HTML standard ever had blink, so an old document type does not excuse it.
        QTest::newRow("HTML 4.01 Transitional, blink it never had") << loose << blink << "<blink> is not approved by W3C" << true;
        QTest::newRow("XHTML 1.0 Transitional, center") << xhtml << center << "<center> element removed from HTML5" << false;
        QTest::newRow("XHTML 1.0 Transitional, font") << xhtml << font << "<font> element removed from HTML5" << false;
        // The strict type kept tt but dropped center and the align attribute. The three strict
        // rows therefore expect different answers from one document type.
        QTest::newRow("HTML 4.01 Strict, tt") << strict << tt << "<tt> element removed from HTML5" << false;
        QTest::newRow("HTML 4.01 Strict, center") << strict << center << "<center> element removed from HTML5" << true;
        QTest::newRow("HTML 4.01 Strict, align") << strict << align << "<p> attribute \"align\" not allowed for HTML5" << true;
        QTest::newRow("HTML 4.01 Frameset, font") << frameset << font << "<font> element removed from HTML5" << false;
    }
    void theDoctypeDecidesWhatIsObsolete()
    {
        QFETCH(QByteArray, doctype);
        QFETCH(QByteArray, markup);
        QFETCH(QString, warning);
        QFETCH(bool, warned);
        const QByteArray page = doctype + "\n<html lang=\"en\"><head><title>t</title></head><body>\n" + markup + "\n</body></html>\n";
        const QStringList found = describe(checkPage(page, QString()).problems);
        // An element that opens the line is reported at 3:1, and one behind a "<p>" at 3:4. Both
        // places are tried, so a row that expects no warning rules out either.
        QCOMPARE(found.contains(QStringLiteral("3:1 warning: ") + warning) || found.contains(QStringLiteral("3:4 warning: ") + warning), warned);
    }

    // Tidy names the body's start tag; the place to look at is the content after its end.
    void contentAfterTheBodyIsShownWhereItIs()
    {
        const QByteArray page = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head>\n<body>\n<p>a</p>\n"
                                "</body>\n</html>\n<!-- a note -->\n  <p>after</p>\n";
        QCOMPARE(describe(checkPage(page, QString()).problems),
                 QStringList{"8:3 warning: content occurs after end of body"});
    }

    // An image without a size of its own moves the page when it arrives; a size from its style is one.
    void imagesWithoutASize()
    {
        QTemporaryDir dir;
        // The three images have no size, a width alone, and a height in their style; only the
        // first is reported, so one dimension is enough. Their addresses lead outside, so no
        // missing file mixes into the list.
        const QByteArray page = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n"
                                "<p><img src=\"//example.org/a.png\" alt=\"\"></p>\n"
                                "<p><img src=\"//example.org/b.png\" alt=\"\" width=\"3\"></p>\n"
                                "<p><img src=\"//example.org/c.png\" alt=\"\" style=\"height: 2em\"></p>\n"
                                "</body></html>\n";
        const QList<Problem> problems = checkPage(page, dir.filePath(QStringLiteral("page.htm"))).problems;
        QCOMPARE(describe(problems), QStringList{"3:4 warning: Image without width and height: the page moves as it loads"});
        // The comparison above leaves the test when the list differs, so there is a first problem
        // to look at here.
        QCOMPARE(problems[0].topic, ProblemTopic::Image);
    }

    // Elements nested so deep that the markup checker would die of it are reported, not checked;
    // many elements whose end tags may be left out nest no deeper and are checked as ever.
    void deepNestingIsReportedNotChecked()
    {
        const QByteArray head = "<!DOCTYPE html>\n<html><head><title>t</title></head><body>\n";
        const QByteArray deep = head + QByteArray("<div>").repeated(300000) + "x</body></html>\n";
        QCOMPARE(describe(checkPage(deep, QString()).problems),
                 QStringList{"3:50001 warning: Elements nest more than 10000 deep here: the markup is not checked"});

        // Counting start tags without end tags would reach 40000 here, far over the limit. Yet
        // each <li> ends the item before it, along with its paragraph, so the real depth stays at
        // a few levels. The unknown element at the very end shows that the checker ran through the
        // whole page.
        const QByteArray flat = head + QByteArray("<ul>") + QByteArray("<li><p>item").repeated(20000)
            + "</ul><foo></foo></body></html>\n";
        const QString found = describe(checkPage(flat, QString()).problems).join(QLatin1Char('\n'));
        // Only the first 500 characters are printed, since a failure could list thousands of
        // problems.
        QVERIFY2(found.contains(QLatin1String("<foo> is not recognized")), qPrintable(found.left(500)));
    }

    void cleanCurrentPageHasNoProblems()
    {
        FixtureSite site;
        const PageCheck result = site.check(QStringLiteral("clean.htm"));
        // An empty list means little if files were never looked at, so this is checked first.
        QVERIFY(result.localFilesChecked);
        QCOMPARE(describe(result.problems), QStringList());
        QCOMPARE(result.outsideLinks.size(), 1);
        QCOMPARE(result.outsideLinks[0].address, QStringLiteral("https://example.org/find"));
    }

    void renamedImageAndRemovedAnchorAreReported()
    {
        FixtureSite site;
        // The page has to be clean before the changes, so that all problems found afterwards come
        // from them.
        QCOMPARE(describe(site.check(QStringLiteral("clean.htm")).problems), QStringList());

        // Only the case of one letter changes. The link still says logo.png, and where file names
        // are case-sensitive that is a different file.
        QVERIFY(QFile::rename(site.path(QStringLiteral("logo.png")), site.path(QStringLiteral("Logo.png"))));
        QByteArray other = site.read(QStringLiteral("other.htm"));
        other.replace(" id=\"kept\"", "");
        site.write(QStringLiteral("other.htm"), other);

        QCOMPARE(describe(site.check(QStringLiteral("clean.htm")).problems),
                 QStringList({"17:46 error: File not found: logo.png",
                              "19:46 warning: No anchor \"kept\" in other.htm",
                              "20:10 warning: No anchor \"kept\" in other.htm"}));
    }

    void outsideLinksAreListedNeverFetched()
    {
        // Addresses that would hang or fail if anything tried to reach them.
        const QByteArray page = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n"
                                "<a href=\"http://10.255.255.1/\">a</a> <a href=\" mailto:me@example.org \">b</a>\n"
                                "<img src=\"//203.0.113.9/x.png\" alt=\"\" width=\"5\"> <a href=\"javascript:void(0)\">c</a>\n"
                                "</body></html>\n";
        QTemporaryDir dir;
        QElapsedTimer timer;
        timer.start();
        const PageCheck result = checkPage(page, dir.filePath(QStringLiteral("page.htm")));
        // The limit only has to tell parsing one small page from waiting for a network answer, so
        // it is generous.
        QVERIFY2(timer.elapsed() < 2000, "an outside address was waited for");
        QCOMPARE(describe(result.problems), QStringList());
        QStringList listed;
        for (const OutsideLink &link : result.outsideLinks)
            listed.append(QStringLiteral("%1:%2 %3").arg(link.line + 1).arg(link.column + 1).arg(link.address));
        // The address is listed without the blanks around it, and the place is that of its first
        // real character: the value with the mailto starts at column 47 with a blank, so 3:48
        // points at the m. Addresses with only a host, and scripts, count as outside as well.
        QCOMPARE(listed, QStringList({"3:10 http://10.255.255.1/", "3:48 mailto:me@example.org",
                                      "4:11 //203.0.113.9/x.png", "4:59 javascript:void(0)"}));
    }

    // A link to what is no file a browser can show is reported, never waited on or read without
    // end; a folder is only wrong where the link looks for an anchor in it.
    void linksToWhatIsNoFile()
    {
        QTemporaryDir dir;
        // The names end like pages and pictures, so the name alone gives no hint that something
        // else is behind it.
        make(dir, QStringLiteral("zero.htm"), QStringLiteral("endless device"));
        make(dir, QStringLiteral("x.htm"), QStringLiteral("pipe"));
        make(dir, QStringLiteral("folder.htm"), QStringLiteral("folder"));
        make(dir, QStringLiteral("zero.png"), QStringLiteral("endless device"));
        make(dir, QStringLiteral("pipe.png"), QStringLiteral("pipe"));
        const QByteArray page = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n"
                                "<p><a href=\"zero.htm#a\">z</a> <a href=\"x.htm#a\">x</a> <a href=\"folder.htm#a\">f</a></p>\n"
                                "<p><a href=\"zero.htm\">z</a> <a href=\"x.htm\">x</a> <a href=\"folder.htm\">f</a></p>\n"
                                "<p><img src=\"zero.png\" alt=\"\" width=\"3\"> <img src=\"pipe.png\" alt=\"\" height=\"3\"></p>\n"
                                "</body></html>\n";
        QCOMPARE(describe(checkPage(page, dir.filePath(QStringLiteral("page.htm"))).problems),
                 QStringList({"3:13 error: Not a file: zero.htm#a", "3:40 error: Not a file: x.htm#a",
                              "3:64 error: Not a file: folder.htm#a", "4:13 error: Not a file: zero.htm",
                              "4:38 error: Not a file: x.htm", "5:14 error: Not a file: zero.png",
                              "5:52 error: Not a file: pipe.png"}));
    }

    // An outdated check is stopped, and so is the one running when the window closes: once
    // stopped, it looks at no further file beside the page.
    void stoppedCheckLooksAtNoFile()
    {
        FixtureSite site;
        std::stop_source stop;
        // The stop is asked for before the check begins, so the result does not depend on how fast
        // the check runs.
        stop.request_stop();
        const QString page = QStringLiteral("problems.htm");
        const QString found = describe(checkPage(site.read(page), site.path(page), stop.get_token()).problems).join('\n');
        // The stop does not empty the result: what Tidy finds in the page's own markup is still
        // there, and only the findings that need other files are gone.
        QVERIFY2(found.contains(QLatin1String("<foo> is not recognized")), qPrintable(found));
        QVERIFY2(!found.contains(QLatin1String("File not found")), qPrintable(found));
        QVERIFY2(!found.contains(QLatin1String("in other.htm")), qPrintable(found));
    }

    // What the check and the pictures' sizes read beside the page: regular files only, and no
    // more than the limit however large the file claims to be (files under /proc claim 0 bytes).
    void readingFilesBesideThePage_data()
    {
        QTest::addColumn<QString>("what"); // as make() makes it, or a path of its own
        QTest::addColumn<int>("limit");
        // The number of a FileProblem can be 0, so "none" needs a value outside the enumeration.
        QTest::addColumn<int>("problem"); // -1: none
        QTest::addColumn<QByteArray>("bytes");
        // Three bytes with a limit of three: a file that just fills the limit is whole and no
        // problem.
        QTest::newRow("a file within the limit") << "file:abc" << 3 << -1 << QByteArray("abc");
        QTest::newRow("an empty file") << "file:" << 3 << -1 << QByteArray();
        // The fourth byte makes the file too large. The first three are handed back all the same,
        // so a caller can still look at the start of the file.
        QTest::newRow("one byte over: its head kept") << "file:abcd" << 3 << int(FileProblem::TooLarge) << QByteArray("abc");
        // The system gives this file's size as 0 although it has text. Trusting the size would
        // return nothing; reading up to the limit returns the first five bytes and notices that
        // more follow.
        QTest::newRow("a file claiming no size") << "/proc/self/status" << 5 << int(FileProblem::TooLarge) << QByteArray("Name:");
        QTest::newRow("a pipe") << "pipe" << 3 << int(FileProblem::NotAFile) << QByteArray();
        QTest::newRow("an endless device") << "endless device" << 3 << int(FileProblem::NotAFile) << QByteArray();
        QTest::newRow("a folder") << "folder" << 3 << int(FileProblem::NotAFile) << QByteArray();
        // Counts as missing, not as something other than a file, because the link is followed and
        // nothing is there.
        QTest::newRow("a dangling link") << "dangling link" << 3 << int(FileProblem::Missing) << QByteArray();
        QTest::newRow("nothing there") << "/nowhere/at/all" << 3 << int(FileProblem::Missing) << QByteArray();
    }
    void readingFilesBesideThePage()
    {
        QFETCH(QString, what);
        QFETCH(int, problem);
        QTemporaryDir dir;
        QString path = what;
        // An entry that starts with a slash is a path used as it stands; any other is made as
        // it.htm in the temporary folder.
        if (!what.startsWith(QLatin1Char('/'))) {
            path = dir.filePath(QStringLiteral("it.htm"));
            make(dir, QStringLiteral("it.htm"), what);
        }
        const FileBytes file = readRegularFile(path, fetch<int>("limit"));
        // Turns the optional problem into the plain number of the column, with -1 when there is
        // none.
        QCOMPARE(file.problem ? int(*file.problem) : -1, problem);
        QCOMPARE(file.bytes, fetch<QByteArray>("bytes"));
        // No size from what is no picture file, and no waiting for one.
        if (problem != -1)
            QVERIFY(!pictureSize(path).isValid());
    }

    void baseElementChangesWhereLinksLead()
    {
        FixtureSite site;
        const QByteArray head = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title>";
        const QByteArray body = "</head><body>\n<a href=\"readme.txt\">r</a> <img src=\"none.png\" alt=\"\" width=\"3\">\n</body></html>\n";
        // The two pages differ in nothing but their base element, so any difference in the results
        // comes from it.
        site.write(QStringLiteral("outside.htm"), head + "<base href=\"https://example.org/site/\">" + body);
        site.write(QStringLiteral("local.htm"), head + "<base href=\"sub/\">" + body);

        const PageCheck outside = site.check(QStringLiteral("outside.htm"));
        QCOMPARE(describe(outside.problems), QStringList());
        QStringList listed;
        for (const OutsideLink &link : outside.outsideLinks)
            listed.append(link.address);
        // With an outside base the relative addresses lead outside too, so they are listed and not
        // looked up, though none.png does not exist. They appear as written and not joined to the
        // base, and the base's own address comes first in the list.
        QCOMPARE(listed, QStringList({"https://example.org/site/", "readme.txt", "none.png"}));

        // With the base "sub/" both addresses are looked up in that folder. readme.txt is found
        // there and gives no problem; none.png is not.
        QCOMPARE(describe(site.check(QStringLiteral("local.htm")).problems),
                 QStringList({"3:38 error: File not found: none.png"}));
    }

    void untitledPageChecksItsOwnAnchorsOnly()
    {
        FixtureSite site;
        // The same bytes as in the other tests but no path, so a relative link has no folder to
        // start from.
        const PageCheck result = checkPage(site.read(QStringLiteral("problems.htm")), QString());
        // Lets the caller tell "no missing files" from "not looked for".
        QVERIFY(!result.localFilesChecked);
        const QStringList found = describe(result.problems);
        QVERIFY2(found.contains(QStringLiteral("15:10 warning: No anchor \"nowhere\" on this page")), qPrintable(found.join('\n')));
        QVERIFY2(!found.join('\n').contains(QLatin1String("File not found")), qPrintable(found.join('\n')));
        QVERIFY2(!found.join('\n').contains(QLatin1String("in other.htm")), qPrintable(found.join('\n')));
    }

    void columnsCountCharacters()
    {
        // A tab, an accented letter and a character outside the basic plane each count as one.
        const QByteArray page = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n"
                                "<p>\té😀<img src=\"x.png\" alt=\"x\" width=\"1\" height=\"1\"> <a href=\"#none\">n</a></p>\n</body></html>\n";
        // The # is the 63rd character of its line. Counting bytes would give 67, as the accented
        // letter takes two and the emoji four; counting UTF-16 units would give 64. The image is
        // not reported, since a page without a path has no files to look for.
        const QStringList found = describe(checkPage(page, QString()).problems);
        QCOMPARE(found, QStringList({"3:63 warning: No anchor \"none\" on this page"}));
    }

    void problemsOnAVeryLongLine()
    {
        // A minified page: one line, with characters of one, two and four bytes all along it.
        QByteArray page = "<!DOCTYPE html><html lang=\"en\"><head><title>t</title></head><body>";
        // Each paragraph has 15 bytes but 11 characters, so after 3000 of them the byte offset is
        // 12000 ahead of the column.
        for (int i = 0; i < 3000; ++i)
            page += "<p>\xC3\xA9\xF0\x9F\x98\x80 x</p>";
        // The byte offset of the #, taken before the link is added: the page so far plus the tags
        // and the quote in front of the address.
        const qsizetype anchorAt = page.size() + qsizetype(std::strlen("<p><a href=\""));
        page += "<p><a href=\"#none\">n</a></p></body></html>";
        // UCS-4 has one unit for each character, also for those outside the basic plane, so its
        // length is the column counted from 0.
        const int column = int(QString::fromUtf8(page.first(anchorAt)).toUcs4().size()) + 1;
        const QStringList found = describe(checkPage(page, QString()).problems);
        QCOMPARE(found, QStringList({QStringLiteral("1:%1 warning: No anchor \"none\" on this page").arg(column)}));
    }

    void textMapOnLongLines()
    {
        // Short lines and long ones of one-, two- and four-byte characters, asked in rising,
        // falling and scattered order: the same answers as counting from the line's start.
        QByteArray text = "ab\n";
        // This makes the second line long, with characters of one, two and four bytes in turn. The
        // fourth line is long too, with one and two bytes, and two short lines lie around them.
        for (int i = 0; i < 2500; ++i)
            text += i % 3 == 0 ? "x" : i % 3 == 1 ? "\xC3\xA9" : "\xF0\x9F\x98\x80";
        text += "\nshort\n";
        for (int i = 0; i < 5000; ++i)
            text += i % 2 ? "y" : "\xC3\xA9";
        const TextMap map(text);
        const QList<QByteArray> lines = text.split('\n');
        QList<qsizetype> offsets;
        // Steps of seven bytes land now on the first byte of a character and now inside one.
        for (qsizetype offset = 0; offset <= text.size(); offset += 7)
            offsets.append(offset);
        QList<qsizetype> order = offsets;
        // The offsets are asked from last to first, then in jumps, then from first to last. An
        // answer must not depend on the question before it.
        std::reverse(order.begin(), order.end());
        // Multiplying by a large number and taking the remainder spreads the picks over the whole
        // text, in the same order on every run.
        for (qsizetype i = 0; i < offsets.size(); i += 2)
            order.append(offsets[(i * 7919) % offsets.size()]);
        order += offsets;
        qsizetype lineStart = 0;
        QList<qsizetype> starts;
        for (const QByteArray &line : lines) {
            starts.append(lineStart);
            // The extra one is the line break that split() took away.
            lineStart += line.size() + 1;
        }
        for (qsizetype offset : order) {
            const int line = int(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin()) - 1;
            // The offset of the character that holds this byte, and its column.
            qsizetype at = offset;
            // In UTF-8 the bytes after the first one of a character all have the bits 10 at the
            // top, so stepping back over them reaches its first byte. The test against the size
            // comes before the read, because the offset may be the end of the text.
            while (at > starts[line] && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
                --at;
            const int column = int(QString::fromUtf8(text.sliced(starts[line], at - starts[line])).toUcs4().size());
            const TextPosition position = map.positionOf(at);
            QCOMPARE(position.line, line);
            QCOMPARE(position.column, column);
            // The way back has to give the same byte, so both directions of the map are checked at
            // each place.
            QCOMPARE(map.offsetOf(line, column), at);
        }
        // Past a line's end is its end.
        QCOMPARE(map.offsetOf(1, 1 << 20), starts[2] - 1);
        // No line break follows the last line, so its end is the end of the text and not one byte
        // before it.
        QCOMPARE(map.offsetOf(3, 1 << 20), text.size());
    }

    void addressesResolveAsInABrowser_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("fragment");
        QTest::newRow("plain") << "logo.png" << "/site/pages/logo.png" << "";
        QTest::newRow("spaces around") << "  logo.png\t" << "/site/pages/logo.png" << "";
        // The escapes are bytes of UTF-8: %C3%A9 together make one letter.
        QTest::newRow("percent escapes") << "my%20logo%C3%A9.png" << "/site/pages/my logoé.png" << "";
        // The query is no part of the file's name and is dropped. The fragment comes without its #
        // and with its escapes decoded.
        QTest::newRow("query and fragment") << "page.htm?a=1#Part%202" << "/site/pages/page.htm" << "Part 2";
        QTest::newRow("up a folder") << "../img/./logo.png" << "/site/img/logo.png" << "";
        // Two steps up from /site/pages reach the root; the other two have nowhere to go and are
        // ignored.
        QTest::newRow("never above the root") << "../../../../logo.png" << "/logo.png" << "";
        // Escaped dots mean the same as plain ones, so this goes up one folder and does not look
        // for a folder of that name.
        QTest::newRow("escaped dots") << "%2e%2E/logo.png" << "/site/logo.png" << "";
        QTest::newRow("from the root") << "/srv/logo.png" << "/srv/logo.png" << "";
        // Browsers read a backslash in such an address as a slash, so it separates folders here
        // too.
        QTest::newRow("backslashes") << "img\\logo.png" << "/site/pages/img/logo.png" << "";
    }
    void addressesResolveAsInABrowser()
    {
        QFETCH(QString, written);
        QFETCH(QString, path);
        QFETCH(QString, fragment);
        // The second argument is the folder that holds the page, not the page itself, so a plain
        // name is added right behind it.
        const Address address = resolveAddress(written, QStringLiteral("/site/pages"));
        QCOMPARE(address.kind, Address::Kind::Local);
        QCOMPARE(address.path, path);
        QCOMPARE(address.fragment, fragment);
    }

    void addressKinds_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<int>("kind");
        QTest::newRow("http") << "http://example.org" << int(Address::Kind::Outside);
        // A scheme counts in capitals as well.
        QTest::newRow("mailto") << "MAILTO:me@example.org" << int(Address::Kind::Outside);
        QTest::newRow("host only") << "//example.org/x" << int(Address::Kind::Outside);
        QTest::newRow("anchor") << "#top" << int(Address::Kind::SamePage);
        // A query without a path leads back to the same page.
        QTest::newRow("query only") << "?page=2" << int(Address::Kind::SamePage);
        // A scheme has to come before any slash, so this colon is part of a file name.
        QTest::newRow("colon after a slash") << "a/b:c.htm" << int(Address::Kind::Local);
    }
    void addressKinds()
    {
        QFETCH(QString, written);
        QFETCH(int, kind);
        // Both sides are compared as numbers, because the data column holds the kind as an int.
        QCOMPARE(int(resolveAddress(written, QStringLiteral("/site")).kind), kind);
    }
};

QTEST_GUILESS_MAIN(TestPageCheck)
#include "test_page_check.moc"
