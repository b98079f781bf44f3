// Moving a file of the site from the window: the preview decides what is written, open pages
// are changed in their editors as one undo step, and File, Undo last move takes it all back.
#include "app_fixture.h"
#include "change_scripts.h"
#include "site/move_preview_dialog.h"
#include "test_files.h"
#include "toolkit_scripts.h"

#include <QAccessible>
#include <QMenu>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace velbrook;

namespace {

// Takes a path relative to the temporary site's root, so a test can lay out a small site one file
// at a time.
void put(const QTemporaryDir &site, const QString &path, const QByteArray &bytes)
{
    // A path such as docs/a.html needs its docs folder before the file can be created; for a file
    // at the root the parent is the site folder itself, and mkpath then has nothing to make.
    QDir().mkpath(QFileInfo(site.filePath(path)).path());
    writeBytes(site.filePath(path), bytes);
}

} // namespace

// Each test builds its own window and temporary site, so no test relies on what another left
// behind. Answers to modal dialogs are queued before the call that raises them, because that call
// returns only once the dialog is answered.
class TestSiteWindow : public QObject {
    Q_OBJECT
private slots:
    void anOpenModifiedPageIsChangedAsOneUndoStep();
    void onlyCheckedChangesAreWritten();
    void undoLastMoveTakesItAllBack();
    void aRefusedMoveIsReported();
    void thePreviewNamesItsControls();
    void recentPagesFollowAMove();
};

// A page moved with its folder is listed under Recent pages once, by its new name.
void TestSiteWindow::recentPagesFollowAMove()
{
    AppFixture app;
    QTemporaryDir site;
    put(site, "docs/a.html", "a");
    put(site, "index.html", "i");
    app.form.OpenSite(site.path());
    QVERIFY(app.form.OpenInTab(site.filePath("docs/a.html")));
    QVERIFY(app.form.OpenInTab(site.filePath("index.html")));
    app.platform.queueModal(answerChanges(true));
    QVERIFY(app.form.MoveInSite(site.filePath("docs"), site.filePath("pages")));
    QStringList recent;
    for (QAction *item : app.form.Recentpages1->actions())
        recent << item->text();
    const QString listed = recent.join(QLatin1Char('|'));
    // Exactly one match rules out both a lost entry and a doubled one. The menu text is searched,
    // not compared whole, so it may hold more than the path.
    QCOMPARE(listed.count(site.filePath("pages/a.html")), 1);
    QVERIFY2(!listed.contains(site.filePath("docs/")), qPrintable(listed));
}

void TestSiteWindow::anOpenModifiedPageIsChangedAsOneUndoStep()
{
    AppFixture app;
    QTemporaryDir site;
    put(site, "index.html", "<a href=\"a.html\">A</a> <img src=\"a.html\">\n");
    put(site, "a.html", "<a href=\"index.html\">back</a>\n");
    app.form.OpenSite(site.path());
    QVERIFY(app.form.OpenInTab(site.filePath("a.html")));
    // Kept now because opening index.html next makes that the current page, and this tab is
    // checked later while it is not shown.
    PageTab *moved = app.form.CurrentPage;
    QVERIFY(app.form.OpenInTab(site.filePath("index.html")));
    // Bound after index.html is opened, since PlusMemo1 stands for the editor of the page shown.
    TPlusMemo &memo = *app.form.PlusMemo1;
    memo.SelectAll();
    memo.ReplaceSelection("<p>typed</p>\n<a href=\"a.html\">A</a> <img src=\"a.html\">\n");
    QVERIFY(app.form.Document->Modified());

    // One answer serves both calls below: the first fails before any preview and leaves it queued,
    // the second uses it, and drained() at the end confirms that.
    app.platform.queueModal(answerChanges(true));
    QVERIFY(app.form.MoveInSite(site.filePath("a.html"), site.filePath("sub dir/b.html")) == false);
    QVERIFY(!app.platform.messages.isEmpty()); // the folder is not there: nothing was asked
    QDir().mkdir(site.filePath("sub dir"));
    QVERIFY(app.form.MoveInSite(site.filePath("a.html"), site.filePath("sub dir/b.html")));

    QCOMPARE(memo.Text(), QString("<p>typed</p>\n<a href=\"sub%20dir/b.html\">A</a> <img src=\"sub%20dir/b.html\">\n"));
    QVERIFY(app.form.Document->Modified());
    // The links changed in the editor only; the file on disk keeps its old text until the page is
    // saved.
    QCOMPARE(readBytes(site.filePath("index.html")), QByteArray("<a href=\"a.html\">A</a> <img src=\"a.html\">\n"));
    QCOMPARE(moved->document().FilePath(), site.filePath("sub dir/b.html"));
    // The page now lies one folder deeper, so its own link to index.html gains "../".
    QCOMPARE(moved->editor().Text(), QString("<a href=\"../index.html\">back</a>\n"));
    // One undo must restore both links yet keep the typed paragraph; with a step for each link,
    // one sub%20dir would remain.
    memo.UndoLastEdit();
    QCOMPARE(memo.Text(), QString("<p>typed</p>\n<a href=\"a.html\">A</a> <img src=\"a.html\">\n"));
    QVERIFY(app.platform.drained());
}

