// The check of a whole site: anchors of one page missing in another, images and style sheets
// missing, files nothing links to, links leaving the folder; what it lists and what it never
// follows; and the reports written from it.
#include "check/site_check.h"
#include "check/site_report.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace velbrook;

namespace {

// A small site written into a folder of its own, with a folder beside it to link out to.
struct Site {
    // The folder and all it holds are removed when the Site goes out of scope, so a Site must
    // outlive the checks run on it.
    QTemporaryDir dir;

    Site()
    {
        // mkpath() also makes the parent "site". Both folders must exist before the first write,
        // because opening a QFile for writing creates no folders.
        QDir(dir.path()).mkpath(QStringLiteral("site/img"));
        QDir(dir.path()).mkpath(QStringLiteral("site/sub"));
        // The target of the outgoing link really exists, so index.html can be warned about for
        // leaving the site but not for a missing file.
        write("outside.htm", "<p id=\"far\">far away</p>\n");
        write("site/index.html", "<!DOCTYPE html>\n<html lang=\"en\"><head><title>Home</title>\n"
                                 "<link rel=\"stylesheet\" href=\"style.css\"><link rel=\"stylesheet\" href=\"gone.css\">\n"
                                 "</head><body>\n"
                                 "<p><a href=\"a.htm#there\">fine</a> <a href=\"a.htm#nowhere\">broken</a></p>\n"
                                 "<p><img src=\"img/logo.png\" alt=\"\" width=\"2\" height=\"2\"> <img src=\"img/gone.png\" alt=\"\" width=\"2\" height=\"2\"></p>\n"
                                 "<p><a href=\"../outside.htm#far\">out</a> <a href=\"https://example.org/\">web</a></p>\n"
                                 "</body></html>\n");
        write("site/a.htm", "<!DOCTYPE html>\n<html lang=\"en\"><head><title>A</title></head><body>\n"
                            "<h2 id=\"there\">There</h2><p><a href=\"index.html\">home</a></p>\n"
                            "</body></html>\n");
        // No other page links here, and the test expects the page to be reported, so a link from a
        // page to itself does not count. Its link to unused.png does count, although nothing leads
        // to the page holding it.
        write("site/self.htm", "<!DOCTYPE html>\n<html lang=\"en\"><head><title>Self</title></head><body>\n"
                               "<p id=\"top2\"><a href=\"self.htm#top2\">me</a> <a href=\"img/unused.png\">me</a></p>\n"
                               "</body></html>\n");
        write("site/sub/index.htm", "<!DOCTYPE html>\n<html lang=\"en\"><head><title>Sub</title></head><body>\n"
                                    "<p>start</p>\n</body></html>\n");
        write("site/style.css", "body { background: url(\"img/tile.png\") }\n");
        // A real picture of 2 by 2, matching the width and height given in index.html. The other
        // images can be empty files, since the tests only ask whether something links to them.
        QVERIFY(QImage(2, 2, QImage::Format_RGB32).save(path("site/img/logo.png")));
        write("site/img/tile.png", "");
        write("site/img/unused.png", "");
        write("site/img/lost.png", "");
    }

    // Names start from the temporary folder, not from the site, so the site's own files need the
    // "site/" prefix.
    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }
    QString site() const { return path("site"); }

