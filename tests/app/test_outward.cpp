// The commands that look outward: printing through the print dialog, the page in the browser,
// and the manual.
#include "app/manual_location.h"
#include "app_fixture.h"
#include "check/page_check.h"
#include "fetch.h"
#include "pdf_pages.h"
#include "test_files.h"
#include "toolkit/plain_text_printer.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <optional>

using namespace velbrook;

namespace {

// The menu caption as a reader sees it: no access key marker, no dots.
QString plainCaption(QString caption)
{
    return caption.remove(QLatin1Char('&')).remove(QStringLiteral("...")).trimmed();
}

} // namespace

class TestOutward : public QObject {
    Q_OBJECT

    // Each test starts in a fresh, empty current folder.
    std::optional<QTemporaryDir> m_temporary;
    QDir m_folder;
    QString m_startFolder = QDir::currentPath();

private slots:
    void init()
    {
        m_temporary.emplace();
        m_folder = QDir(m_temporary->path());
        QVERIFY(QDir::setCurrent(m_folder.path()));
    }
    void cleanup()
    {
        QDir::setCurrent(m_startFolder);
        m_temporary.reset();
    }

    void printsPlainTextToTheChosenPrinter()
    {
        AppFixture f;
        f.setText(QStringLiteral("<html>\n<b>bold</b> text\n\nlast line"));
        const QString pdf = m_folder.filePath(QStringLiteral("short.pdf"));
        f.platform.queuePrintFile(pdf);
        f.trigger("Print1");
        QVERIFY(f.platform.messages.isEmpty());
        // An empty line prints nothing to read back.
        QCOMPARE(pdfPageTexts(pdf), QStringList{QStringLiteral("<html>\n<b>bold</b> text\nlast line")});
        QVERIFY(!f.document.Modified());
    }

    void aFullPageGoesOnToTheNext()
    {
        AppFixture f;
        QStringList lines;
        for (int n = 1; n <= 300; ++n)
            lines << QStringLiteral("line %1").arg(n);
        const QString wide = QStringLiteral("word ").repeated(300);
        f.setText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n') + wide);
        const QString pdf = m_folder.filePath(QStringLiteral("long.pdf"));
        f.platform.queuePrintFile(pdf);
        f.trigger("Print1");

        const QStringList pages = pdfPageTexts(pdf);
        QVERIFY(pages.size() > 1);
        // Lines run top to bottom, each printed once, in order; every page but the last is as
        // full as the first.
        QStringList printed;
        for (const QString &page : pages)
            printed << page.split(QLatin1Char('\n'));
        QCOMPARE(printed.mid(0, 300), lines);
        const qsizetype perPage = pages.first().count(QLatin1Char('\n')) + 1;
        for (qsizetype p = 1; p + 1 < pages.size(); ++p)
            QCOMPARE(pages[p].count(QLatin1Char('\n')) + 1, perPage);
        // A line wider than the page wraps onto more printed lines, nothing cut off.
        const QStringList rows = printed.mid(300);
        QVERIFY(rows.size() > 1);
        QCOMPARE(rows.join(QString()).remove(QLatin1Char(' ')), QString(wide).remove(QLatin1Char(' ')));
    }

    // A tab advances to the editor's next tab stop, every eight blanks of the printing font, so
    // the source keeps its layout on paper: no tab pushes a line across the page or wraps it.
    void tabsStopWhereTheEditorsDo()
    {
        // Each line ends in an "x" that stands where the blanks' line puts it.
        const QList<std::pair<QString, int>> lines{
            {QStringLiteral("\tx"), 8}, {QStringLiteral("ab\tx"), 8}, {QStringLiteral("\t\tx"), 16},
            {QStringLiteral("a\t\tx"), 16}, {QStringLiteral("\t\t\t\tx"), 32}};
        QStringList text;
        for (const auto &[line, blanks] : lines)
            text << line << QString(blanks, QLatin1Char(' ')) + QLatin1Char('x');
        AppFixture f;
        f.setText(text.join(QLatin1Char('\n')));
        const QString pdf = m_folder.filePath(QStringLiteral("tabs.pdf"));
        f.platform.queuePrintFile(pdf);
        f.trigger("Print1");

        const QList<QList<PdfGlyph>> pages = pdfPageGlyphs(pdf);
        QCOMPARE(pages.size(), 1);
        QList<QPointF> xs;
        for (const PdfGlyph &glyph : pages.first()) {
            if (glyph.text == QLatin1String("x"))
                xs << glyph.at;
        }
        QCOMPARE(xs.size(), text.size());
        for (qsizetype n = 0; n < lines.size(); ++n) {
            const QPointF tabbed = xs[2 * n];
            const QPointF blank = xs[2 * n + 1];
            QVERIFY2(qAbs(tabbed.x() - blank.x()) < 1, qPrintable(QStringLiteral("%1: x at %2, blanks put it at %3")
                                                                     .arg(lines[n].first, QString::number(tabbed.x()),
                                                                          QString::number(blank.x()))));
            // Each line on a row of its own, one below the other.
            QVERIFY(blank.y() > tabbed.y());
            if (n > 0)
                QVERIFY(tabbed.y() > xs[2 * n - 1].y());
        }
    }

