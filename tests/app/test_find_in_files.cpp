// Find in files from the window: Ctrl+Shift+F asks what to find in the page's folder, the
// results come into the Search results panel, and a result opens its file at the match.
#include "app/find_in_files_dialog.h"
#include "app/search_results_panel.h"
#include "app_fixture.h"
#include "test_files.h"
#include "toolkit_scripts.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace velbrook;

namespace {

inline constexpr auto findInFilesDialog = dialogAs<FindInFilesDialog>;

// The panel's rows: each file's name and count, then its lines as "line: text".
QStringList rowsOf(QTreeWidget *list)
{
    QStringList rows;
    for (int n = 0; n < list->topLevelItemCount(); ++n) {
        QTreeWidgetItem *file = list->topLevelItem(n);
        rows << file->text(1);
        for (int m = 0; m < file->childCount(); ++m)
            rows << file->child(m)->text(0) + ": " + file->child(m)->text(1);
    }
    return rows;
}

} // namespace

class TestFindInFiles : public QObject {
    Q_OBJECT

private slots:
    // Ctrl+Shift+F offers the page's folder; an invalid expression is told in the dialog and
    // nothing is searched; the search lists the open page as edited, not as saved.
    void ctrlShiftFFindsInThePagesFolder()
    {
        QTemporaryDir dir;
        writeBytes(dir.filePath("a.htm"), "<p>first</p>\r\n<p>second</p>\r\n");
        writeBytes(dir.filePath("b.htm"), "<p>one</p>\r\n<p>a Needle in b</p>\r\n");
        AppFixture app;
        app.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&app.form));
        QVERIFY(app.form.OpenInTab(dir.filePath("a.htm")));
        app.memo.SetCaretLine(1);
        app.memo.ReplaceSelection(QStringLiteral("<p>needle typed</p>\n")); // not saved
        app.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&app.form));
        app.memo.setFocus();

        bool shown = false;
        app.platform.queueModal([&](QDialog *d) {
            auto *dialog = findInFilesDialog(d);
            shown = true;
            QCOMPARE(dialog->folderEdit->text(), QDir::toNativeSeparators(dir.path()));
            QCOMPARE(dialog->patternsEdit->text(), QStringLiteral("*.htm *.html *.css *.js"));
            dialog->regexBox->setChecked(true);
            dialog->findEdit->setText(QStringLiteral("ne(edle"));
            dialog->findButton->click();
            QVERIFY(dialog->isVisible());
            QVERIFY2(dialog->errorLabel->isVisibleTo(dialog) && dialog->errorLabel->text().contains(QLatin1String("at character 8")),
                     qPrintable(dialog->errorLabel->text()));
            QVERIFY(!app.form.FilesSearch->running());
            dialog->findEdit->setText(QStringLiteral("ne+dle"));
            dialog->findButton->click();
        });
        QSignalSpy finished(app.form.FilesSearch, &FolderSearch::finished);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(shown);
        QVERIFY(finished.wait(30000));
        QVERIFY(app.form.SearchResults->isVisible());
        QVERIFY(app.form.action(QStringLiteral("Searchresults1"))->isChecked());
        QStringList rows = rowsOf(app.form.SearchResults->ResultList);
        QCOMPARE(rows.size(), 4);
        // The workers may finish the two files in either order.
        QVERIFY2(rows.contains(QStringLiteral("a.htm (as open in the editor): 1 match")), qPrintable(rows.join('|')));
        QVERIFY(rows.contains(QStringLiteral("2: <p>needle typed</p>")));
        QVERIFY(rows.contains(QStringLiteral("b.htm: 1 match")));
        QVERIFY(rows.contains(QStringLiteral("2: <p>a Needle in b</p>")));
        QCOMPARE(app.form.SearchResults->Summary->text(), QStringLiteral("2 files searched, 2 with matches, 2 matches"));
    }

    // Enter on a line opens its file in a tab with the match selected.
    void enterOpensTheFileAtTheMatch()
    {
        QTemporaryDir dir;
        QByteArray page;
        for (int n = 0; n < 200; ++n)
            page += "<p>line</p>\n";
        page += "<p>caf\xE9 and the \xE9t\xE9 word</p>\n"; // Windows-1252, found by "été"
        page += page;
        writeBytes(dir.filePath("far.htm"), page);
        AppFixture app;
        app.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&app.form));
        app.platform.queueModal([&](QDialog *d) {
            auto *dialog = findInFilesDialog(d);
            dialog->folderEdit->setText(dir.path());
            dialog->findEdit->setText(QStringLiteral("été"));
            dialog->findButton->click();
        });
        QSignalSpy finished(app.form.FilesSearch, &FolderSearch::finished);
        app.trigger("FindInFiles1");
        QVERIFY(finished.wait(30000));
        QTreeWidget *list = app.form.SearchResults->ResultList;
        QCOMPARE(list->currentItem(), list->topLevelItem(0)->child(0));
        QApplication::processEvents(); // the panel takes its room under the editor
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(app.form.Document->Path(), dir.filePath("far.htm"));
        TPlusMemo &memo = *app.form.PlusMemo1;
        QCOMPARE(memo.SelectedText(), QStringLiteral("été"));
        QCOMPARE(std::pair(memo.CaretLine(), memo.CaretColumn()), std::pair(200, 19));
        QVERIFY(memo.LineInMiddleThird(200));
    }
};

QTEST_MAIN(TestFindInFiles)
#include "test_find_in_files.moc"