    void write(const char *name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
};

// "file line:column kind: message" for every problem, and "file line:column -> address" for
// every outside link; files relative to the site, lines and columns from 1.
QStringList describe(const SiteCheck &check)
{
    QStringList lines;
    const QDir site(check.folder);
    for (const SiteFileCheck &file : check.files) {
        const QString name = site.relativeFilePath(file.path);
        // Kind and message go in through one arg() call, which fills both places in a single pass,
        // so a percent sign and digit inside a message stay as they are.
        for (const Problem &p : file.check.problems)
            lines.append(QStringLiteral("%1 %2:%3 %4: %5")
                             .arg(name).arg(p.line + 1).arg(p.column + 1)
                             .arg(p.kind == ProblemKind::Error ? QStringLiteral("error") : QStringLiteral("warning"), p.message));
        for (const OutsideLink &link : file.check.outsideLinks)
            lines.append(QStringLiteral("%1 %2:%3 -> %4").arg(name).arg(link.line + 1).arg(link.column + 1).arg(link.address));
    }
    return lines;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name. Tests that check a folder build their own Site and so share no files; the
// report tests fill in a SiteCheck by hand and need no files on disk.
class TestSiteCheck : public QObject {
    Q_OBJECT

private slots:
    // A row with false passes as soon as its exact text is absent, so a changed wording would make
    // it pass for nothing. Its wording must therefore stay the same as that of a row with true:
    // the anchor, page and image warnings each have one.
    void findsWhatOnlyTheSiteShows_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("found");
        QTest::newRow("an anchor missing in another page")
            << "index.html 5:44 warning: No anchor \"nowhere\" in a.htm" << true;
        // This is the line that would appear if the anchor were missing;
        // openPagesAreCheckedAsEdited() removes the anchor and expects exactly this text.
        QTest::newRow("an anchor that another page has") << "index.html 5:13 warning: No anchor \"there\" in a.htm" << false;
        QTest::newRow("a missing style sheet") << "index.html 3:70 error: File not found: gone.css" << true;
        QTest::newRow("a missing image") << "index.html 6:67 error: File not found: img/gone.png" << true;
        QTest::newRow("a link leaving the site")
            << "index.html 7:13 warning: Link leaves the site folder: ../outside.htm#far" << true;
        QTest::newRow("an outside link, listed") << "index.html 7:50 -> https://example.org/" << true;
        QTest::newRow("a page nothing links to") << "self.htm 1:1 warning: Nothing in the site links to this page" << true;
        QTest::newRow("an image nothing links to") << "img/lost.png 1:1 warning: Nothing in the site links to this image" << true;
        QTest::newRow("an image linked from a page nothing links to")
            << "img/unused.png 1:1 warning: Nothing in the site links to this image" << false;
        QTest::newRow("an image linked from a style sheet")
            << "img/tile.png 1:1 warning: Nothing in the site links to this image" << false;
        QTest::newRow("a page linked from another") << "a.htm 1:1 warning: Nothing in the site links to this page" << false;
        QTest::newRow("the site's start page") << "index.html 1:1 warning: Nothing in the site links to this page" << false;
        QTest::newRow("a folder's start page") << "sub/index.htm 1:1 warning: Nothing in the site links to this page" << false;
    }
    void findsWhatOnlyTheSiteShows()
    {
        QFETCH(QString, line);
        QFETCH(bool, found);
        Site site;
        const SiteCheck check = checkSite(site.site());
        // The four are index.html, a.htm, self.htm and sub/index.htm; the style sheet and the
        // images do not count as pages.
        QCOMPARE(check.pagesChecked, 4);
        QVERIFY(!check.stopped);
        const QStringList all = describe(check);
        // The list is searched for a whole line, not for a part of one. On failure the full list
        // is printed.
        QVERIFY2(all.contains(line) == found, qPrintable(all.join(QLatin1Char('\n'))));
    }

    // A page open in the editor is checked as it stands, and its anchors are the ones other
    // pages are checked against.
    void openPagesAreCheckedAsEdited()
    {
        Site site;
        SiteCheckOptions options;
        // The key is the full path of the page, and the file on disk keeps its old text. The edit
        // swaps the anchors, "there" for "nowhere", so both results for index.html must turn
        // round.
        options.openPages.insert(site.path("site/a.htm"),
                                 "<!DOCTYPE html>\n<html lang=\"en\"><head><title>A</title></head><body>\n"
                                 "<p id=\"nowhere\"><a href=\"index.html\">home</a> <a href=\"missing.htm\">new</a></p>\n"
                                 "</body></html>\n");
        const QStringList all = describe(checkSite(site.site(), options));
        QVERIFY2(all.contains("index.html 5:13 warning: No anchor \"there\" in a.htm"), qPrintable(all.join('\n')));
        QVERIFY2(!all.contains("index.html 5:44 warning: No anchor \"nowhere\" in a.htm"), qPrintable(all.join('\n')));
        // The link to missing.htm stands only in the edited text, so this error shows that the
        // page's own check used that text too.
        QVERIFY2(all.contains("a.htm 3:56 error: File not found: missing.htm"), qPrintable(all.join('\n')));
    }

    // Pipes and devices are never opened; links out of the folder and links back up are not
    // followed, so nothing hangs and nothing outside is listed.
    void onlyTheSitesOwnRegularFilesAreRead()
    {
        Site site;
        const QString folder = site.site();
        // Opening a pipe to read waits for a writer, and /dev/zero has no end, so a check that
        // read either would hang rather than fail.
        QCOMPARE(::mkfifo(QFile::encodeName(folder + "/pipe.htm").constData(), 0600), 0);
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), folder + "/zero.htm"));
        // Following this link would lead to sub/loop/sub/loop and so on; following "up" would
        // reach outside.htm and the site a second time.
        QVERIFY(QFile::link(folder, folder + "/sub/loop"));
        QVERIFY(QFile::link(site.dir.path(), folder + "/up"));
        // A link to a regular file inside the site is listed under its own name, while a link
        // whose target does not exist is left out.
        QVERIFY(QFile::link(folder + "/a.htm", folder + "/sub/same.htm"));
        QVERIFY(QFile::link(folder + "/gone.htm", folder + "/dangling.htm"));
        QStringList names;
        for (const QString &file : siteFiles(folder))
            names.append(QDir(folder).relativeFilePath(file));
        // The comparison includes the order, so siteFiles() has to return the paths sorted, with
        // those in subfolders among the rest.
        QCOMPARE(names, QStringList({"a.htm", "img/logo.png", "img/lost.png", "img/tile.png", "img/unused.png",
                                     "index.html", "self.htm", "style.css", "sub/index.htm", "sub/same.htm"}));
        const SiteCheck check = checkSite(folder);
        // The four pages of the site and sub/same.htm, which counts as a page of its own.
        QCOMPARE(check.pagesChecked, 5);
    }

    void aStoppedCheckSaysSo()
    {
        Site site;
        std::stop_source stop;
        // Stopping before the check starts keeps the result independent of timing: no file may
        // have been checked yet.
        stop.request_stop();
        const SiteCheck check = checkSite(site.site(), {}, stop.get_token());
        QVERIFY(check.stopped);
        QCOMPARE(check.files.size(), 0);
    }

    // A spreadsheet runs a cell that begins like a formula; a quote or a line break inside a
    // cell must not end it.
    void csvCellsAreQuotedAndDefused_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("cell");
        QTest::newRow("plain") << "File not found: a.png" << "\"File not found: a.png\"";
        QTest::newRow("quotes doubled") << "No anchor \"x\" in a.htm" << "\"No anchor \"\"x\"\" in a.htm\"";
        QTest::newRow("comma and line break kept inside") << "a,b\nc" << "\"a,b\nc\"";
        // The apostrophe goes in front of the equals sign but inside the outer quotes, and the
        // quotes of the message itself are doubled.
        QTest::newRow("equals sign") << "=HYPERLINK(\"http://x\")" << "\"'=HYPERLINK(\"\"http://x\"\")\"";
        QTest::newRow("plus") << "+1" << "\"'+1\"";
        QTest::newRow("minus") << "-2+3" << "\"'-2+3\"";
        QTest::newRow("at sign") << "@SUM(A1)" << "\"'@SUM(A1)\"";
        QTest::newRow("tab") << "\t=1" << "\"'\t=1\"";
        // Only the first character decides, so an equals sign after the "a" gets no apostrophe.
        QTest::newRow("sign further in") << "a=b" << "\"a=b\"";
    }
    void csvCellsAreQuotedAndDefused()
    {
        QFETCH(QString, message);
        QFETCH(QString, cell);
        SiteCheck check;
        check.folder = QStringLiteral("/site");
        check.files.append({QStringLiteral("/site/=a.htm"), {{{2, 4, 1, ProblemKind::Error, message}}, {}, true}});
        const QString csv = QString::fromUtf8(siteReportCsv(check));
        QCOMPARE(csv, QStringLiteral("\"File\",\"Line\",\"Column\",\"Kind\",\"Message\"\r\n\"'=a.htm\",\"3\",\"5\",\"error\",")
                          + cell + QStringLiteral("\r\n"));
    }

    void htmlReportEscapesAndLinks()
    {
        SiteCheck check;
        check.folder = QStringLiteral("/site");
        check.pagesChecked = 2;
        // The same findings are filed under two names below, so the count of tables shows that
        // they are kept apart by file.
        PageCheck page;
        page.problems.append({0, 0, 1, ProblemKind::Warning, QStringLiteral("<script>alert(1)</script> & \"x\"")});
        page.outsideLinks.append({1, 2, QStringLiteral("https://example.org/?a=1&b=\"2\"")});
        page.outsideLinks.append({1, 9, QStringLiteral("javascript:alert(1)")});
        // This name needs two encodings: in the address the space becomes %20, and the ampersand
        // becomes an entity in both the address and the visible text.
        check.files.append({QStringLiteral("/site/a b&c.htm"), page});
        check.files.append({QStringLiteral("/site/d.htm"), page});
        const QString html = QString::fromUtf8(siteReportHtml(check));
        QVERIFY(!html.contains(QLatin1String("<script>")));
        QVERIFY(html.contains(QLatin1String("&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;x&quot;")));
        QCOMPARE(html.count(QLatin1String("<table>")), 2);
        QVERIFY(html.contains(QLatin1String("<a href=\"file:///site/a%20b&amp;c.htm\">a b&amp;c.htm</a>")));
        QVERIFY(html.contains(QLatin1String("<a href=\"https://example.org/?a=1&amp;b=&quot;2&quot;\">")));
        // Only a link to this address is ruled out; the test does not forbid showing it as plain
        // text.
        QVERIFY(!html.contains(QLatin1String("href=\"javascript:")));
    }
};

// No window is opened here, and QImage can save a picture without a GUI application, so a core
// application is enough.
QTEST_GUILESS_MAIN(TestSiteCheck)
#include "test_site_check.moc"
