// Moving and renaming in a site: every reference to what moves is rewritten byte for byte where
// it is written and nowhere else, the moved pages' own references still reach what they reached,
// and the whole is written all or nothing and taken back with one call.
#include "site/site_move.h"
#include "site/site_references.h"

#include "test_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

using namespace velbrook;

namespace {

// A site in a temporary folder, its files given by their paths in it.
class Site {
public:
    using Files = QMap<QString, QByteArray>;
    explicit Site(const Files &files)
    {
        // Files are written one by one in path order, and parent folders appear as needed. A
        // folder that must exist but stay otherwise empty is given through a placeholder such as
        // "sub/.keep".
        for (auto it = files.begin(); it != files.end(); ++it)
            put(it.key(), it.value());
    }
    QString folder() const { return m_dir.path(); }
    QString at(const QString &path) const { return m_dir.filePath(path); }
    void put(const QString &path, const QByteArray &bytes) const
    {
        // Writing does not create folders, so the parent is made first. If it exists already,
        // mkpath simply succeeds.
        QDir().mkpath(QFileInfo(at(path)).path());
        writeBytes(at(path), bytes);
    }
    QByteArray read(const QString &path) const { return readBytes(at(path)); }
    // Every file under the folder with its bytes.
    Files files() const
    {
        Files all;
        // Hidden files are asked for by name of the filter because placeholders such as .keep
        // would otherwise be left out, and a comparison with the map the site was made from would
        // fail.
        QDirIterator it(folder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Paths are stored relative to the folder, the same form the constructor takes, so the
            // result can be compared directly with the starting files. Empty folders leave no
            // trace in it.
            all.insert(QDir(folder()).relativeFilePath(path), readBytes(path));
        }
        return all;
    }
    MovePlan plan(const QString &from, const QString &to, OpenPages *open = nullptr) const
    {
        // Both paths are joined to the folder as written. A ".." in them is passed on untouched,
        // which the test of a move out of the site depends on.
        return planMove(folder(), at(from), at(to), open);
    }

private:
    // Deletes the folder and all in it when the site goes out of scope, so each test starts from
    // nothing.
    QTemporaryDir m_dir;
};

// Open pages held as texts, as the window's tabs would hold them.
struct FakeOpenPages : OpenPages {
    QMap<QString, QByteArray> texts;
    // Records each rename in the order it is announced, so a test can check both the paths and how
    // often it happened.
    QList<QPair<QString, QString>> moves;
    std::optional<QByteArray> textOf(const QString &path) override
    {
        return texts.contains(path) ? std::optional(texts.value(path)) : std::nullopt;
    }
    bool apply(const QString &path, const QList<FileEdit> &edits) override
    {
        texts[path] = ChangeSet::edited(texts.value(path), edits);
        return true;
    }
    void moved(const QString &from, const QString &to) override
    {
        moves.append({from, to});
        // take removes the text from its old path as it is stored under the new one, so a page is
        // never held under both. Edits that come after the rename must use the new path.
        texts.insert(to, texts.take(from));
    }
};

} // namespace

class TestSiteMove : public QObject {
    Q_OBJECT
private slots:
    void referencesAreClassified();
    void everyKindOfReferenceIsRewritten_data();
    void everyKindOfReferenceIsRewritten();
    void namesAreEncodedAsNeeded_data();
    void namesAreEncodedAsNeeded();
    void theMovedPageKeepsItsOwnLinks();
    void aFolderMovesWithEverythingInIt();
    void anOpenPageIsChangedInItsEditor();
    void aFailedWriteChangesNothing();
    void aFailedMoveChangesNothing();
    void aFileChangedSincePlanningIsRefused();
    void aMoveIsUndoneAsAWhole();
    void impossibleMovesAreRefused_data();
    void impossibleMovesAreRefused();
    void pagesThatCannotBeReadAreListed();
};

