// The page's encoding and line ends: shown in the status bar, kept by a save, changed with
// File, Line ends; a page in a charset it does not declare opens readable.
#include "app_fixture.h"
#include "test_files.h"

#include <QLabel>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace velbrook;

class TestLineEnds : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    static QString panel(AppFixture &app) { return app.form.EncodingPanel->text(); }

private slots:
    void newPageIsUtf8WithCrLf()
    {
        AppFixture app;
        QCOMPARE(panel(app), QStringLiteral("UTF-8 · CRLF"));
        QVERIFY(app.form.action("CRLF1")->isChecked());
        QVERIFY(!app.form.action("LF1")->isChecked());
    }

    void lfPageKeepsLfUntilChanged()
    {
        AppFixture app;
        const QString path = m_dir.filePath("lf.htm");
        writeBytes(path, "<p>caf\xE9</p>\n<p>two</p>\n");
        app.platform.queueOpenFile(path);
        app.trigger("Open1");
        QCOMPARE(panel(app), QStringLiteral("Windows-1252 · LF"));
        QVERIFY(app.form.action("LF1")->isChecked() && !app.form.action("CRLF1")->isChecked());
        app.memo.SetCaretLine(2);
        app.memo.ReplaceSelection(QStringLiteral("<p>three</p>\r"));
        app.trigger("Save1");
        QCOMPARE(readBytes(path), QByteArray("<p>caf\xE9</p>\n<p>two</p>\n<p>three</p>\n"));

        // Chosen in the menu, CR LF is a change like any other and the next save writes it.
        app.trigger("CRLF1");
        QVERIFY(app.document.Modified());
        QVERIFY(app.form.windowTitle().endsWith(QLatin1String(" [modified]")));
        QCOMPARE(panel(app), QStringLiteral("Windows-1252 · CRLF"));
        QVERIFY(app.form.action("CRLF1")->isChecked() && !app.form.action("LF1")->isChecked());
        app.trigger("Save1");
        QCOMPARE(readBytes(path), QByteArray("<p>caf\xE9</p>\r\n<p>two</p>\r\n<p>three</p>\r\n"));
        // Choosing the kind the page already has changes nothing.
        app.trigger("CRLF1");
        QVERIFY(!app.document.Modified());
        QVERIFY(app.form.action("CRLF1")->isChecked());
        app.trigger("LF1");
        app.trigger("Save1");
        QCOMPARE(readBytes(path), QByteArray("<p>caf\xE9</p>\n<p>two</p>\n<p>three</p>\n"));
        QVERIFY(app.platform.drained());
        QVERIFY(app.platform.messages.isEmpty());
    }

    void newPageAfterAnLfPageIsCrLfAgain()
    {
        AppFixture app;
        const QString path = m_dir.filePath("lf2.htm");
        writeBytes(path, "a\nb\n");
        app.form.OpenGivenFiles({path});
        QCOMPARE(panel(app), QStringLiteral("UTF-8 · LF"));
        app.trigger("Textdocument1");
        app.form.Timer1Timer(); // the status bar's panels are brought up to date by its timer
        QCOMPARE(panel(app), QStringLiteral("UTF-8 · CRLF"));
        QVERIFY(app.form.action("CRLF1")->isChecked());
    }

    // Multi-byte charsets are full of bytes that Windows-1252 leaves undefined: the guess reads
    // the page, so no question about a binary file comes first.
    void undeclaredShiftJisPageOpensReadable()
    {
        const QString text = QStringLiteral("<p>いろはにほへと ちりぬるを わかよたれそ つねならむ。日本語のページです。</p>\r\n"
                                            "<p>これは文字コードの推測のための文章です。</p>\r\n");
        QStringEncoder encoder("Shift_JIS");
        const QByteArray bytes = encoder.encode(text);
        const QString path = m_dir.filePath("sjis.htm");
        writeBytes(path, bytes);
        AppFixture app;
        app.platform.queueOpenFile(path);
        app.trigger("Open1");
        QVERIFY(app.platform.messages.isEmpty());
        QCOMPARE(app.text(), QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QCOMPARE(panel(app), QStringLiteral("SHIFT_JIS · CRLF"));
        app.document.SetModified(true);
        app.trigger("Save1");
        QCOMPARE(readBytes(path), bytes);
    }
};

QTEST_MAIN(TestLineEnds)
#include "test_line_ends.moc"
