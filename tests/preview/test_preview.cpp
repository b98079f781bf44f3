// The live preview: the text as it stands, relative files from the page's folder, the scroll
// position kept across updates, pages of any size, links to the browser, the caret followed.
#include "app/preferences.h"
#include "app_fixture.h"
#include "preview/preview_controller.h"
#include "preview/preview_view.h"
#include "preview/source_lines.h"
#include "preview/text_change.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

using namespace velbrook;

namespace {

// How long after the user's click a link still counts as the user's.
constexpr int UserActivationWindowMs = 1000;

// A main window with the preview shown and a way to ask the rendered page.
struct PreviewFixture : AppFixture {
    int loads = 0;

    PreviewFixture()
    {
        form.PreviewFolders = {QStringLiteral(VELBROOK_PROGRAM_DIR "/plugins")};
        form.resize(1000, 700);
        form.show();
    }
    // Shows the pane and waits for its first page.
    bool showPreview()
    {
        trigger("Preview1");
        if (!form.Preview || !form.Preview->view())
            return false;
        form.Preview->view()->loaded = [this](bool) { ++loads; };
        return waitForLoad(0);
    }
    bool waitForLoad(int before)
    {
        return QTest::qWaitFor([&] { return loads > before; }, 60000);
    }
    // Types over the whole text and waits for the update that follows the pause.
    bool retype(const QString &text)
    {
        const int before = loads;
        memo.SelectAll();
        memo.ReplaceSelection(text);
        return waitForLoad(before);
    }
    // Replaces the first `before` in the text with `after`, as typed there, and waits for the
    // update that follows the pause.
    bool retypeFrom(const QString &before, const QString &after)
    {
        const QString text = memo.Text();
        const qsizetype at = text.indexOf(before);
        if (at < 0)
            return false;
        qsizetype start = 0;
        while (start < before.size() && start < after.size() && before[start] == after[start])
            ++start;
        qsizetype end = 0;
        while (end < before.size() - start && end < after.size() - start
               && before[before.size() - 1 - end] == after[after.size() - 1 - end])
            ++end;
        const QString head = text.left(at + start);
        const int line = int(head.count(QLatin1Char('\n')));
        const int column = int(head.size() - head.lastIndexOf(QLatin1Char('\n')) - 1);
        const int loadsBefore = loads;
        edit(line, column, int(before.size() - start - end), after.mid(start, after.size() - start - end));
        return waitForLoad(loadsBefore);
    }
    QWebEnginePage *page() const
    {
        return form.findChild<QWebEngineView *>(QStringLiteral("PreviewEngineView"))->page();
    }
    // Clicks the middle of the element with the mouse, as the user would.
    void click(const QString &id)
    {
        const QVariantList box = js(QStringLiteral("(function(){var r=document.getElementById('%1').getBoundingClientRect();"
                                                   "return [r.left + r.width / 2, r.top + r.height / 2];})()").arg(id)).toList();
        QWidget *target = form.findChild<QWebEngineView *>(QStringLiteral("PreviewEngineView"))->focusProxy();
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(box.value(0).toInt(), box.value(1).toInt()));
    }
    // Replaces length characters at line and column with text, as typed there.
    void edit(int line, int column, int length, const QString &text)
    {
        memo.SetCaretLine(line);
        memo.SetCaretColumn(column);
        memo.SetSelectionLength(length);
        memo.ReplaceSelection(text);
    }
    // Whether the element is wholly inside the pane.
    bool inView(const QString &id) const
    {
        return js(QStringLiteral("(function(){var r=document.getElementById('%1').getBoundingClientRect();"
                                 "return r.top >= 0 && r.bottom <= innerHeight;})()").arg(id)).toBool();
    }
    // A mark in the page's own script world, which a load clears and an update in place keeps.
    void setMark() { js(QStringLiteral("window.velbrookTestMark = 1")); }
    bool markKept() const { return js(QStringLiteral("window.velbrookTestMark === 1")).toBool(); }
    // The body as a fresh load of the text as it stands, marked, would give it.
    QString freshBody() const
    {
        const QString marked = QString::fromUtf8(withSourceLines(memo.Bytes()));
        return js(QStringLiteral("new DOMParser().parseFromString(%1, 'text/html').body.innerHTML")
                      .arg(QString::fromUtf8(QJsonDocument(QJsonArray{marked}).toJson(QJsonDocument::Compact)).mid(1).chopped(1)))
            .toString();
    }
    QVariant js(const QString &script, quint32 world = QWebEngineScript::MainWorld) const
    {
        QVariant result;
        bool done = false;
        page()->runJavaScript(script, world, [&](const QVariant &value) {
            result = value;
            done = true;
        });
        if (!QTest::qWaitFor([&] { return done; }, 10000))
            qWarning("The page did not answer the script: %s", qPrintable(script));
        return result;
    }
};

QString numberedParagraphs(int count)
{
    QString text = QStringLiteral("<html><body>\n");
    for (int n = 0; n < count; ++n)
        text += QStringLiteral("<p id=p%1>Paragraph %1 of the page</p>\n").arg(n);
    return text + QStringLiteral("</body></html>");
}

} // namespace