void TestSiteMove::referencesAreClassified()
{
    // Holds one reference of each sort, a srcset with two candidates, and two links that must not
    // be found because they lie in a comment and in a script.
    const QByteArray page = "<a href=\"b.html?q#f\"></a><a href=\"/img/a.png\"></a><a href=\"https://x.org/\"></a>"
                            "<a href=\"//x.org/a\"></a><a href=\"#top\"></a><img srcset=\" a.png 1x,b.png 2x\">"
                            "<!-- <a href=\"c.html\"> --><script>x='<a href=\"d.html\">'</script>";
    // The two folders are the one the page lies in and the site's root. Neither is created here:
    // targets are worked out from the text and these names alone.
    const QList<SiteReference> found = readPageReferences(page, "/site/sub", "/site");
    QStringList seen;
    for (const SiteReference &r : found) {
        // Each reference is put as kind, whole value, path part and target. The value and path are
        // cut from the page by offset and length, so a wrong offset shows up as wrong text.
        seen.append(QStringLiteral("%1 %2 %3 %4")
                        .arg(int(r.kind))
                        .arg(QString::fromUtf8(page.mid(r.offset, r.length)))
                        .arg(QString::fromUtf8(page.mid(r.offset, r.pathLength)))
                        .arg(r.target));
    }
    // For "b.html?q#f" the length is 10 and the path length 6, which leaves "b.html". Kinds 0 to 3
    // are relative, root-relative, outside and fragment only. The last two have no target, and
    // "#top" has no path either, hence its trailing spaces. The space before "a.png" in the srcset
    // is not part of the value.
    QCOMPARE(seen, (QStringList{"0 b.html?q#f b.html /site/sub/b.html", "1 /img/a.png /img/a.png /site/img/a.png",
                                "2 https://x.org/ https://x.org/ ", "2 //x.org/a //x.org/a ", "3 #top  ",
                                "0 a.png a.png /site/sub/a.png", "0 b.png b.png /site/sub/b.png"}));
}

// The same move serves every row, so a row only has to say where the text lies and how it reads
// before and after.
void TestSiteMove::everyKindOfReferenceIsRewritten_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // img/old.png moves to pics/new.png; `file` is where the text lies.
    const auto row = [](const char *name, const char *file, const QByteArray &before, const QByteArray &after) {
        QTest::newRow(name) << QString::fromLatin1(file) << before << after;
    };
    // The quotes, or their absence, and the case of tag and attribute names must survive, since
    // only the path bytes are replaced.
    row("a link, quoted each way or not", "index.html",
        "<a href=\"img/old.png\">1</a><A HREF='img/old.png'>2</A><a href=img/old.png>3</a>",
        "<a href=\"pics/new.png\">1</a><A HREF='pics/new.png'>2</A><a href=pics/new.png>3</a>");
    row("src, action, poster, data, background, cite and link", "index.html",
        "<img src=\"img/old.png\"><form action=\"img/old.png\"></form><video poster=\"img/old.png\"></video>"
        "<object data=\"img/old.png\"></object><body background=\"img/old.png\"><q cite=\"img/old.png\"></q>"
        "<link rel=icon href=\"img/old.png\">",
        "<img src=\"pics/new.png\"><form action=\"pics/new.png\"></form><video poster=\"pics/new.png\"></video>"
        "<object data=\"pics/new.png\"></object><body background=\"pics/new.png\"><q cite=\"pics/new.png\"></q>"
        "<link rel=icon href=\"pics/new.png\">");
    // The middle candidate names another file and must stay, though the ones on both sides of it
    // change. The last one has no descriptor and ends at the quote.
    row("each srcset candidate, with or without descriptors", "index.html",
        "<img srcset=\"img/old.png 1x,img/other.png 2x, img/old.png\">",
        "<img srcset=\"pics/new.png 1x,img/other.png 2x, pics/new.png\">");
    // The spaces inside "url( ... )" are kept, as are the quotes in the style attribute, which are
    // of the other sort than those around it.
    row("style element url() and @import, style attribute url()", "index.html",
        "<style>@import \"img/old.png\"; p { background: url( img/old.png ) }</style>"
        "<p style=\"background:url('img/old.png')\">",
        "<style>@import \"pics/new.png\"; p { background: url( pics/new.png ) }</style>"
        "<p style=\"background:url('pics/new.png')\">");
    // References in a style sheet count from the sheet's own folder, so from css/ the way to the
    // image starts with "../" both before and after.
    row("a style sheet's url() and @import", "css/site.css",
        "@import '../img/old.png';\r\nbody { background: url(\"../img/old.png\") }\r\n",
        "@import '../pics/new.png';\r\nbody { background: url(\"../pics/new.png\") }\r\n");
    // From deep/er/ two steps up reach the root, so "../../img/old.png" is the same file as
    // "/img/old.png". Both are rewritten, each in the form it had.
    row("root-relative stays root-relative", "deep/er/page.html",
        "<img src=\"/img/old.png\"><img src=\"../../img/old.png\">",
        "<img src=\"/pics/new.png\"><img src=\"../../pics/new.png\">");
    row("query, fragment, character references and spaces around are kept", "index.html",
        "<a href=\" img/old.png?a=1&amp;b=2#top \">", "<a href=\" pics/new.png?a=1&amp;b=2#top \">");
    row("a leading ./ is kept", "index.html", "<a href=\"./img/old.png\">", "<a href=\"./pics/new.png\">");
    // A target must be the moved file exactly: "img/old.pngx" only begins like it, and
    // "#img/old.png" is a fragment of the page itself.
    row("outside addresses, comments, scripts and other files are left", "index.html",
        "<a href=\"http://x.org/img/old.png\"><a href=\"//x.org/img/old.png\"><!-- <a href=\"img/old.png\"> -->"
        "<script>s = '<a href=\"img/old.png\">';</script><a href=\"img/old.pngx\"><a href=\"#img/old.png\">",
        "<a href=\"http://x.org/img/old.png\"><a href=\"//x.org/img/old.png\"><!-- <a href=\"img/old.png\"> -->"
        "<script>s = '<a href=\"img/old.png\">';</script><a href=\"img/old.pngx\"><a href=\"#img/old.png\">");
    // A lone E9 byte is not valid UTF-8. Decoding the page and writing it out again as UTF-8 would
    // alter it, so the edit has to work on the bytes.
    row("a Windows-1252 page keeps its bytes and line ends", "index.html",
        "<p>caf\xE9</p>\r\n<img alt=\"\xE9t\xE9\" src=\"img/old.png\">\r\n",
        "<p>caf\xE9</p>\r\n<img alt=\"\xE9t\xE9\" src=\"pics/new.png\">\r\n");
}