void TestSiteWindow::onlyCheckedChangesAreWritten()
{
    AppFixture app;
    QTemporaryDir site;
    const QByteArray index = "<a href=\"a.html\">\n<a href=\"a.html#x\">\n";
    put(site, "index.html", index);
    put(site, "other.html", "<a href=\"a.html\">");
    put(site, "a.html", "a");
    app.form.OpenSite(site.path());

    app.platform.queueModal(answerChanges(false));
    QVERIFY(!app.form.MoveInSite(site.filePath("a.html"), site.filePath("b.html")));
    QCOMPARE(readBytes(site.filePath("index.html")), index);
    QVERIFY(QFileInfo::exists(site.filePath("a.html")));
    QVERIFY(!app.form.UndoLastMove1->isEnabled());

    app.platform.queueModal(answerChanges(true, {"index.html:2", "other.html"}));
    QVERIFY(app.form.MoveInSite(site.filePath("a.html"), site.filePath("b.html")));
    QCOMPARE(readBytes(site.filePath("index.html")), QByteArray("<a href=\"b.html\">\n<a href=\"a.html#x\">\n"));
    QCOMPARE(readBytes(site.filePath("other.html")), QByteArray("<a href=\"a.html\">"));
    QCOMPARE(readBytes(site.filePath("b.html")), QByteArray("a"));
}

void TestSiteWindow::undoLastMoveTakesItAllBack()
{
    AppFixture app;
    QTemporaryDir site;
    put(site, "index.html", "<a href=\"docs/a.html\">");
    put(site, "docs/a.html", "<a href=\"../index.html\">");
    put(site, "style.css", "p{background:url(docs/p.png)}");
    put(site, "docs/p.png", "png");
    app.form.OpenSite(site.path());
    // index.html is open while style.css is only on disk, so the move and its undo are tested on
    // both an editor and a file.
    QVERIFY(app.form.OpenInTab(site.filePath("index.html")));
    QVERIFY(!app.form.UndoLastMove1->isEnabled());

    app.platform.queueModal(answerChanges(true));
    QVERIFY(app.form.MoveInSite(site.filePath("docs"), site.filePath("manual")));
    QVERIFY(app.form.UndoLastMove1->isEnabled());
    QCOMPARE(app.text(), QString("<a href=\"manual/a.html\">"));
    QCOMPARE(readBytes(site.filePath("style.css")), QByteArray("p{background:url(manual/p.png)}"));

    app.trigger("UndoLastMove1");
    QVERIFY(!app.form.UndoLastMove1->isEnabled());
    QCOMPARE(app.text(), QString("<a href=\"docs/a.html\">"));
    QCOMPARE(readBytes(site.filePath("style.css")), QByteArray("p{background:url(docs/p.png)}"));
    QCOMPARE(readBytes(site.filePath("docs/a.html")), QByteArray("<a href=\"../index.html\">"));
    // The new folder itself must go, not just the files in it.
    QVERIFY(!QFileInfo::exists(site.filePath("manual")));
    QVERIFY(app.platform.messages.isEmpty());
}

void TestSiteWindow::aRefusedMoveIsReported()
{
    AppFixture app;
    QTemporaryDir site;
    put(site, "a.html", "a");
    put(site, "b.html", "b");
    put(site, "docs/c.html", "c");
    app.form.OpenSite(site.path());
    // A taken name is never written over: another is asked for, and Cancel moves nothing.
    QString asked;
    // The prompt is read before the box is answered, and "x" is typed before Cancel to show that a
    // cancelled name is not used.
    app.platform.queueModal([&asked](QDialog *d) {
        asked = dialogAs<InputBoxDialog>(d)->Prompt->text();
        answerInputBox(dialogAs<InputBoxDialog>(d), QStringLiteral("x"), QStringLiteral("cancel"));
    });
    QVERIFY(!app.form.MoveInSite(site.filePath("a.html"), site.filePath("b.html")));
    QVERIFY(asked.contains("already exists"));
    QVERIFY(!app.form.MoveInSite(site.filePath("docs"), site.filePath("docs/inner")));
    // The taken name was raised in an input box, so the single message belongs to the folder moved
    // into itself.
    QCOMPARE(app.platform.messages.size(), 1);
    QVERIFY(app.platform.messages[0].text.contains("into itself"));
    QCOMPARE(readBytes(site.filePath("b.html")), QByteArray("b"));
}

void TestSiteWindow::thePreviewNamesItsControls()
{
    MovePreviewDialog dialog;
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(dialog.changeList());
    // This is the name a screen reader announces for the list.
    QCOMPARE(list->text(QAccessible::Name), QString("Changes to links"));
}

QTEST_MAIN(TestSiteWindow)
#include "test_site_window.moc"