class TestPreview : public QObject {
    Q_OBJECT
private slots:
    void sourceLinesMarkStartTagsOnly_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QByteArray>("expected");
        const auto mark = [](int line) { return QByteArray(" data-velbrook-line=\"") + QByteArray::number(line) + '"'; };
        QTest::newRow("nested start tags on their lines")
            << QByteArray("<p>\n<b>x</b>\n</p>") << "<p" + mark(0) + ">\n<b" + mark(1) + ">x</b>\n</p>";
        QTest::newRow("self-closing and attributes, the line's first tag only")
            << QByteArray("<br/><img src=\"a>b.png\">\n<hr><i>") << "<br" + mark(0) + "/><img src=\"a>b.png\">\n<hr" + mark(1) + "><i>";
        QTest::newRow("comment and declaration untouched")
            << QByteArray("<!DOCTYPE html><!-- <p> -->\n<i>") << "<!DOCTYPE html><!-- <p> -->\n<i" + mark(1) + ">";
        QTest::newRow("script content untouched")
            << QByteArray("<script>if (a<b) x='<p>';</script><p>")
            << "<script" + mark(0) + ">if (a<b) x='<p>';</script><p>";
        QTest::newRow("style and title content untouched, any case")
            << QByteArray("<STYLE>a<b{}</style>\n<Title><b></TITLE>")
            << "<STYLE" + mark(0) + ">a<b{}</style>\n<Title" + mark(1) + "><b></TITLE>";
        QTest::newRow("a bare < in text") << QByteArray("1 < 2 <3") << QByteArray("1 < 2 <3");
        QTest::newRow("unclosed tag at the end") << QByteArray("<p") << "<p" + mark(0);
    }
    void sourceLinesMarkStartTagsOnly()
    {
        QFETCH(QByteArray, page);
        QFETCH(QByteArray, expected);
        QCOMPARE(withSourceLines(page), expected);
    }

    // A page with scripts of its own is always loaded in full; a false alarm only costs time.
    void scriptsOfThePageAreNoticed_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<bool>("scripted");
        QTest::newRow("plain page") << QByteArray("<p class=one title=\"go on\" data-x='a onclick=b'>on</p>") << false;
        QTest::newRow("script element") << QByteArray("<p>x</p><SCRIPT src=a.js></SCRIPT>") << true;
        QTest::newRow("noscript element") << QByteArray("<noscript>Turn scripts on</noscript>") << true;
        QTest::newRow("event handler") << QByteArray("<body\nonLoad=\"go()\">") << true;
        QTest::newRow("handler after a quoted value") << QByteArray("<img alt='it is' onerror=x>") << true;
        QTest::newRow("script inside a comment") << QByteArray("<!-- <script>x</script> -->") << false;
        QTest::newRow("handler-like text in a style") << QByteArray("<style> p onclick{} </style>") << false;
    }
    void scriptsOfThePageAreNoticed()
    {
        QFETCH(QByteArray, page);
        QFETCH(bool, scripted);
        bool found = !scripted;
        withSourceLines(page, &found);
        QCOMPARE(found, scripted);
    }

    // What changed since the text the preview was given, in its lines: the edits are found from
    // either end of the texts, and a line of the text as it stands leads to the line that shows it.
    void changesAreFoundInTheLinesSent_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<int>("fromLine");
        QTest::addColumn<int>("toLine");
        QTest::addColumn<int>("lineShift");
        const QByteArray five = "a\nb\nc\nd\ne";
        QTest::newRow("a letter in a line") << five << QByteArray("a\nb\ncx\nd\ne") << 2 << 2 << 0;
        QTest::newRow("a line added") << five << QByteArray("a\nb\nc\n\nd\ne") << 3 << 3 << 1;
        QTest::newRow("two lines taken out") << five << QByteArray("a\nd\ne") << 1 << 3 << -2;
        QTest::newRow("edits on two lines are one stretch") << five << QByteArray("ax\nb\nc\ndx\ne") << 0 << 3 << 0;
        QTest::newRow("at the very start") << five << QByteArray("\n\na\nb\nc\nd\ne") << 0 << 0 << 2;
        QTest::newRow("at the very end") << five << QByteArray("a\nb\nc\nd\ne\nf") << 4 << 4 << 1;
        QTest::newRow("a repeated line doubled") << QByteArray("x\nx\nx") << QByteArray("x\nx\nx\nx") << 2 << 2 << 1;
        QTest::newRow("nothing") << five << five << 4 << 4 << 0;
        QByteArray big(20000, 'a');
        for (int i = 100; i < big.size(); i += 100)
            big[i] = '\n';
        QByteArray bigAfter = big;
        bigAfter.insert(10050, "\n\n\n");
        QTest::newRow("far into a long text") << big << bigAfter << 100 << 100 << 3;
    }
    void changesAreFoundInTheLinesSent()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(int, fromLine);
        QFETCH(int, toLine);
        QFETCH(int, lineShift);
        SentText sent;
        sent.set(before);
        const TextChange change = sent.changeTo(after);
        QCOMPARE(change.fromLine, fromLine);
        QCOMPARE(change.toLine, toLine);
        QCOMPARE(change.lineShift, lineShift);
    }
    void linesAsTheyStandLeadToTheLinesSent()
    {
        // Lines 10 to 12 of the text sent became 10 to 15: lines after them moved down by three.
        const TextChange change{10, 12, 3};
        QCOMPARE(SentText::sentLine(4, change), 4);
        QCOMPARE(SentText::sentLine(11, change), 11);
        QCOMPARE(SentText::sentLine(15, change), 12); // a new line shows where the changed ones were
        QCOMPARE(SentText::sentLine(16, change), 13);
        QCOMPARE(SentText::sentLine(100, change), 97);
        // Lines 10 to 14 became line 10 alone.
        const TextChange removed{10, 14, -4};
        QCOMPARE(SentText::sentLine(10, removed), 10);
        QCOMPARE(SentText::sentLine(11, removed), 15);
    }

    void showsTheUnsavedTextAndFollowsTyping()
    {
        PreviewFixture f;
        f.setText(QStringLiteral("<p id=x>First words</p>"));
        QVERIFY(f.showPreview());
        QCOMPARE(f.js(QStringLiteral("document.getElementById('x').textContent")).toString(), QStringLiteral("First words"));
        // An untitled page says where its relative files will come from.
        QVERIFY(f.form.findChild<QWidget *>(QStringLiteral("PreviewUntitledNote"))->isVisible());

        QVERIFY(f.retype(QStringLiteral("<p id=x>Second words é</p>")));
        QCOMPARE(f.js(QStringLiteral("document.getElementById('x').textContent")).toString(), QStringLiteral("Second words é"));
        QVERIFY(f.form.action(QStringLiteral("Preview1"))->isChecked());

        // Hidden again: typing no longer reaches it.
        f.trigger("Preview1");
        QVERIFY(!f.form.Preview->isShown());
        QVERIFY(!f.form.action(QStringLiteral("PreviewButton"))->isChecked());
    }

    void relativeFilesResolveAgainstThePagesFolder()
    {
        QTemporaryDir dir;
        QDir root(dir.path());
        QVERIFY(root.mkpath(QStringLiteral("site/css")) && root.mkpath(QStringLiteral("site/img")));
        QImage image(37, 21, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(root.filePath(QStringLiteral("site/img/a.png"))));
        writeBytes(root.filePath(QStringLiteral("site/css/look.css")),
                   "p { color: rgb(1, 2, 3); } body { background: url(../img/a.png); }");
        const QString pagePath = root.filePath(QStringLiteral("site/page.htm"));
        writeBytes(pagePath, "<link rel=stylesheet href=css/look.css><p id=x>Saved</p><img id=i src=\"./css/../img/a.png\">");

        PreviewFixture f;
        f.platform.queueOpenFile(pagePath);
        f.trigger("Open1");
        // Typed after the open, not saved: the preview shows it with the page's files.
        f.memo.SetCaretLine(0);
        f.memo.ReplaceSelection(QStringLiteral("<p id=typed>Typed</p>"));
        QVERIFY(f.showPreview());
        QVERIFY(!f.form.findChild<QWidget *>(QStringLiteral("PreviewUntitledNote"))->isVisible());
        QCOMPARE(f.js(QStringLiteral("document.getElementById('typed').textContent")).toString(), QStringLiteral("Typed"));
        QTRY_COMPARE(f.js(QStringLiteral("document.getElementById('i').naturalWidth")).toInt(), 37);
        QTRY_COMPARE(f.js(QStringLiteral("getComputedStyle(document.getElementById('x')).color")).toString(),
                     QStringLiteral("rgb(1, 2, 3)"));
    }

    // A page's scripts try every way to read a private file beside the site: none gets it, and
    // the site's own files still come.
    void aPageReachesNoFileOutsideItsFolder()
    {
        QTemporaryDir dir;
        QDir root(dir.path());
        QVERIFY(root.mkpath(QStringLiteral("site")));
        const QString secret = root.filePath(QStringLiteral("secret.txt"));
        writeBytes(secret, "SECRET");
        QFile::setPermissions(secret, QFile::ReadOwner | QFile::WriteOwner);
        writeBytes(root.filePath(QStringLiteral("site/inside.txt")), "INSIDE");
        QVERIFY(QFile::link(secret, root.filePath(QStringLiteral("site/escape.txt"))));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), root.filePath(QStringLiteral("site/zero.css"))));
        QVERIFY(::mkfifo(QFile::encodeName(root.filePath(QStringLiteral("site/pipe.png"))).constData(), 0600) == 0);
        const QString pagePath = root.filePath(QStringLiteral("site/page.htm"));
        const QString secretUrl = QUrl::fromLocalFile(secret).toString();
        const QString page = QStringLiteral(
            "<link rel=stylesheet href=zero.css><img src=pipe.png>"
            "<iframe id=inside src=inside.txt></iframe>"
            "<iframe id=absolute src=\"velbrook-preview://page%1\"></iframe>"
            "<iframe id=dotdot src=\"../secret.txt\"></iframe>"
            "<iframe id=link src=escape.txt></iframe>"
            "<iframe id=file src=\"%2\"></iframe>"
            "<script>window.results = {};"
            "function note(name, promise) { promise.then(function (r) { return r.text(); })"
            "  .then(function (t) { results[name] = t; }, function () { results[name] = 'refused'; }); }"
            "note('fetch', fetch('%2'));"
            "var x = new XMLHttpRequest(); x.onload = function () { results.xhr = x.responseText; };"
            "x.onerror = function () { results.xhr = 'refused'; };"
            "try { x.open('GET', '%2'); x.send(); } catch (e) { results.xhr = 'refused'; }"
            "</script>")
                                 .arg(secret, secretUrl);
        writeBytes(pagePath, page.toUtf8());

        PreviewFixture f;
        f.platform.queueOpenFile(pagePath);
        f.trigger("Open1");
        QVERIFY(f.showPreview());
        QTRY_VERIFY(f.js(QStringLiteral("!!(results.fetch && results.xhr)")).toBool());
        const auto frameText = [&](const char *id) {
            return f.js(QStringLiteral("(function(){ try { var d = document.getElementById('%1').contentDocument;"
                                       " return d && d.body ? d.body.textContent : ''; } catch (e) { return ''; } })()")
                            .arg(QLatin1String(id)))
                .toString();
        };
        QTRY_COMPARE(frameText("inside"), QStringLiteral("INSIDE"));
        QTest::qWait(500);
        for (const char *id : {"absolute", "dotdot", "link", "file"})
            QVERIFY2(!frameText(id).contains(QLatin1String("SECRET")), id);
        QCOMPARE(f.js(QStringLiteral("results.fetch")).toString(), QStringLiteral("refused"));
        QCOMPARE(f.js(QStringLiteral("results.xhr")).toString(), QStringLiteral("refused"));
    }

    // Only the user's own click on a web or mail link reaches the browser: nothing a script does
    // by itself, and no local file however it is followed.
    void onlyTheUsersClickOnAWebLinkReachesTheBrowser()
    {
        QTemporaryDir dir;
        const QString launcher = dir.filePath(QStringLiteral("run.desktop"));
        writeBytes(launcher, "[Desktop Entry]\nType=Application\nExec=false\n");
        const QString pagePath = dir.filePath(QStringLiteral("page.htm"));
        writeBytes(pagePath, QStringLiteral("<a id=file href=\"%1\">file</a><br><a id=local href=other.htm>local</a><br>"
                                            "<a id=web href=\"https://example.org/a\">web</a><p id=x>still here</p>"
                                            "<script>function scriptClick(href) { var a = document.createElement('a');"
                                            " a.href = href; document.body.appendChild(a); a.click(); }</script>")
                                 .arg(QUrl::fromLocalFile(launcher).toString())
                                 .toUtf8());
        PreviewFixture f;
        f.platform.queueOpenFile(pagePath);
        f.trigger("Open1");
        QVERIFY(f.showPreview());
        const QUrl shown = f.page()->url();
        f.js(QStringLiteral("scriptClick('https://example.org/?stolen=1')"));
        f.js(QStringLiteral("scriptClick('%1')").arg(QUrl::fromLocalFile(launcher).toString()));
        f.js(QStringLiteral("window.open('https://example.org/window')"));
        f.js(QStringLiteral("location.href = 'https://example.org/away'"));
        QTest::qWait(300);
        QVERIFY(f.platform.openedLinks.isEmpty());
        QTest::qWait(UserActivationWindowMs);
        f.click(QStringLiteral("file"));
        f.click(QStringLiteral("local"));
        QTest::qWait(300);
        QVERIFY(f.platform.openedLinks.isEmpty());
        f.click(QStringLiteral("web"));
        QTRY_COMPARE(f.platform.openedLinks, QList<QUrl>{QUrl(QStringLiteral("https://example.org/a"))});
        QCOMPARE(f.page()->url(), shown);
        QCOMPARE(f.js(QStringLiteral("document.getElementById('x').textContent")).toString(), QStringLiteral("still here"));
    }

    // A script that never ends has its renderer stopped, with the pane saying why; the page comes
    // back once the loop is gone.
    void aPageThatNeverAnswersIsStoppedAndComesBack()
    {
        PreviewFixture f;
        f.setText(QStringLiteral("<p id=x>looping</p><script>while (true) {}</script>"));
        QVERIFY(f.showPreview());
        QWidget *note = f.form.findChild<QWidget *>(QStringLiteral("PreviewStoppedNote"));
        QVERIFY(note && note->isVisible());
        QVERIFY(f.retype(QStringLiteral("<p id=x>answering</p>")));
        QTRY_COMPARE(f.js(QStringLiteral("document.getElementById('x').textContent")).toString(), QStringLiteral("answering"));
        QVERIFY(!note->isVisible());
    }

    void pageScriptsCanBeTurnedOff()
    {
        PreviewFixture f;
        f.setText(QStringLiteral("<p id=x>as written</p><script>document.getElementById('x').textContent = 'scripted';</script>"));
        QVERIFY(f.form.action(QStringLiteral("PreviewScripts1"))->isChecked());
        f.trigger("PreviewScripts1");
        QVERIFY(f.showPreview());
        QCOMPARE(f.js(QStringLiteral("document.getElementById('x').textContent"), QWebEngineScript::ApplicationWorld).toString(),
                 QStringLiteral("as written"));
        const int before = f.loads;
        f.trigger("PreviewScripts1");
        QVERIFY(f.waitForLoad(before));
        QTRY_COMPARE(f.js(QStringLiteral("document.getElementById('x').textContent")).toString(), QStringLiteral("scripted"));
    }

    // Saved under a name, the page takes its files from its new folder, though its text is the same.
    void thePreviewFollowsThePageToItsFile()
    {
        QTemporaryDir dir;
        QImage image(37, 21, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(dir.filePath(QStringLiteral("a.png"))));
        PreviewFixture f;
        f.setText(QStringLiteral("<img id=i src=a.png>"));
        QVERIFY(f.showPreview());
        QWidget *note = f.form.findChild<QWidget *>(QStringLiteral("PreviewUntitledNote"));
        QVERIFY(note->isVisible());
        const int before = f.loads;
        f.platform.queueSaveFile(dir.filePath(QStringLiteral("page.htm")));
        f.trigger("SaveAs1");
        QCOMPARE(f.text(), QStringLiteral("<img id=i src=a.png>")); // nothing to stamp: no change of the text
        QVERIFY(f.waitForLoad(before));
        QVERIFY(!note->isVisible());
        QTRY_COMPARE(f.js(QStringLiteral("document.getElementById('i').naturalWidth")).toInt(), 37);
    }

    void theScrollPositionSurvivesAnUpdate()
    {
        PreviewFixture f;
        f.setText(numberedParagraphs(400));
        f.memo.SetCaretLine(1);
        QVERIFY(f.showPreview());
        f.js(QStringLiteral("window.scrollTo(0, 2000)"));
        QTRY_COMPARE(f.js(QStringLiteral("window.scrollY")).toInt(), 2000);
        // Typed on the caret's line, above what is in view: the view stays where it was (the
        // engine may keep the paragraphs in view in place, moving it by the typed line).
        f.memo.ReplaceSelection(QStringLiteral("<p id=new>New paragraph</p>"));
        QVERIFY(f.waitForLoad(f.loads));
        QCOMPARE(f.js(QStringLiteral("document.getElementById('new') !== null")).toBool(), true);
        const int scrolled = f.js(QStringLiteral("window.scrollY")).toInt();
        QVERIFY2(scrolled >= 2000 && scrolled <= 2060, qPrintable(QString::number(scrolled)));
    }

    // An update that the page can take in place changes only what differs: nothing reloads (a
    // mark left on the page survives), the scroll position stays, and the source lines after the
    // change still lead to their elements.
    void anUpdateInPlaceKeepsThePageAndItsScrollPosition()
    {
        PreviewFixture f;
        f.setText(QStringLiteral("<html><head><title>Old</title></head>") + numberedParagraphs(400).mid(6));
        f.memo.SetCaretLine(201); // paragraph 200, in the middle of the pane once shown
        QVERIFY(f.showPreview());
        QTRY_VERIFY(f.js(QStringLiteral("window.scrollY")).toInt() > 3000);
        const int scroll = f.js(QStringLiteral("window.scrollY")).toInt();
        f.setMark();

        // Typed where the user looks: a line broken in paragraph 200, a word further down, and a
        // new title; one update for the three.
        const int before = f.loads;
        f.edit(201, 15, 0, QStringLiteral("-\n<br>"));
        f.edit(207, 21, 3, QStringLiteral("two hundred and five"));
        f.edit(0, 19, 3, QStringLiteral("New"));
        QVERIFY(f.waitForLoad(before));
        QVERIFY(f.markKept());
        QCOMPARE(f.js(QStringLiteral("document.getElementById('p200').innerHTML")).toString(),
                 QStringLiteral("Para-\n<br data-velbrook-line=\"202\">graph 200 of the page"));
        QCOMPARE(f.js(QStringLiteral("document.getElementById('p205').textContent")).toString(),
                 QStringLiteral("Paragraph two hundred and five of the page"));
        QCOMPARE(f.js(QStringLiteral("document.title")).toString(), QStringLiteral("New"));
        QCOMPARE(f.js(QStringLiteral("window.scrollY")).toInt(), scroll);
        // Lines after the change moved by one; those before it stayed.
        QCOMPARE(f.js(QStringLiteral("document.getElementById('p399').getAttribute('data-velbrook-line')")).toString(),
                 QStringLiteral("401"));
        QCOMPARE(f.js(QStringLiteral("document.getElementById('p9').getAttribute('data-velbrook-line')")).toString(),
                 QStringLiteral("10"));
        // The page is what a fresh load of the text gives.
        QCOMPARE(f.js(QStringLiteral("document.body.innerHTML")).toString(), f.freshBody());

        // The line joined again (the marks after it move once the update is painted).
        f.edit(201, 15, 6, QString());
        QVERIFY(f.waitForLoad(f.loads));
        QVERIFY(f.markKept());
        QCOMPARE(f.js(QStringLiteral("window.scrollY")).toInt(), scroll);
        QTRY_COMPARE(f.js(QStringLiteral("document.getElementById('p399').getAttribute('data-velbrook-line')")).toString(),
                     QStringLiteral("400"));
        QCOMPARE(f.js(QStringLiteral("document.body.innerHTML")).toString(), f.freshBody());
    }

    // What an update in place cannot give as a real load would, a full load gives: the page
    // shows the new text either way.
    void changesThatNeedALoadReloadThePage_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("reloads");
        const QString head = QStringLiteral("<!DOCTYPE html><html><head><title>T</title><style>p { color: red }</style></head>");
        QTest::newRow("text in the body") << head + "<body><p id=x>one</p></body>" << head + "<body><p id=x>two</p></body>" << false;
        QTest::newRow("a paragraph added") << head + "<body><p id=x>one</p></body>" << head + "<body><p id=x>one</p><p>two</p></body>" << false;
        QTest::newRow("a style changed") << head + "<body><p id=x>one</p></body>"
                                         << QString(head).replace("red", "blue") + "<body><p id=x>two</p></body>" << true;
        QTest::newRow("a style sheet added")
            << head + "<body><p id=x>one</p></body>" << head + "<body><link rel=stylesheet href=a.css><p id=x>two</p></body>" << true;
        QTest::newRow("a base address added")
            << head + "<body><p id=x>one</p></body>" << QString(head).replace("<title>", "<base href=\"http://example.org/\"><title>") + "<body><p id=x>two</p></body>" << true;
        QTest::newRow("body attributes changed")
            << head + "<body><p id=x>one</p></body>" << head + "<body bgcolor=silver><p id=x>two</p></body>" << true;
        QTest::newRow("another doctype") << head + "<body><p id=x>one</p></body>"
                                         << QString(head).remove("<!DOCTYPE html>") + "<body><p id=x>two</p></body>" << true;
        QTest::newRow("a page with a script, only its text changed")
            << head + "<body><p id=x>one</p><script>document.title = 'ran'</script></body>"
            << head + "<body><p id=x>two</p><script>document.title = 'ran'</script></body>" << true;
        QTest::newRow("an event handler added")
            << head + "<body><p id=x>one</p></body>" << head + "<body><p id=x onclick=\"f()\">two</p></body>" << true;
    }
    void changesThatNeedALoadReloadThePage()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(bool, reloads);
        PreviewFixture f;
        f.setText(before);
        QVERIFY(f.showPreview());
        f.setMark();
        QVERIFY(f.retype(after));
        QCOMPARE(!f.markKept(), reloads);
        QCOMPARE(f.js(QStringLiteral("document.body.innerHTML")).toString(), f.freshBody());
    }

    // An update in place replaces only the stretch of elements around the change, parsed on its
    // own, where that gives what the whole text gives; where it might not (markup before the
    // stretch still open, the change reaching past it), the whole text is compared instead. Either
    // way the page ends as a fresh load of the text would show it.
    void anUpdateReplacesTheStretchAroundTheChange_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("expected"); // how it is taken; -1: either way in place
        const int stretch = int(PreviewUpdate::Stretch);
        const int load = int(PreviewUpdate::Load);
        const QString paragraphs = QStringLiteral("<p id=a>one</p>\n<p id=b>two</p>\n<p id=c>three</p>\n<p id=d>four</p>\n");
        QTest::newRow("a word in a paragraph") << paragraphs << QString(paragraphs).replace("two", "deux") << stretch;
        QTest::newRow("a paragraph added") << paragraphs << QString(paragraphs).replace("two</p>\n", "two</p>\n<p>new</p>\n<p>lines</p>\n") << stretch;
        QTest::newRow("a paragraph taken out") << paragraphs << QString(paragraphs).remove("<p id=b>two</p>\n") << stretch;
        QTest::newRow("inside a wrapper, an item of a list")
            << "<div id=w>\n<h1>Title</h1>\n<ul>\n<li>one\n<li>two\n<li>three\n</ul>\n</div>\n<p>after</p>"
            << "<div id=w>\n<h1>Title</h1>\n<ul>\n<li>one\n<li>two and <b>a half</b>\n<li>three\n</ul>\n</div>\n<p>after</p>" << stretch;
        QTest::newRow("a table cell")
            << "<table>\n<tr><td>1<td>2\n<tr><td>3<td>4\n<tr><td>5<td>6\n</table>"
            << "<table>\n<tr><td>1<td>2\n<tr><td>3<td>4<td>added\n<tr><td>5<td>6\n</table>" << stretch;
        QTest::newRow("a paragraph left open before the next one")
            << paragraphs << QString(paragraphs).replace("two</p>", "two") << stretch;
        QTest::newRow("bold left open lines before the change")
            << "<p><b>bold</p>\n<p>one</p>\n<p>two</p>\n<p>three</p>\n" << "<p><b>bold</p>\n<p>one</p>\n<p>2</p>\n<p>three</p>\n" << -1;
        QTest::newRow("bold left open at the change")
            << paragraphs << QString(paragraphs).replace("two", "<b>two") << -1;
        QTest::newRow("an end tag taken out: the rest goes into the division")
            << "<div id=x>\n<p>a</p>\n</div>\n<p>b</p>\n<p>c</p>" << "<div id=x>\n<p>a</p>\n\n<p>b</p>\n<p>c</p>" << -1;
        QTest::newRow("a comment opened and not closed")
            << paragraphs << QString(paragraphs).replace("two", "two <!-- to the end") << -1;
        QTest::newRow("a text area opened and not closed")
            << paragraphs << QString(paragraphs).replace("two", "<textarea>two") << -1;
        QTest::newRow("a row left without its table")
            << "<table>\n<tr><td>1\n</table>\n<p>a</p>\n<p>b</p>" << "<table>\n<tr><td>1\n\n<p>a</p>\n<p>b</p>" << -1;
        QTest::newRow("a style element added") << paragraphs << QString(paragraphs).replace("two", "<style>p { color: red }</style>two") << load;
    }
    void anUpdateReplacesTheStretchAroundTheChange()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, expected);
        PreviewFixture f;
        f.setText(QStringLiteral("<!DOCTYPE html><html><head><title>T</title></head><body>\n") + before + QStringLiteral("\n<p id=end>end</p></body></html>"));
        QVERIFY(f.showPreview());
        f.setMark();
        QVERIFY(f.retypeFrom(before, after));
        QTRY_COMPARE(f.js(QStringLiteral("document.body.innerHTML")).toString(), f.freshBody());
        const PreviewUpdate how = f.form.Preview->view()->lastUpdate();
        if (expected >= 0)
            QCOMPARE(int(how), expected);
        else
            QVERIFY(how != PreviewUpdate::Load);
        QCOMPARE(f.markKept(), how != PreviewUpdate::Load);
        // The elements after the change still lead to their lines (where the change left them
        // elements: not after an open comment), once the update is painted.
        QTRY_COMPARE(f.js(QStringLiteral("(function(){var e=document.getElementById('end');return e?e.getAttribute('data-velbrook-line'):'none';})()")).toString(),
                 f.text().contains(QStringLiteral("<!--")) || f.text().contains(QStringLiteral("<textarea>")) ? QStringLiteral("none") : QString::number(f.memo.LineCount() - 1));
    }

    // Edits at random places (a fixed sequence) in a page of lists, tables, sections and loose
    // markup: after each update the page is what a fresh load of the text gives, whichever way
    // the update went.
    void randomEditsEndAsAFreshLoad()
    {
        PreviewFixture f;
        QString page = QStringLiteral("<!DOCTYPE html><html><head><title>T</title></head><body>\n");
        for (int n = 0; n < 6; ++n)
            page += QStringLiteral("<div class=s%1>\n<h2>Part %1</h2>\n<p>Words <b>bold</b> and <i>it\n<ul>\n<li>one\n<li>two</li>\n</ul>\n"
                                   "<table>\n<tr><td>a<td>b\n<tr><td>c</td></tr>\n</table>\n<p>Loose <a href=#x>link</a>\n</div>\n").arg(n);
        page += QStringLiteral("<p id=end>end</p>\n</body></html>");
        f.setText(page);
        QVERIFY(f.showPreview());
        f.form.Preview->setPause(600000);
        const QStringList pieces{QStringLiteral("<p>new"), QStringLiteral("</div>"), QStringLiteral("<b>"), QStringLiteral("\n"),
                                 QStringLiteral("</td>"), QStringLiteral("<li>x"), QStringLiteral("<div>\n"), QStringLiteral("</p>"),
                                 QStringLiteral("text"), QStringLiteral("<table><tr><td>t"), QStringLiteral("</ul>")};
        quint32 seed = 12345;
        const auto next = [&seed](quint32 range) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) % range;
        };
        for (int round = 0; round < 30; ++round) {
            const int lines = f.memo.LineCount();
            const int line = 2 + int(next(quint32(lines - 4)));
            f.memo.SetCaretLine(line);
            if (next(3) == 0) {
                f.memo.SetSelectionLength(int(next(12)));
                f.memo.ReplaceSelection(QString());
            } else {
                f.memo.ReplaceSelection(pieces.at(int(next(quint32(pieces.size())))));
            }
            const int before = f.loads;
            f.form.Preview->update();
            QVERIFY(f.waitForLoad(before));
            // (The marks after a stretch update are moved once it is painted.)
            QTRY_COMPARE(f.js(QStringLiteral("document.body.innerHTML")).toString(), f.freshBody());
        }
    }

    // Text typed while the pane still takes the text before follows once it has.
    void textTypedDuringAnUpdateFollows()
    {
        PreviewFixture f;
        f.setText(numberedParagraphs(50));
        QVERIFY(f.showPreview());
        const int before = f.loads;
        f.edit(10, 2, 0, QStringLiteral(" class=first"));
        f.form.Preview->update();
        f.edit(20, 2, 0, QStringLiteral(" class=second"));
        f.form.Preview->update(); // the view is busy with the first: this one waits for it
        QVERIFY(f.waitForLoad(before + 1));
        QTRY_COMPARE(f.js(QStringLiteral("document.querySelectorAll('.first, .second').length")).toInt(), 2);
        QCOMPARE(f.js(QStringLiteral("document.body.innerHTML")).toString(), f.freshBody());
    }

    void aPageOverTwoMegabytesRenders()
    {
        PreviewFixture f;
        QString text = numberedParagraphs(60000);
        QVERIFY(text.toUtf8().size() > 2 * 1024 * 1024);
        f.setText(text);
        QVERIFY(f.showPreview());
        QCOMPARE(f.js(QStringLiteral("document.getElementById('p59999').textContent")).toString(),
                 QStringLiteral("Paragraph 59999 of the page"));
    }

    void aClickedLinkGoesToTheBrowserAndThePreviewStays()
    {
        PreviewFixture f;
        f.setText(QStringLiteral("<a id=out href=\"https://example.org/x\">out</a><br>"
                                 "<a id=blank target=_blank href=\"https://example.org/new\">new</a><br>"
                                 "<a id=mail href=\"mailto:me@example.org\">mail</a>"
                                 "<p id=x>still here</p>"));
        QVERIFY(f.showPreview());
        const QUrl shown = f.page()->url();
        f.click(QStringLiteral("out"));
        QTRY_COMPARE(f.platform.openedLinks, QList<QUrl>{QUrl(QStringLiteral("https://example.org/x"))});
        f.click(QStringLiteral("blank"));
        QTRY_COMPARE(f.platform.openedLinks.size(), 2);
        QCOMPARE(f.platform.openedLinks.last(), QUrl(QStringLiteral("https://example.org/new")));
        f.click(QStringLiteral("mail"));
        QTRY_COMPARE(f.platform.openedLinks.size(), 3);
        QCOMPARE(f.platform.openedLinks.last(), QUrl(QStringLiteral("mailto:me@example.org")));
        QTest::qWait(300);
        QCOMPARE(f.page()->url(), shown);
        QCOMPARE(f.js(QStringLiteral("document.getElementById('x').textContent")).toString(), QStringLiteral("still here"));
    }

    void theCaretAtTheEndScrollsThePreviewDown()
    {
        PreviewFixture f;
        f.setText(numberedParagraphs(400));
        f.memo.SetCaretLine(0);
        QVERIFY(f.showPreview());
        QCOMPARE(f.js(QStringLiteral("window.scrollY")).toInt(), 0);
        f.memo.SetCaretLine(f.memo.LineCount() - 2);
        QTRY_VERIFY(f.js(QStringLiteral("window.scrollY")).toInt() > 5000);
        QTRY_VERIFY(f.js(QStringLiteral("(function(){var r=document.getElementById('p399').getBoundingClientRect();"
                                        "return r.top >= 0 && r.bottom <= innerHeight;})()")).toBool());
    }

    // A page with scripts of its own is loaded afresh at every change: it comes back showing
    // what was just typed, not the place the pane was left at.
    void aFullReloadComesBackAtTheTypedText()
    {
        PreviewFixture f;
        f.setText(QStringLiteral("<html><head><script>var n = 1;</script></head>") + numberedParagraphs(400).mid(6));
        f.memo.SetCaretLine(0);
        QVERIFY(f.showPreview());
        f.memo.SetCaretLine(351); // paragraph 350
        QTRY_VERIFY(f.inView(QStringLiteral("p350")));
        f.js(QStringLiteral("window.scrollTo(0, 0)")); // looked at the top a moment
        QTRY_COMPARE(f.js(QStringLiteral("window.scrollY")).toInt(), 0);

        const int before = f.loads;
        f.edit(351, 20, 0, QStringLiteral("typed "));
        QVERIFY(f.waitForLoad(before));
        QCOMPARE(f.form.Preview->view()->lastUpdate(), PreviewUpdate::Load);
        QVERIFY(f.js(QStringLiteral("document.getElementById('p350').textContent")).toString().contains(QLatin1String("typed")));
        QTRY_VERIFY(f.inView(QStringLiteral("p350")));
    }

    // Lines typed or taken out above the caret move the elements' lines: before the pane has the
    // new text, the caret still leads to its own element, not one as many lines away.
    void theCaretLeadsToItsElementBeforeTheUpdate()
    {
        PreviewFixture f;
        f.setText(numberedParagraphs(400)); // paragraph n on line n + 1
        f.memo.SetCaretLine(0);
        QVERIFY(f.showPreview());
        f.form.Preview->setPause(600000); // no update comes on its own

        f.edit(1, 0, 0, QString(40, QLatin1Char('\n')));
        f.memo.SetCaretLine(300 + 41);
        QTRY_VERIFY(f.inView(QStringLiteral("p300")));
        // A line among those typed leads to where they were typed.
        f.memo.SetCaretLine(20);
        QTRY_VERIFY(f.inView(QStringLiteral("p0")));

        // The blank lines and the first ten paragraphs taken out: the lines after come ten up.
        const int tenParagraphs = int(numberedParagraphs(10).size() - numberedParagraphs(0).size());
        f.edit(1, 0, 40 + tenParagraphs, QString());
        f.memo.SetCaretLine(250 - 10 + 1);
        QTRY_VERIFY(f.inView(QStringLiteral("p250")));

        // Once the pane has the text, lines lead as before.
        const int before = f.loads;
        f.form.Preview->update();
        QVERIFY(f.waitForLoad(before));
        f.memo.SetCaretLine(20 - 10 + 1);
        QTRY_VERIFY(f.inView(QStringLiteral("p20")));
        f.memo.SetCaretLine(350 - 10 + 1);
        QTRY_VERIFY(f.inView(QStringLiteral("p350")));
    }

    // The pane comes back at the width the user gave it, and a remembered width never leaves the
    // editor without room.
    void thePaneWidthComesBackAtTheNextRun()
    {
        PreviewFixture f;
        QVERIFY(f.showPreview());
        f.form.Splitter1->setSizes({f.form.Splitter1->width() - 300, 300});
        const int width = f.form.Splitter1->sizes().value(1);
        QVERIFY(qAbs(width - 300) <= 2);
        QVERIFY(f.form.close());
        QCOMPARE(Preferences(f.platform.settingsFile()).PreviewWidth, width);
        {
            Windows next(f.platform);
            next.Form1->PreviewFolders = f.form.PreviewFolders;
            next.Form1->resize(1000, 700);
            next.Form1->show();
            next.Form1->action(QStringLiteral("Preview1"))->trigger();
            QCOMPARE(next.Form1->Splitter1->sizes().value(1), width);
            QVERIFY(next.Form1->close());
        }
        Preferences wide(f.platform.settingsFile());
        wide.PreviewWidth = 5000;
        wide.Save();
        Windows narrow(f.platform);
        narrow.Form1->PreviewFolders = f.form.PreviewFolders;
        narrow.Form1->resize(1000, 700);
        narrow.Form1->show();
        narrow.Form1->action(QStringLiteral("Preview1"))->trigger();
        QVERIFY(narrow.Form1->Splitter1->sizes().value(0) >= 150);
        QVERIFY(narrow.Form1->Splitter1->sizes().value(1) > 0);
    }

    void aMissingRendererIsReported()
    {
        PreviewFixture f;
        f.form.PreviewFolders = {QStringLiteral("/nonexistent")};
        f.trigger("Preview1");
        QCOMPARE(f.platform.messages.size(), 1);
        QVERIFY(f.platform.messages.first().text.contains(QStringLiteral("not installed")));
        QVERIFY(!f.form.action(QStringLiteral("Preview1"))->isChecked());
    }
};

QTEST_MAIN(TestPreview)
#include "test_preview.moc"