void TestSiteMove::everyKindOfReferenceIsRewritten()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    // "pics/keep" is there to create the pics folder, because a move into a missing folder is
    // refused.
    Site site({{"img/old.png", "png"}, {"img/other.png", "png"}, {"pics/keep", ""}, {file, before}});
    const MovePlan plan = site.plan("img/old.png", "pics/new.png");
    // Checked before applying, so a refused plan shows its own reason and not a failure further
    // on.
    QVERIFY2(plan.error.isEmpty(), qPrintable(plan.error));
    SiteMoves moves;
    const ChangeResult result = moves.apply(plan, nullptr);
    QVERIFY2(result.done, qPrintable(result.error));
    QCOMPARE(site.read(file), after);
    QCOMPARE(site.read("pics/new.png"), QByteArray("png"));
    QVERIFY(!QFileInfo::exists(site.at("img/old.png")));
}

void TestSiteMove::namesAreEncodedAsNeeded_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // The old link had no escapes, so only characters with a meaning in an address are escaped:
    // space to %20, # to %23, % to %25 and ? to %3F. The é goes in as its UTF-8 bytes. The "#x"
    // that follows is the link's own fragment and stays a plain #.
    QTest::newRow("space, #, % and ? are escaped; letters stay letters")
        << "a.html" << u"my page #1 100%? é.html"_qs << QByteArray("<a href=\"a.html#x\">")
        << QByteArray("<a href=\"my%20page%20%231%20100%25%3F%20\xC3\xA9.html#x\">");
    QTest::newRow("a name the user escaped keeps its escapes")
        << "my file.html" << "sub/my file.html" << QByteArray("<a href=\"my%20file.html\">")
        << QByteArray("<a href=\"sub/my%20file.html\">");
    // Here a folder is renamed. The old link wrote é as %C3%A9, so ü is written as %C3%BC, unlike
    // the row above where letters stayed as they were.
    QTest::newRow("escaped letters stay escaped")
        << u"café"_qs << u"menü"_qs << QByteArray("<a href=\"caf%C3%A9/x.html\">")
        << QByteArray("<a href=\"men%C3%BC/x.html\">");
    // An unquoted url() ends at the first closing parenthesis, so there they become %28 and %29.
    // In the src attribute they do no harm and stay.
    QTest::newRow("parentheses are escaped in a style sheet's url()")
        << "a.png" << "b (1).png" << QByteArray("<p style=\"background:url(a.png)\"><img src=\"a.png\">")
        << QByteArray("<p style=\"background:url(b%20%281%29.png)\"><img src=\"b%20(1).png\">");
}

