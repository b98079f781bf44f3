// The Problems panel in the main window: a check from the View menu, by itself after typing and
// at open and save; rows with line, column, kind and message; Enter and double-click go to the
// spot; squiggles with the message as tool tip; the count in the status bar; a check overtaken by
// typing never shows its positions; an untitled page says what it cannot check. Sorting and
// filtering the lists; Check site's list by file, its rows opening their files, its export; an
// image without a size given its picture's from the list's context menu.
#include "app/problems_panel.h"
#include "app_fixture.h"
#include "app/page_check_controller.h"
#include "app/site_check_controller.h"
#include "check/check_runner.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace velbrook;

namespace {

// Line 3 holds an element Tidy does not know, at column 5; more lines of the body may follow.
QString unknownOnLine3(const QString &more = QString())
{
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n"
                          "<p>x<foo>unknown</foo></p>\n")
        + more + QStringLiteral("</body></html>\n");
}

struct CheckedApp : AppFixture {
    ProblemsPanel &panel = form.CheckController->panel();
    QTreeWidget &list = *panel.ProblemList;
    QList<PageCheck> shown; // every result the panel was given

    CheckedApp()
    {
        QObject::connect(&form.CheckController->runner(), &CheckRunner::checked, &form,
                         [this](const PageCheck &check) { shown.append(check); });
    }

    // Lets the running check end and delivers its result, as the event loop would.
    void finishCheck() { form.CheckController->runner().waitForIdle(); }

    // "line:column kind message" of each row, as shown.
    QStringList rows() const
    {
        QStringList result;
        for (int n = 0; n < list.topLevelItemCount(); ++n) {
            const QTreeWidgetItem *item = list.topLevelItem(n);
            result.append(QStringLiteral("%1:%2 %3 %4").arg(item->text(0), item->text(1), item->text(2), item->text(3)));
        }
        return result;
    }
    QString status() const { return form.CheckController->summary().text(); }
    // The rows the filter lets through, as rows() gives them.
    QStringList shownRows() const
    {
        QStringList result;
        const QStringList all = rows();
        for (int n = 0; n < list.topLevelItemCount(); ++n) {
            if (!list.topLevelItem(n)->isHidden())
                result.append(all[n]);
        }
        return result;
    }
    // Where the caret is, from 1 as the status bar shows it.
    QString caret() const { return QStringLiteral("%1:%2").arg(memo.CaretLine() + 1).arg(memo.CaretColumn() + 1); }
};

} // namespace

class TestProblems : public QObject {
    Q_OBJECT

private slots:
    void checkPageShowsTheProblems()
    {
        CheckedApp app;
        app.setText(unknownOnLine3());
        QVERIFY(!app.panel.isVisibleTo(&app.form));
        app.trigger("Checkpage1");
        QVERIFY(app.panel.isVisibleTo(&app.form));
        QVERIFY(app.form.action(QStringLiteral("Problems1"))->isChecked());
        app.finishCheck();
        QCOMPARE(app.rows(), QStringList{"3:5 error <foo> is not recognized!"});
        QCOMPARE(app.status(), QStringLiteral("1 error"));
        QCOMPARE(app.panel.Tabs->tabText(0), QStringLiteral("Problems (1)"));
        // The squiggle covers the tag; its tool tip is the message.
        QCOMPARE(app.memo.TextMarkMessages(2, 4), QStringLiteral("<foo> is not recognized!"));
        QCOMPARE(app.memo.TextMarkMessages(2, 8), QStringLiteral("<foo> is not recognized!"));
        QCOMPARE(app.memo.TextMarkMessages(2, 3), QString());
        QCOMPARE(app.memo.TextMarkMessages(2, 9), QString());

        app.trigger("Problems1");
        QVERIFY(!app.panel.isVisibleTo(&app.form));
        QVERIFY(!app.form.action(QStringLiteral("Problems1"))->isChecked());
        app.trigger("Problems1");
        QVERIFY(app.panel.isVisibleTo(&app.form));
    }