    // The source is printed in the editor's font, or the system's fixed-width one when the editor
    // uses a fixed-width font, one glyph per letter: "office" never prints an "ffi" ligature.
    void printingFont_data()
    {
        QTest::addColumn<QString>("editorFamily");
        QTest::addColumn<bool>("fixed");
        QTest::newRow("proportional") << QFontInfo(QApplication::font()).family() << false;
        // The system's fixed-width font is not always one the font system calls fixed pitch
        // (Debian's Noto Sans Mono has a few wide glyphs); then any font that is stands in.
        QString fixedFamily = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
        for (const QString &family : QFontDatabase::families()) {
            if (QFontInfo(QFont(fixedFamily, 13)).fixedPitch())
                break;
            fixedFamily = QFontInfo(QFont(family, 13)).family();
        }
        QTest::newRow("fixed width") << fixedFamily << true;
    }
    void printingFont()
    {
        QFETCH(QString, editorFamily);
        QFETCH(bool, fixed);
        QFont editor(editorFamily, 13);
        QCOMPARE(QFontInfo(editor).fixedPitch(), fixed);
        const QFont printed = velbrook::printingFont(editor);
        const QString expectedFamily = fixed ? QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family()
                                             : QFontInfo(editor).family();
        QCOMPARE(QFontInfo(printed).family(), expectedFamily);
        QCOMPARE(printed.pointSizeF(), 13.0);

        const auto glyphs = [](const QString &text, const QFont &font) {
            QTextLayout layout(text, font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            qsizetype count = 0;
            for (const QGlyphRun &run : layout.glyphRuns())
                count += run.glyphIndexes().size();
            return count;
        };
        const QString words = QStringLiteral("office fluff affine <a href=\"fi\">");
        QCOMPARE(glyphs(words, printed), words.size());
        if (glyphs(words, editor) == words.size())
            qInfo("the editor's font draws no ligatures here either");
        // Text that must be shaped to be read still is, as the editor shapes it.
        const QString arabic = QStringLiteral("\u0644\u0627 \u0628\u0644");
        QCOMPARE(glyphs(arabic, printed), glyphs(arabic, editor));

        // The printed file uses that font. The editor takes the desktop's font, which is where a
        // user picks a fixed-width one.
        const QFont desktopFont = QApplication::font();
        QApplication::setFont(editor);
        AppFixture f;
        QApplication::setFont(desktopFont);
        f.setText(words);
        const QString pdf = m_folder.filePath(QStringLiteral("font.pdf"));
        f.platform.queuePrintFile(pdf);
        f.trigger("Print1");
        QCOMPARE(pdfPageTexts(pdf), QStringList{words});
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const QByteArray fontName = QString(expectedFamily).remove(QLatin1Char(' ')).toLatin1();
        QVERIFY2(bytes.contains("/BaseFont /" + fontName) || bytes.contains("+" + fontName),
                 bytes.mid(bytes.indexOf("/BaseFont"), 60).constData());
    }

    void printCancelledOrFailed()
    {
        AppFixture f;
        f.setText(QStringLiteral("text"));
        f.platform.queuePrintFile(QString()); // Cancel
        f.trigger("Print1");
        QVERIFY(f.platform.messages.isEmpty());

        const QString unreachable = m_folder.filePath(QStringLiteral("no such folder/out.pdf"));
        f.platform.queuePrintFile(unreachable);
        f.trigger("Print1");
        QCOMPARE(f.platform.messageTexts(), QStringList{QStringLiteral("Cannot print to ") + unreachable});
        QCOMPARE(f.platform.messages.first().kind, MessageKind::Error);
        QVERIFY(f.platform.drained());
    }

    void testPageIsWrittenBesideAndOpened()
    {
        AppFixture f;
        const QString page = QStringLiteral("<html><head>\n</head>\n<body>é</body>\n");
        f.memo.ReplaceSelection(page); // typed: modified and untitled
        const QString caption = f.form.windowTitle();
        const QString iconText = f.form.windowIconText();
        QVERIFY(caption.endsWith(QLatin1String("[modified]")));

        f.trigger("Testpageinbrowser1");
        const QString preview = QDir::current().absoluteFilePath(QStringLiteral("testpage.htm"));
        // As a save writes it, CR LF between lines, but without the generator stamp.
        QCOMPARE(readBytes(preview), QByteArray("<html><head>\r\n</head>\r\n<body>\xC3\xA9</body>\r\n"));
        QCOMPARE(f.platform.openedFiles, QStringList{preview});
        QCOMPARE(f.text(), page);
        QCOMPARE(f.form.windowTitle(), caption);
        QCOMPARE(f.form.windowIconText(), iconText);
        QCOMPARE(f.form.Document->Path(), QStringLiteral("Untitled"));
        QVERIFY(f.document.Modified());

        // A second preview overwrites the first.
        f.setText(QStringLiteral("second"));
        f.trigger("Testpageinbrowser1");
        QCOMPARE(readBytes(preview), QByteArray("second"));
        QCOMPARE(f.platform.openedFiles.size(), 2);
        QVERIFY(f.platform.messages.isEmpty());
    }

    void testPageFollowsTheOpenedDocument()
    {
        AppFixture f;
        QVERIFY(m_folder.mkpath(QStringLiteral("site")));
        const QString document = m_folder.filePath(QStringLiteral("site/index.htm"));
        writeBytes(document, "caf\xE9"); // not UTF-8: a Windows-1252 page
        f.platform.queueOpenFile(document);
        f.trigger("Open1");
        f.memo.SelectAll();
        f.memo.ReplaceSelection(QStringLiteral("café Ω")); // Ω has no place in Windows-1252

        f.trigger("Testpageinbrowser1"); // no question asked about Ω
        const QString preview = m_folder.filePath(QStringLiteral("site/testpage.htm"));
        QCOMPARE(readBytes(preview), QByteArray("caf\xE9 &#937;"));
        QCOMPARE(f.platform.openedFiles, QStringList{preview});
        QCOMPARE(f.document.Encoding().kind, FileEncoding::Kind::Windows1252);
        QVERIFY(f.platform.messages.isEmpty());
    }

    void testPageThatCannotBeCreated()
    {
        AppFixture f;
        f.setText(QStringLiteral("page"));
        QVERIFY(QDir::current().mkdir(QStringLiteral("testpage.htm"))); // a folder in the way
        f.trigger("Testpageinbrowser1");
        QCOMPARE(f.platform.messageTexts(), QStringList{QStringLiteral("Cannot create file testpage.htm")});
        QVERIFY(f.platform.openedFiles.isEmpty());
    }

    // A link planted where the preview is written is replaced, never followed.
    void testPageNeverFollowsALink_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("link to a file the user owns") << "victim.htm";
        QTest::newRow("link to a file that does not exist yet") << "created.htm";
        QTest::newRow("link into another folder") << "other/victim.htm";
    }
    void testPageNeverFollowsALink()
    {
        const QString target = m_folder.filePath(fetch<QString>("target"));
        QVERIFY(m_folder.mkpath(QStringLiteral("other")));
        writeBytes(m_folder.filePath(QStringLiteral("victim.htm")), "precious");
        writeBytes(m_folder.filePath(QStringLiteral("other/victim.htm")), "precious");
        QVERIFY(QFile::link(target, m_folder.filePath(QStringLiteral("testpage.htm"))));
        const bool existed = QFile::exists(target);

        AppFixture f;
        f.setText(QStringLiteral("page"));
        f.trigger("Testpageinbrowser1");
        const QString preview = m_folder.filePath(QStringLiteral("testpage.htm"));
        QVERIFY(!QFileInfo(preview).isSymLink());
        QCOMPARE(readBytes(preview), QByteArray("page"));
        QCOMPARE(QFile::exists(target), existed);
        if (existed)
            QCOMPARE(readBytes(target), QByteArray("precious"));
        QCOMPARE(f.platform.openedFiles, QStringList{preview});
        QVERIFY(f.platform.messages.isEmpty());
    }