void TestSiteMove::namesAreEncodedAsNeeded()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    Site site({{"index.html", before}, {"sub/.keep", ""}});
    // A name ending in .html or .png is created as a file. Any other is taken as a folder and
    // given an x.html, so that there is something to move.
    site.put(from.endsWith(QLatin1String(".html")) || from.endsWith(QLatin1String(".png")) ? from : from + "/x.html",
             "x");
    SiteMoves moves;
    const ChangeResult result = moves.apply(site.plan(from, to), nullptr);
    QVERIFY2(result.done, qPrintable(result.error));
    QCOMPARE(site.read("index.html"), after);
}

void TestSiteMove::theMovedPageKeepsItsOwnLinks()
{
    // The page holds a link of each sort that a move treats differently: to another page,
    // root-relative, to a place in itself, to itself by name, to a mail address and to a file that
    // is not there.
    Site site({{"a.html", "<a href=\"b.html#s\"></a><img src=\"img/x.png\"><img src=\"/img/x.png\">"
                          "<a href=\"#top\"></a><a href=\"a.html#self\"></a><a href=\"mailto:me@x.org\"></a>"
                          "<a href=\"missing.html\"></a>"},
               {"b.html", "<a href=\"a.html\">"},
               {"img/x.png", "png"},
               {"sub/.keep", ""}});
    const MovePlan plan = site.plan("a.html", "sub/c.html");
    // Only the link to the missing file is reported. The mail address and "#top" name no file in
    // the site and are not counted as broken.
    QCOMPARE(plan.unresolved.size(), 1);
    QCOMPARE(plan.unresolved[0].value, QString("missing.html"));
    // Given by the page's path before the move, since the plan is made while it still lies there.
    QCOMPARE(plan.unresolved[0].path, site.at("a.html"));
    SiteMoves moves;
    QVERIFY(moves.apply(plan, nullptr).done);
    // One folder deeper, relative links gain "../" while the root-relative one holds.
    // "a.html#self" becomes "c.html#self" because the page moves along with its target, and the
    // unresolved link is left as written.
    QCOMPARE(site.read("sub/c.html"),
             QByteArray("<a href=\"../b.html#s\"></a><img src=\"../img/x.png\"><img src=\"/img/x.png\">"
                        "<a href=\"#top\"></a><a href=\"c.html#self\"></a><a href=\"mailto:me@x.org\"></a>"
                        "<a href=\"missing.html\"></a>"));
    QCOMPARE(site.read("b.html"), QByteArray("<a href=\"sub/c.html\">"));
}

void TestSiteMove::aFolderMovesWithEverythingInIt()
{
    Site site({{"index.html", "<a href=\"docs/\"></a><a href=\"docs/a.html\"></a><a href=\"docs/img/p.png\"></a>"},
               {"docs/a.html", "<a href=\"b.html\"></a><img src=\"img/p.png\"><a href=\"../index.html\"></a>"},
               {"docs/b.html", "<a href=\"a.html\"></a>"},
               {"docs/img/p.png", "png"},
               {"manual/.keep", ""}});
    SiteMoves moves;
    // The folder both moves one level deeper and changes its name, so links from outside have to
    // follow both.
    const MovePlan plan = site.plan("docs", "manual/guide");
    QCOMPARE(plan.changes.files.size(), 2); // docs/b.html needs nothing
    QVERIFY(moves.apply(plan, nullptr).done);
    QCOMPARE(site.read("index.html"), QByteArray("<a href=\"manual/guide/\"></a><a href=\"manual/guide/a.html\"></a>"
                                                 "<a href=\"manual/guide/img/p.png\"></a>"));
    // Links between files that move together stay as they are. Only the link out of the folder
    // changes, and needs one more "../".
    QCOMPARE(site.read("manual/guide/a.html"),
             QByteArray("<a href=\"b.html\"></a><img src=\"img/p.png\"><a href=\"../../index.html\"></a>"));
    QCOMPARE(site.read("manual/guide/b.html"), QByteArray("<a href=\"a.html\"></a>"));
}

