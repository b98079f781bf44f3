// Convert text to HTML: the text becomes the preformatted body of a page built from the header
// fields, its markup characters written as references so that it reads as the text it was;
// Cancel leaves it whole and selected; the document keeps its file name.
#include "app_fixture.h"
#include "fetch.h"
#include "header_scripts.h"

#include <QTest>

using namespace velbrook;

namespace {

// queueHeaderOk compares this with the window title, which tells this use of the header dialog
// from the others.
const QString kConvertCaption = QStringLiteral("Convert text to HTML");

// The head of a page with every header field empty, through "<body>".
const QString kEmptyHead = QStringLiteral("<html>\n<head>\n<title></title>\n"
                                          "<meta name=author content=\"\">\n"
                                          "<meta name=keywords content=\"\">\n"
                                          "<meta name=description content=\"\">\n"
                                          "<meta name=generator content=\"" VELBROOK_TITLE "\">\n"
                                          "\n\n\n</head>\n<body>\n");

} // namespace

// Each test queues its answer to the dialog before it triggers the command, because the dialog
// runs while the command does. The check that the platform is drained then fails if the dialog
// never opened.
class TestConvertText : public QObject {
    Q_OBJECT

private slots:
    void textBecomesThePreformattedBody_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("body"); // from line 13 on
        // Even without text the page gets its pre element, so the structure is the same for every
        // input.
        QTest::newRow("empty text") << "" << "<pre></pre>\n</body>\n</html>";
        QTest::newRow("markup characters escaped, lines kept") << "a<b\nc" << "<pre>a&lt;b\nc</pre>\n</body>\n</html>";
        // Only the angle brackets and the ampersand are replaced. Both kinds of quote have no
        // special meaning in element text and stay.
        QTest::newRow("a tag becomes text")
            << "<p class=\"x\">5 > 3 & 'so'</p>" << "<pre>&lt;p class=\"x\"&gt;5 &gt; 3 &amp; 'so'&lt;/p&gt;</pre>\n</body>\n</html>";
        // The ampersand of an existing reference is escaped too; otherwise a browser would show a
        // bare "&" where the text had "&amp;".
        QTest::newRow("a reference is shown as written, last line break kept")
            << "x &amp; y\n" << "<pre>x &amp;amp; y\n</pre>\n</body>\n</html>";
        QTest::newRow("other characters as they are") << "\u00e9\U0001F600\t\"" << "<pre>\u00e9\U0001F600\t\"</pre>\n</body>\n</html>";
    }
    void textBecomesThePreformattedBody()
    {
        AppFixture app;
        app.setText(fetch<QString>("text"));
        // A path is set first so that the test can tell a kept file name from one that was never
        // there.
        app.form.Document->SetPath(QStringLiteral("/notes/a.txt"));
        queueHeaderOk(app.platform, kConvertCaption);
        app.trigger("ConverttexttoHTML1");
        QVERIFY(app.platform.drained());
        // The whole page is compared, so any stray line between head and body would show.
        QCOMPARE(app.text(), kEmptyHead + fetch<QString>("body"));
        QVERIFY(app.document.Modified());
        QCOMPARE(app.form.Document->Path(), QStringLiteral("/notes/a.txt"));
        QCOMPARE(app.form.windowIconText(), QStringLiteral("Velbrook")); // untouched
    }

    void cancelKeepsTheTextSelected()
    {
        AppFixture app;
        app.setText(QStringLiteral("one\ntwo"));
        // The caret goes to the first line, so that the selection found at the end must come from
        // the command.
        app.memo.SetCaretLine(0);
        queueHeaderCancel(app.platform);
        app.trigger("ConverttexttoHTML1");
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), QStringLiteral("one\ntwo"));
        // The selection is returned with CR LF line ends while the text itself has LF, hence the
        // two spellings of the same content.
        QCOMPARE(app.memo.SelectedText(), QStringLiteral("one\r\ntwo"));
        QVERIFY(!app.document.Modified());
    }

    void fieldsOfTheLastUseAreWritten()
    {
        // Both commands share the remembered header fields: the title confirmed for a new document
        // must come back when text is converted.
        AppFixture app;
        queueHeaderOk(app.platform, QStringLiteral("New HTML document"),
                      [](HeaderDialog *form) { named<QLineEdit>(form, "titleEdit")->setText(QStringLiteral("Home")); });
        app.trigger("HTMLdocument1");
        // Replaces the page the first command wrote; otherwise that page would be converted along
        // with its own head.
        app.setText(QStringLiteral("plain"));
        // This script only checks the title box and types nothing, so a "Home" in the result can
        // come only from the earlier use.
        queueHeaderOk(app.platform, kConvertCaption, [](HeaderDialog *form) {
            QCOMPARE(named<QLineEdit>(form, "titleEdit")->text(), QStringLiteral("Home"));
        });
        app.trigger("ConverttexttoHTML1");
        QVERIFY(app.platform.drained());
        QVERIFY(app.text().startsWith(QLatin1String("<html>\n<head>\n<title>Home</title>\n")));
        QVERIFY(app.text().endsWith(QLatin1String("\n<pre>plain</pre>\n</body>\n</html>")));
    }
};

QTEST_MAIN(TestConvertText)
#include "test_convert_text.moc"