    void enterAndDoubleClickGoToTheSpot()
    {
        CheckedApp app;
        app.setText(unknownOnLine3(QStringLiteral("<p><img src=\"x.png\"></p>\n")));
        app.trigger("Checkpage1");
        app.finishCheck();
        QCOMPARE(app.rows(), (QStringList{"3:5 error <foo> is not recognized!",
                                          "4:4 warning Image without alternative text (alt)",
                                          "4:4 warning Image without width and height: the page moves as it loads"}));
        app.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&app.form));

        app.list.setCurrentItem(app.list.topLevelItem(1));
        app.list.setFocus();
        QTest::keyClick(&app.list, Qt::Key_Return);
        QCOMPARE(app.caret(), QStringLiteral("4:4"));
        QVERIFY(app.memo.hasFocus());

        const QRect row = app.list.visualItemRect(app.list.topLevelItem(0));
        QVERIFY(row.isValid());
        QTest::mouseClick(app.list.viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(app.list.viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(app.caret(), QStringLiteral("3:5"));
    }

    void theListFollowsAnEdit()
    {
        CheckedApp app;
        app.setText(unknownOnLine3());
        app.trigger("Checkpage1");
        app.finishCheck();
        QCOMPARE(app.status(), QStringLiteral("1 error"));

        // Two lines typed above the problem, then a pause: the check runs by itself.
        app.memo.SetCaretLine(0);
        app.memo.ReplaceSelection(QStringLiteral("<!-- a -->\n<!-- b -->\n"));
        QVERIFY(app.form.CheckController->pause().isActive());
        QCOMPARE(app.form.CheckController->pause().interval(), 500);
        QTRY_COMPARE_WITH_TIMEOUT(app.rows(), QStringList{"5:5 error <foo> is not recognized!"}, 10000);
        QCOMPARE(app.memo.TextMarkMessages(4, 5), QStringLiteral("<foo> is not recognized!"));

        // The problem mended.
        app.memo.SetCaretLine(4);
        app.memo.SetCaretColumn(4);
        app.memo.SetSelectionLength(5);
        app.memo.ReplaceSelection(QStringLiteral("<b>"));
        app.memo.SetCaretColumn(14);
        app.memo.SetSelectionLength(6);
        app.memo.ReplaceSelection(QStringLiteral("</b>"));
        QTRY_COMPARE_WITH_TIMEOUT(app.status(), QStringLiteral("No problems"), 10000);
        QCOMPARE(app.rows(), QStringList());
        QCOMPARE(app.memo.TextMarkMessages(4, 5), QString());
    }

    void aCheckOvertakenByTypingIsDropped()
    {
        CheckedApp app;
        app.setText(unknownOnLine3());
        app.trigger("Checkpage1");
        // A key typed while the check runs: the check's positions no longer fit the text.
        app.memo.SetCaretLine(0);
        app.memo.ReplaceSelection(QStringLiteral("\n"));
        app.finishCheck();
        QCOMPARE(app.shown.size(), 0);
        QCOMPARE(app.rows(), QStringList());
        QCOMPARE(app.memo.TextMarkMessages(2, 4), QString());

        // A check started after the pause, overtaken again before it ends.
        app.form.CheckController->checkNow();
        app.memo.ReplaceSelection(QStringLiteral("\n"));
        app.form.CheckController->checkNow();
        app.finishCheck();
        QCOMPARE(app.shown.size(), 1);
        QCOMPARE(app.rows(), QStringList{"5:5 error <foo> is not recognized!"});
        QCOMPARE(app.shown[0].problems[0].line, 4);
    }

    void openAndSaveCheckThePage()
    {
        QTemporaryDir folder;
        const QString page = folder.filePath(QStringLiteral("page.htm"));
        QFile file(page);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<!DOCTYPE html>\r\n<html lang=\"en\"><head><title>t</title></head><body>\r\n"
                   "<p><a href=\"gone.htm\">gone</a> <a href=\"https://example.org/\">out</a></p>\r\n</body></html>\r\n");
        file.close();

        CheckedApp app;
        app.platform.queueOpenFile(page);
        app.trigger("Open1");
        app.finishCheck();
        QCOMPARE(app.rows(), QStringList{"3:13 error File not found: gone.htm"});
        QCOMPARE(app.panel.OutsideLinkList->topLevelItemCount(), 1);
        QCOMPARE(app.panel.OutsideLinkList->topLevelItem(0)->text(2), QStringLiteral("https://example.org/"));
        QVERIFY(!app.panel.Note->isVisibleTo(&app.panel));

        // The missing page made; saving checks again at once.
        QFile made(folder.filePath(QStringLiteral("gone.htm")));
        QVERIFY(made.open(QIODevice::WriteOnly));
        made.close();
        app.trigger("Save1");
        QVERIFY(!app.form.CheckController->pause().isActive());
        app.finishCheck();
        QCOMPARE(app.rows(), QStringList());
        QCOMPARE(app.status(), QStringLiteral("No problems"));
    }

    void anotherPageNeverShowsTheOldList()
    {
        QTemporaryDir folder;
        const QString page = folder.filePath(QStringLiteral("clean.htm"));
        QFile file(page);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n<p>fine</p>\n</body></html>\n");
        file.close();

        CheckedApp app;
        app.setText(unknownOnLine3());
        app.trigger("Checkpage1");
        app.finishCheck();
        QCOMPARE(app.status(), QStringLiteral("1 error"));
        app.platform.queueOpenFile(page);
        app.trigger("Open1");
        // Before the new page's check ends, nothing of the old one is left.
        QCOMPARE(app.rows(), QStringList());
        QCOMPARE(app.status(), QString());
        app.finishCheck();
        QCOMPARE(app.status(), QStringLiteral("No problems"));
    }

    void untitledPageSaysWhatItCannotCheck()
    {
        CheckedApp app;
        app.setText(unknownOnLine3(QStringLiteral("<img src=\"nowhere.png\" alt=\"n\"><a href=\"#none\">x</a>\n")));
        app.trigger("Checkpage1");
        app.finishCheck();
        QCOMPARE(app.rows(), (QStringList{"3:5 error <foo> is not recognized!",
                                          "4:1 warning Image without width and height: the page moves as it loads",
                                          "4:41 warning No anchor \"none\" on this page"}));
        QVERIFY(app.panel.Note->isVisibleTo(&app.panel));
        QCOMPARE(app.panel.Note->text(), QString::fromLatin1(ProblemsPanel::kNoFolderNote));
    }

    // Lines sort as numbers; the filter by kind and by text shows only what it names; the
    // spelling rows come and go in a sorted list without taking problems with them.
    void sortAndFilter()
    {
        CheckedApp app;
        QString more;
        for (int n = 4; n < 10; ++n)
            more += QStringLiteral("<p>line</p>\n");
        more += QStringLiteral("<p><img src=\"x.png\" alt=\"\" width=\"1\"> <a href=\"#gone\">x</a></p>\n");
        app.setText(unknownOnLine3(more));
        app.trigger("Checkpage1");
        app.finishCheck();
        app.panel.ShowSpelling({{9, 0, 3, ProblemKind::Spelling, QStringLiteral("lne")}});
        QCOMPARE(app.rows(), (QStringList{"3:5 error <foo> is not recognized!",
                                          "10:48 warning No anchor \"gone\" on this page", "10:1 spelling lne"}));

        emit app.list.header()->sectionClicked(0);
        app.list.sortByColumn(0, Qt::DescendingOrder);
        QCOMPARE(app.rows(), (QStringList{"10:48 warning No anchor \"gone\" on this page", "10:1 spelling lne",
                                          "3:5 error <foo> is not recognized!"}));
        app.list.sortByColumn(1, Qt::AscendingOrder);
        QCOMPARE(app.rows().first(), QStringLiteral("10:1 spelling lne"));
        app.panel.SpellingShown->setChecked(false);
        QCOMPARE(app.rows(), (QStringList{"3:5 error <foo> is not recognized!",
                                          "10:48 warning No anchor \"gone\" on this page"}));
        app.panel.SpellingShown->setChecked(true);

        const QList<std::pair<ProblemsPanel::Kinds, QStringList>> kinds{
            {ProblemsPanel::Kinds::Errors, {"3:5 error <foo> is not recognized!"}},
            {ProblemsPanel::Kinds::Warnings, {"10:48 warning No anchor \"gone\" on this page"}},
            {ProblemsPanel::Kinds::Links, {"10:48 warning No anchor \"gone\" on this page"}},
            {ProblemsPanel::Kinds::Images, {}},
            {ProblemsPanel::Kinds::Spelling, {"10:1 spelling lne"}}};
        for (const auto &[kind, shown] : kinds) {
            app.panel.KindFilter->setCurrentIndex(int(kind));
            QCOMPARE(app.shownRows(), shown);
        }
        app.panel.KindFilter->setCurrentIndex(int(ProblemsPanel::Kinds::All));
        app.panel.TextFilter->setText(QStringLiteral("FOO"));
        QCOMPARE(app.shownRows(), QStringList{"3:5 error <foo> is not recognized!"});
        app.panel.TextFilter->clear();
        QCOMPARE(app.shownRows().size(), 3);
    }

    // Check site lists each file with its counts, a row opens its file at the place, a page open
    // in a tab is checked as it stands, and the list goes out as CSV.
    void checkSiteListsByFile()
    {
        QTemporaryDir folder;
        const auto write = [&](const char *name, const QByteArray &bytes) {
            QFile file(folder.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        write("index.html", "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n"
                            "<p><a href=\"a.htm#there\">a</a></p>\n</body></html>\n");
        write("a.htm", "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n"
                       "<p><a href=\"gone.htm\">gone</a> <a href=\"https://example.org/\">out</a></p>\n</body></html>\n");
        CheckedApp app;
        app.platform.queueOpenFile(folder.filePath(QStringLiteral("index.html")));
        app.trigger("Open1");
        app.finishCheck();
        // Typed, not saved: the site check reads the editor.
        app.memo.SetCaretPosition(app.memo.Bytes().toByteArray().indexOf("<p>"));
        app.memo.ReplaceSelection(QStringLiteral("<a href=\"new.htm\">new</a>"));
        app.trigger("Checksite1");
        app.form.SiteChecker->waitForIdle();

        QTreeWidget &site = *app.panel.SiteList;
        QCOMPARE(app.panel.Tabs->currentIndex(), 2);
        QCOMPARE(site.topLevelItemCount(), 2);
        QTreeWidgetItem *a = site.topLevelItem(0);
        QCOMPARE(a->text(0), QStringLiteral("a.htm"));
        QCOMPARE(a->text(4), QStringLiteral("1 error, 1 outside link"));
        QStringList children;
        for (int n = 0; n < a->childCount(); ++n)
            children << QStringLiteral("%1:%2 %3 %4").arg(a->child(n)->text(1), a->child(n)->text(2), a->child(n)->text(3),
                                                        a->child(n)->text(4));
        QCOMPARE(children, (QStringList{"3:13 error File not found: gone.htm", "3:41 outside link https://example.org/"}));
        QTreeWidgetItem *index = site.topLevelItem(1);
        QCOMPARE(index->text(0), QStringLiteral("index.html"));
        QCOMPARE(index->text(4), QStringLiteral("1 error, 1 warning"));
        QCOMPARE(index->child(0)->text(4), QStringLiteral("File not found: new.htm"));

        emit site.itemActivated(a->child(0), 0);
        QCOMPARE(QFileInfo(app.form.Document->FilePath()).fileName(), QStringLiteral("a.htm"));
        // a.htm opened in a tab of its own: its editor, not index.html's, has the caret.
        QVERIFY(app.form.PlusMemo1 != &app.memo);
        const TPlusMemo &opened = *app.form.PlusMemo1;
        QCOMPARE(QStringLiteral("%1:%2").arg(opened.CaretLine() + 1).arg(opened.CaretColumn() + 1), QStringLiteral("3:13"));

        const QString csv = folder.filePath(QStringLiteral("report.csv"));
        app.platform.queueSaveFile(csv);
        app.panel.ExportCsvButton->click();
        QFile report(csv);
        QVERIFY(report.open(QIODevice::ReadOnly));
        QVERIFY(report.readAll().startsWith("\"File\",\"Line\",\"Column\",\"Kind\",\"Message\"\r\n\"a.htm\",\"3\",\"13\""));
    }

    // "Size from file" on an image's row reads the picture its src names from the page's folder
    // and adds its size to the tag as one undo step; a picture that cannot be read is said so and
    // changes nothing. The row goes at the next check.
    void sizeFromFileMendsTheImage_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("mended"); // empty: the picture cannot be read
        QTest::newRow("beside the page") << "<img src=\"a.png\" alt=\"a\">"
                                         << "<img src=\"a.png\" alt=\"a\" width=12 height=7>";
        QTest::newRow("in a subfolder") << "<img alt=\"b\" src=pics/b%20c.png>"
                                        << "<img alt=\"b\" src=pics/b%20c.png width=5 height=9>";
        QTest::newRow("XHTML") << "<img src=\"a.png\" alt=\"a\" />"
                               << "<img src=\"a.png\" alt=\"a\" width=\"12\" height=\"7\" />";
        // The browser reads the slash into an unquoted value: it stays in the address.
        QTest::newRow("slash of an unquoted value") << "<img alt=\"a\" src=a.png?v/>"
                                                    << "<img alt=\"a\" src=a.png?v/ width=12 height=7>";
        QTest::newRow("not a picture") << "<img src=\"broken.png\" alt=\"x\">" << QString();
    }

    void sizeFromFileMendsTheImage()
    {
        QFETCH(QString, tag);
        QFETCH(QString, mended);
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("pics")));
        QImage a(12, 7, QImage::Format_RGB32);
        a.fill(Qt::white);
        QVERIFY(a.save(folder.filePath(QStringLiteral("a.png"))));
        QImage bc(5, 9, QImage::Format_RGB32);
        bc.fill(Qt::white);
        QVERIFY(bc.save(folder.filePath(QStringLiteral("pics/b c.png"))));
        QFile broken(folder.filePath(QStringLiteral("broken.png")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        broken.close();
        const QString page = folder.filePath(QStringLiteral("page.htm"));
        QFile file(page);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QString text = unknownOnLine3(QStringLiteral("<p>") + tag + QStringLiteral("</p>\n"));
        file.write(text.toUtf8());
        file.close();

        CheckedApp app;
        app.platform.queueOpenFile(page);
        app.trigger("Open1");
        app.finishCheck();
        const QString sizeRow = QStringLiteral("4:4 warning Image without width and height: the page moves as it loads");
        QCOMPARE(app.rows(), (QStringList{"3:5 error <foo> is not recognized!", sizeRow}));
        QAction &sizeFromFile = *app.panel.SizeFromFileAction;
        QVERIFY(app.list.actions().contains(&sizeFromFile));
        app.list.setCurrentItem(app.list.topLevelItem(0));
        QVERIFY(!sizeFromFile.isVisible());
        app.list.setCurrentItem(app.list.topLevelItem(1));
        QVERIFY(sizeFromFile.isVisible());
        sizeFromFile.trigger();

        if (mended.isEmpty()) {
            QCOMPARE(app.platform.messageTexts(), QStringList{"Cannot read the size of the image broken.png"});
            QCOMPARE(app.text(), text);
            QVERIFY(!app.memo.CanUndo());
            return;
        }
        QCOMPARE(app.platform.messageTexts(), QStringList());
        QCOMPARE(app.text(), unknownOnLine3(QStringLiteral("<p>") + mended + QStringLiteral("</p>\n")));
        app.form.CheckController->checkNow();
        app.finishCheck();
        QCOMPARE(app.rows(), QStringList{"3:5 error <foo> is not recognized!"});
        QVERIFY(!sizeFromFile.isVisible());
        app.memo.UndoLastEdit();
        QCOMPARE(app.text(), text);
        QVERIFY(!app.memo.CanUndo());
    }
};

QTEST_MAIN(TestProblems)
#include "test_problems.moc"