void TestSiteMove::anOpenPageIsChangedInItsEditor()
{
    // The open page's editor holds typing that its file does not: the editor is changed, the
    // file is left for the user to save.
    Site site({{"index.html", "<a href=\"a.html\">old</a>\r\n"}, {"a.html", "<a href=\"index.html\">"}, {"sub/.keep", ""}});
    FakeOpenPages open;
    // The open text differs from the file in its first line and its line ends, so the link sits at
    // another offset. A plan made from the file would edit the wrong bytes.
    open.texts.insert(site.at("index.html"), "<p>typed</p>\n<a href=\"a.html\">old</a>\n");
    open.texts.insert(site.at("a.html"), "<a href=\"index.html\">");
    SiteMoves moves;
    // The same open pages go to the plan and to apply, so the edits meet the texts they were
    // planned from.
    QVERIFY(moves.apply(site.plan("a.html", "sub/b.html", &open), &open).done);
    QCOMPARE(open.texts.value(site.at("index.html")), QByteArray("<p>typed</p>\n<a href=\"sub/b.html\">old</a>\n"));
    // The moved page is open too: its text is found under the new path and its own link has been
    // adjusted there.
    QCOMPARE(open.texts.value(site.at("sub/b.html")), QByteArray("<a href=\"../index.html\">"));
    QCOMPARE(open.moves, (QList<QPair<QString, QString>>{{site.at("a.html"), site.at("sub/b.html")}}));
    QCOMPARE(site.read("index.html"), QByteArray("<a href=\"a.html\">old</a>\r\n"));

    // An empty string means that the undo went through; the open pages are passed again because
    // the changes to take back are in them.
    QCOMPARE(moves.undoLast(&open), QString());
    QCOMPARE(open.texts.value(site.at("index.html")), QByteArray("<p>typed</p>\n<a href=\"a.html\">old</a>\n"));
    QCOMPARE(open.texts.value(site.at("a.html")), QByteArray("<a href=\"index.html\">"));
}

void TestSiteMove::aFailedWriteChangesNothing()
{
    const Site::Files files{{"a.html", "<a href=\"x.html\">"}, {"b.html", "<a href=\"x.html\">"},
                            {"c.html", "<a href=\"x.html\">"}, {"x.html", "x"}};
    Site site(files);
    // Not const, because the way the plan writes its files is replaced below.
    MovePlan plan = site.plan("x.html", "y.html");
    QCOMPARE(plan.changes.files.size(), 3);
    const QString failing = site.at("b.html");
    // Only b.html fails; the other files are really written through the usual function. Whatever
    // was written before the failure therefore has to be put back for the comparison below to
    // hold.
    plan.changes.write = [&](const QString &path, const QByteArray &bytes) {
        return path == failing ? WriteResult::WriteFailed : writeDocumentFile(path, bytes);
    };
    SiteMoves moves;
    const ChangeResult result = moves.apply(plan, nullptr);
    QVERIFY(!result.done);
    QVERIFY2(result.error.contains(failing), qPrintable(result.error));
    // Compares the whole tree, so it also shows that x.html kept its name and that no extra file
    // was left behind.
    QCOMPARE(site.files(), files);
    // A move that did not happen must not be offered for undo.
    QVERIFY(!moves.canUndo());
}

void TestSiteMove::aFailedMoveChangesNothing()
{
    const Site::Files files{{"a.html", "<a href=\"x.html\">"}, {"x.html", "x"}, {"sub/.keep", ""}};
    Site site(files);
    const MovePlan plan = site.plan("x.html", "sub/x.html");
    // The folder it moves into is taken away after the plan was made.
    QVERIFY(QDir(site.at("sub")).removeRecursively());
    // A file now bears the folder's name, so the move to sub/x.html cannot succeed even if the
    // missing folder were created again.
    site.put("sub", "now a file");
    SiteMoves moves;
    const ChangeResult result = moves.apply(plan, nullptr);
    QVERIFY(!result.done);
    QVERIFY2(result.error.contains(site.at("x.html")), qPrintable(result.error));
    // Compared file by file, as the test itself has altered "sub" and the whole tree can no longer
    // match. The link must read "x.html" as before, because x.html never moved.
    QCOMPARE(site.read("a.html"), files["a.html"]);
    QCOMPARE(site.read("x.html"), files["x.html"]);
}

void TestSiteMove::aFileChangedSincePlanningIsRefused()
{
    Site site({{"a.html", "<a href=\"x.html\">"}, {"b.html", "<a href=\"x.html\">"}, {"x.html", "x"}});
    const MovePlan plan = site.plan("x.html", "y.html");
    // The link is still at the same offset and the planned edit would fit, but the file is no
    // longer the one the plan was made from.
    site.put("b.html", "<a href=\"x.html\">changed");
    SiteMoves moves;
    const ChangeResult result = moves.apply(plan, nullptr);
    QVERIFY(!result.done);
    QVERIFY(result.error.contains(site.at("b.html")));
    // The plan for a.html was still good, yet it is not written either: one changed file stops the
    // whole move.
    QCOMPARE(site.read("a.html"), QByteArray("<a href=\"x.html\">"));
    QVERIFY(QFileInfo::exists(site.at("x.html")));
}

