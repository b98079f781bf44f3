// Find in files from the window: Ctrl+Shift+F asks what to find in the page's folder, the
// results come into the Search results panel, and a result opens its file at the match.
// Replace in files replaces what was found, after showing every change.
#include "app/find_in_files_dialog.h"
#include "app/search_results_panel.h"
#include "app_fixture.h"
#include "change_scripts.h"
#include "site/change_preview_dialog.h"
#include "test_files.h"
#include "toolkit/input_box.h"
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

// Finds the text in the folder, from the Edit menu, to the search's end.
void findInFolder(AppFixture &app, const QString &folder, const QString &text)
{
    app.platform.queueModal([&](QDialog *d) {
        auto *dialog = findInFilesDialog(d);
        dialog->folderEdit->setText(folder);
        dialog->findEdit->setText(text);
        dialog->findButton->click();
    });
    QSignalSpy finished(app.form.FilesSearch, &FolderSearch::finished);
    app.trigger("FindInFiles1");
    QVERIFY(finished.wait(30000));
}

// Answers Replace in files: the replacement, then the preview, where the listed rows ("file" or
// "file:line") are unchecked before OK, or Cancel.
void answerReplace(AppFixture &app, const QString &replacement, bool ok, const QStringList &unchecked = {})
{
    app.platform.queueModal([replacement](QDialog *d) {
        auto *box = qobject_cast<InputBoxDialog *>(d);
        QVERIFY(box);
        box->Edit->setText(replacement);
        box->OKButton->click();
    });
    app.platform.queueModal(answerChanges(ok, unchecked));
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

    // An open, modified page is changed in its editor as one undo step and not saved; unchecked
    // changes and Cancel write nothing; Undo replace in files puts every file back.
    void replaceInFilesAndItsUndo()
    {
        QTemporaryDir dir;
        const QByteArray open = "<p>old</p>\r\n";
        const QByteArray b = "<p>old one</p>\r\n<p>old two</p>\r\n";
        const QByteArray c = "<p>old</p>\n";
        writeBytes(dir.filePath("a.htm"), open);
        writeBytes(dir.filePath("b.htm"), b);
        writeBytes(dir.filePath("c.htm"), c);
        AppFixture app;
        QVERIFY(app.form.OpenInTab(dir.filePath("a.htm")));
        TPlusMemo &memo = *app.form.PlusMemo1;
        memo.SetCaretLine(1);
        memo.ReplaceSelection(QStringLiteral("<p>typed old</p>\n"));
        const QString typed = memo.Text();
        QAction *undo = app.form.action(QStringLiteral("UndoReplaceInFiles1"));
        QVERIFY(!undo->isEnabled());
        findInFolder(app, dir.path(), QStringLiteral("old"));
        QVERIFY(app.form.SearchResults->ReplaceButton->isEnabled());

        answerReplace(app, QStringLiteral("new"), false);
        app.trigger("ReplaceInFiles1");
        QCOMPARE(memo.Text(), typed);
        QCOMPARE(readBytes(dir.filePath("b.htm")), b);
        QVERIFY(!undo->isEnabled());

        answerReplace(app, QStringLiteral("new"), true, {QStringLiteral("c.htm"), QStringLiteral("b.htm:2")});
        app.form.SearchResults->ReplaceButton->click();
        QCOMPARE(memo.Text(), QString("<p>new</p>\n<p>typed new</p>\n"));
        QVERIFY(app.form.Document->Modified());
        QCOMPARE(readBytes(dir.filePath("a.htm")), open);
        QCOMPARE(readBytes(dir.filePath("b.htm")), QByteArray("<p>new one</p>\r\n<p>old two</p>\r\n"));
        QCOMPARE(readBytes(dir.filePath("c.htm")), c);
        memo.UndoLastEdit();
        QCOMPARE(memo.Text(), typed);
        memo.Redo();

        QVERIFY(undo->isEnabled());
        app.trigger("UndoReplaceInFiles1");
        QCOMPARE(memo.Text(), typed);
        QCOMPARE(readBytes(dir.filePath("b.htm")), b);
        QVERIFY(!undo->isEnabled());
        QVERIFY(app.platform.messages.isEmpty());
    }
};

QTEST_MAIN(TestFindInFiles)
#include "test_find_in_files.moc"