    // Without a program to open a file in (no xdg-utils), the commands say so.
    void noLauncherIsReported_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("preview") << "Testpageinbrowser1";
        QTest::newRow("manual") << "Manual1";
    }
    void noLauncherIsReported()
    {
        writeBytes(m_folder.filePath(QStringLiteral("manual.htm")), "<html></html>");
        AppFixture f;
        f.form.ManualFolders = {m_folder.path()};
        f.platform.associatedProgramFound = false;
        f.setText(QStringLiteral("page"));
        f.trigger(qPrintable(fetch<QString>("command")));
        QCOMPARE(f.platform.openedFiles.size(), 1);
        QCOMPARE(f.platform.messageTexts(),
                 QStringList{QStringLiteral("No program was found to open %1.\nInstall a web browser and the "
                                            "xdg-utils package, which lets Velbrook start it.")
                                 .arg(f.platform.openedFiles.first())});
        QCOMPARE(f.platform.messages.first().kind, MessageKind::Error);
    }

    void manualIsFoundWhereverTheCurrentFolderIs()
    {
        AppFixture f;
        QVERIFY(m_folder.mkpath(QStringLiteral("empty")) && m_folder.mkpath(QStringLiteral("installed")));
        writeBytes(m_folder.filePath(QStringLiteral("installed/manual.htm")), "<html></html>");
        writeBytes(m_folder.filePath(QStringLiteral("manual.htm")), "a stray copy in the current folder");
        f.form.ManualFolders = {m_folder.filePath(QStringLiteral("empty")), m_folder.filePath(QStringLiteral("installed"))};

        f.trigger("Manual1");
        QCOMPARE(f.platform.openedFiles, QStringList{m_folder.filePath(QStringLiteral("installed/manual.htm"))});

        // Missing: said so, and nothing opened.
        QVERIFY(QFile::remove(m_folder.filePath(QStringLiteral("installed/manual.htm"))));
        f.trigger("Manual1");
        QCOMPARE(f.platform.openedFiles.size(), 1);
        QCOMPARE(f.platform.messages.size(), 1);
        QVERIFY(f.platform.messages.first().text.startsWith(QLatin1String("The manual manual.htm was not found.")));
        QCOMPARE(f.form.action(QStringLiteral("Manual1"))->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F1));
    }

    void manualBesideTheProgramCoversEveryCommand()
    {
        // The build puts the manual beside the program, the first place looked in.
        QVERIFY(defaultManualFolders().first() == QCoreApplication::applicationDirPath());
        const QString manual = locateManual({QStringLiteral(VELBROOK_PROGRAM_DIR)});
        QVERIFY(!manual.isEmpty());
        QString text = QString::fromUtf8(readBytes(manual));
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&")).replace(QStringLiteral("&lt;"), QStringLiteral("<"));

        AppFixture f;
        const QList<QAction *> actions = f.form.findChildren<QAction *>();
        for (QAction *action : actions) {
            if (action->isSeparator() || action->objectName().isEmpty())
                continue;
            // Menus, menu items and tool bar hints alike.
            const QString caption = plainCaption(action->text());
            QVERIFY2(text.contains(caption), qPrintable(caption));
            if (!action->shortcut().isEmpty()) {
                const QString keys = action->shortcut().toString(QKeySequence::PortableText);
                QVERIFY2(text.contains(keys), qPrintable(keys));
            }
        }
    }

    // The manual's contents and cross references lead where they say: the page check finds
    // every link's anchor, and no id is given twice (a link to it would land on the first).
    void manualLinksLeadWhereTheySay()
    {
        const QString manual = locateManual({QStringLiteral(VELBROOK_PROGRAM_DIR)});
        QVERIFY(!manual.isEmpty());
        const PageCheck check = checkPage(readBytes(manual), manual);
        QVERIFY(check.localFilesChecked);
        QStringList problems;
        for (const Problem &problem : check.problems)
            problems << QStringLiteral("%1:%2 %3").arg(problem.line + 1).arg(problem.column + 1).arg(problem.message);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestOutward)
#include "test_outward.moc"