void TestSiteMove::aMoveIsUndoneAsAWhole()
{
    // Gives the undo several sorts of change to take back: a relative and a root-relative link
    // from outside, a link out of the moved folder, and a style sheet that lies in the folder's
    // new parent.
    const Site::Files files{{"index.html", "<a href=\"docs/a.html\">\r\n<img src=\"/docs/p.png\">"},
                            {"docs/a.html", "<a href=\"../index.html\">"},
                            {"docs/p.png", "png"},
                            {"css/s.css", "body{background:url(../docs/p.png)}"}};
    Site site(files);
    SiteMoves moves;
    QVERIFY(!moves.canUndo());
    QVERIFY(moves.apply(site.plan("docs", "css/docs"), nullptr).done);
    QVERIFY(moves.canUndo());
    // Makes sure that the move changed something; without this, an apply that did nothing would
    // pass the comparison after the undo.
    QVERIFY(site.files() != files);
    QCOMPARE(moves.undoLast(nullptr), QString());
    QCOMPARE(site.files(), files);
    QVERIFY(!moves.canUndo());
}

void TestSiteMove::impossibleMovesAreRefused_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("error");
    QTest::newRow("onto a file that exists") << "a.html" << "b.html" << "exists already";
    // The destination is the full new path, not a folder to drop the file into, so naming an
    // existing folder is refused like naming an existing file.
    QTest::newRow("onto a folder that exists") << "a.html" << "docs" << "exists already";
    QTest::newRow("a folder into itself") << "docs" << "docs/inner" << "into itself";
    // The folder exists as well, so this row also settles which reason is given: "into itself"
    // comes before "exists already".
    QTest::newRow("a folder onto itself") << "docs" << "docs" << "into itself";
    // Missing parent folders are not created for the move.
    QTest::newRow("into a folder that is not there") << "a.html" << "nowhere/a.html" << "does not exist";
    QTest::newRow("out of the site") << "a.html" << "../a.html" << "not in the site";
}

void TestSiteMove::impossibleMovesAreRefused()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, error);
    const Site::Files files{{"a.html", "<a href=\"b.html\">"}, {"b.html", "<a href=\"a.html\">"}, {"docs/c.html", "c"}};
    Site site(files);
    const MovePlan plan = site.plan(from, to);
    // Only part of the message is compared, so the text around it, such as a path, is free to
    // differ.
    QVERIFY2(plan.error.contains(error), qPrintable(plan.error));
    QVERIFY(plan.changes.files.isEmpty());
    SiteMoves moves;
    // Applying a refused plan must fail too and leave the files alone, so a caller that overlooks
    // the error does no damage.
    QVERIFY(!moves.apply(plan, nullptr).done);
    QCOMPARE(site.files(), files);
}

void TestSiteMove::pagesThatCannotBeReadAreListed()
{
    // The byte order mark of little-endian UTF-16. The loop then adds a zero byte after each ASCII
    // character, so the link is there but not as plain bytes.
    QByteArray utf16("\xFF\xFE");
    for (const char c : QByteArray("<a href=\"x.html\">"))
        utf16.append(c).append('\0');
    // The length is given because b.html starts with a zero byte, at which a plain string would
    // end: 3 control bytes and the 17 of the link make 20.
    Site site({{"a.html", utf16}, {"b.html", QByteArray("\x00\x01\x02<a href=\"x.html\">", 20)}, {"x.html", "x"}});
    // A link that leaves the site is not followed.
    QVERIFY(QFile::link(QDir::tempPath(), site.at("outside")));
    // The link made above points to the temporary folder in which the site itself lies by default,
    // so following it could reach the same pages again by a second path.
    const MovePlan plan = site.plan("x.html", "y.html");
    // Compared without sorting, so the plan has to list the unreadable pages in path order.
    QCOMPARE(plan.unreadable, (QStringList{site.at("a.html"), site.at("b.html")}));
    QVERIFY(plan.changes.files.isEmpty());
}

// Nothing here needs a window system, so the tests run with a core application only.
QTEST_GUILESS_MAIN(TestSiteMove)
#include "test_site_move.moc"
