// The live preview: the text as it stands, relative files from the page's folder, the scroll
// position kept across updates, pages of any size, links to the browser, the caret followed.
#include "app/preferences.h"
#include "app_fixture.h"
#include "preview/preview_controller.h"
#include "preview/preview_view.h"
#include "preview/source_lines.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace velbrook;

namespace {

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
    QVariant js(const QString &script) const
    {
        QVariant result;
        bool done = false;
        page()->runJavaScript(script, [&](const QVariant &value) {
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
        QVERIFY(root.mkpath(QStringLiteral("site/pages")) && root.mkpath(QStringLiteral("site/img")));
        QImage image(37, 21, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(root.filePath(QStringLiteral("site/img/a.png"))));
        QFile sheet(root.filePath(QStringLiteral("site/pages/look.css")));
        QVERIFY(sheet.open(QIODevice::WriteOnly));
        sheet.write("p { color: rgb(1, 2, 3); } body { background: url(../img/a.png); }");
        sheet.close();
        const QString pagePath = root.filePath(QStringLiteral("site/pages/page.htm"));
        QFile pageFile(pagePath);
        QVERIFY(pageFile.open(QIODevice::WriteOnly));
        pageFile.write("<link rel=stylesheet href=look.css><p id=x>Saved</p><img id=i src=\"../img/a.png\">");
        pageFile.close();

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

        // The line joined again.
        f.edit(201, 15, 6, QString());
        QVERIFY(f.waitForLoad(f.loads));
        QVERIFY(f.markKept());
        QCOMPARE(f.js(QStringLiteral("window.scrollY")).toInt(), scroll);
        QCOMPARE(f.js(QStringLiteral("document.getElementById('p399').getAttribute('data-velbrook-line')")).toString(),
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
