// Replace in files: what find in files found is replaced in each file's own bytes (its encoding
// and line ends kept, every other byte as it was), files changed since the search or unable to
// hold the replacement are left and listed, and the last replace is taken back whole.
#include "site/replace_in_files.h"

#include "test_files.h"

#include <QDir>
#include <QMap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace velbrook;

namespace {

// Open pages held as texts, as the window's tabs would hold them.
struct FakeOpenPages : OpenPages {
    // Keyed by full path. A path that is missing here counts as not open, which differs from an
    // open page whose text is empty.
    QMap<QString, QByteArray> texts;
    int applied = 0;
    std::optional<QByteArray> textOf(const QString &path) override
    {
        return texts.contains(path) ? std::optional(texts[path]) : std::nullopt;
    }
    bool apply(const QString &path, const QList<FileEdit> &edits) override
    {
        // The edits are worked out against the text held at this moment, so they must have been
        // planned from that same text. The file on disk is not touched, which lets a test tell a
        // change in the page from a change in the file.
        texts[path] = ChangeSet::edited(texts[path], edits);
        ++applied;
        return true;
    }
    void moved(const QString &, const QString &) override {}
};

// Text and options travel together so that the search and the plan made from its matches use the
// same ones.
struct Search {
    QString text;
    SearchOptions options;
};

// Runs find in files over the folder, open pages searched as they stand, to its end.
QList<FileMatches> findAll(const QString &folder, const Search &what, const FakeOpenPages &open = {})
{
    FolderSearchRequest request;
    request.folder = folder;
    request.text = what.text;
    request.options = what.options;
    // Each open page is handed over with its path and current text, so matches in it are found in
    // what was typed and not in what the file holds.
    for (auto it = open.texts.begin(); it != open.texts.end(); ++it)
        request.openTexts.append({it.key(), it.value()});
    FolderSearch search;
    QList<FileMatches> found;
    QObject::connect(&search, &FolderSearch::found, [&](const QList<FileMatches> &files) { found.append(files); });
    // The spy is set up before the search starts, so no signal can slip by between the two.
    QSignalSpy finished(&search, &FolderSearch::finished);
    // QVERIFY returns without a value and cannot be used in a function that returns one, so a
    // failure here ends the whole run through qFatal.
    if (const QString error = search.start(request); !error.isEmpty())
        qFatal("%s", qPrintable(error));
    // The wait runs an event loop and counts only signals that arrive during it. The search must
    // therefore report its end after start has returned; otherwise this would run out its 30
    // seconds.
    if (!finished.wait(30000))
        qFatal("the search did not end");
    return found;
}

ReplacePlan plan(const QList<FileMatches> &found, const Search &what, const QString &replacement, OpenPages *open = nullptr)
{
    // The search is built again from the same text and options, because the plan needs it as well
    // as the matches to work out the replacement, for example to fill in groups.
    return planReplace(found, TextSearch(what.text, what.options), replacement, open);
}

SearchOptions regex()
{
    SearchOptions options;
    options.regularExpression = true;
    return options;
}

} // namespace

class TestReplaceInFiles : public QObject {
    Q_OBJECT
private slots:
    void writtenInTheFilesOwnBytes_data();
    void writtenInTheFilesOwnBytes();
    void changedAndUnencodableFilesAreLeftAndListed();
    void undoPutsBackEveryFileAndPage();
};

void TestReplaceInFiles::writtenInTheFilesOwnBytes_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("find");
    QTest::addColumn<bool>("regularExpression");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QByteArray>("after");

    const QByteArray latin1 = "<meta charset=\"iso-8859-1\">\r\n<p>caf\xE9 l'\xE9t\xE9</p>\r\n<p>\xE9t\xE9 caf\xE9</p>\r\n";
    // \S+ stops only at white space, so group 2 is "l'été</p>", tag included, and group 1 is
    // "café". The replacement puts group 2 first, then a line end, then group 1. The \n must come
    // out as CR LF, as in the rest of the file, and both \2 and $1 must work as group references.
    // The last line has no space after "café" and does not match.
    QTest::newRow("Latin-1 and CR LF, groups and a line end")
        << latin1 << "(caf.) (\\S+)" << true << "\\2\\n$1"
        << QByteArray("<meta charset=\"iso-8859-1\">\r\n<p>l'\xE9t\xE9</p>\r\ncaf\xE9\r\n<p>\xE9t\xE9 caf\xE9</p>\r\n");
    // The é searched for is text, while in the file it is the single byte E9. All six are
    // replaced, three on each line, and each match after the first on a line must still land in
    // its right place.
    QTest::newRow("Latin-1, several matches on a line, literal")
        << latin1 << "é" << false << "e"
        << QByteArray("<meta charset=\"iso-8859-1\">\r\n<p>cafe l'ete</p>\r\n<p>ete cafe</p>\r\n");
    // Mixed line ends stay as they were: only the matched bytes change.
    QTest::newRow("UTF-8 with a mark and mixed line ends")
        << QByteArray("\xEF\xBB\xBF<b>d\xC3\xA9j\xC3\xA0</b>\n<b>x</b>\r\n<i>d\xC3\xA9j\xC3\xA0</i>\r") << "<(\\w)>déjà" << true
        << "<$1>vu"
        << QByteArray("\xEF\xBB\xBF<b>vu</b>\n<b>x</b>\r\n<i>vu</i>\r");
}

void TestReplaceInFiles::writtenInTheFilesOwnBytes()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, find);
    QFETCH(bool, regularExpression);
    QFETCH(QString, replacement);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    writeBytes(dir.filePath("page.htm"), before);
    const Search what{find, {false, false, regularExpression}};
    // No open pages are passed, so search and plan both work from the file on disk.
    ReplacePlan planned = plan(findAll(dir.path(), what), what, replacement);
    QCOMPARE(planned.unreadable, QStringList());
    QCOMPARE(planned.changes.files.size(), 1);
    AppliedChanges applied;
    QVERIFY(planned.changes.apply(nullptr, applied).done);
    QCOMPARE(readBytes(dir.filePath("page.htm")), after);
}

// Four files match the search, and each meets a different fate: one cannot hold the new text, one
// changed on disk, one changed in its open page, and one is replaced.
void TestReplaceInFiles::changedAndUnencodableFilesAreLeftAndListed()
{
    QTemporaryDir dir;
    const QByteArray latin1 = "<meta charset=\"iso-8859-1\">\n<p>old \xE9t\xE9</p>\n";
    writeBytes(dir.filePath("latin1.htm"), latin1);
    writeBytes(dir.filePath("later.htm"), "<p>old</p>\n");
    writeBytes(dir.filePath("open.htm"), "<p>old on disk</p>\n");
    writeBytes(dir.filePath("typed.htm"), "<p>old on disk</p>\n");
    FakeOpenPages open;
    open.texts[dir.filePath("open.htm")] = "<p>old, edited</p>\n";
    open.texts[dir.filePath("typed.htm")] = "<p>old, edited</p>\n";
    const Search what{"old", {}};
    const QList<FileMatches> found = findAll(dir.path(), what, open);
    // The first "old" still stands where it was found, yet the file must be left alone: any change
    // since the search counts, not only one that shifts the match.
    writeBytes(dir.filePath("later.htm"), "<p>old and new</p>\n");
    open.texts[dir.filePath("typed.htm")] = "<p>old, typed since</p>\n";

    // ISO-8859-1 has no bytes for these characters, so latin1.htm cannot take them. The pages
    // without a declared charset can, as UTF-8.
    const ReplacePlan planned = plan(found, what, QStringLiteral("日本"), &open);
    QCOMPARE(planned.unencodable, QStringList{dir.filePath("latin1.htm")});
    // Sorted first, so the check does not depend on the order in which the plan lists the files.
    QStringList changed = planned.changedSince;
    changed.sort();
    QCOMPARE(changed, (QStringList{dir.filePath("later.htm"), dir.filePath("typed.htm")}));
    QCOMPARE(planned.changes.files.size(), 1);
    AppliedChanges applied;
    QVERIFY(planned.changes.apply(&open, applied).done);
    QCOMPARE(open.texts[dir.filePath("open.htm")], QByteArray("<p>日本, edited</p>\n"));
    // The replacement went into the open page alone; its file keeps the old text until the page is
    // saved.
    QCOMPARE(readBytes(dir.filePath("open.htm")), QByteArray("<p>old on disk</p>\n"));
    QCOMPARE(readBytes(dir.filePath("latin1.htm")), latin1);
    QCOMPARE(readBytes(dir.filePath("later.htm")), QByteArray("<p>old and new</p>\n"));
}

// Covers a file with two matches, a file with narrowed permissions and an open page, all changed
// by one apply and restored by one undo.
void TestReplaceInFiles::undoPutsBackEveryFileAndPage()
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("a.htm"), "<p>one</p>\r\n<p>one more</p>\r\n");
    writeBytes(dir.filePath("b.htm"), "<p>one</p>\n");
    writeBytes(dir.filePath("c.htm"), "<p>one</p>\n");
    QFile::setPermissions(dir.filePath("b.htm"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Read back instead of reusing the flags set above, since Qt may report further flags for the
    // same permissions.
    const QFileDevice::Permissions mode = QFile::permissions(dir.filePath("b.htm"));
    FakeOpenPages open;
    open.texts[dir.filePath("c.htm")] = "<p>one typed</p>\n";
    // The group catches "n", so "one" becomes "t" and "n", that is "tn".
    const Search what{"o(n)e", regex()};
    const ReplacePlan planned = plan(findAll(dir.path(), what, open), what, "t$1", &open);
    FileReplaces replaces;
    QVERIFY(!replaces.canUndo());
    QVERIFY(replaces.apply(planned.changes, &open).done);
    QCOMPARE(readBytes(dir.filePath("a.htm")), QByteArray("<p>tn</p>\r\n<p>tn more</p>\r\n"));
    QCOMPARE(QFile::permissions(dir.filePath("b.htm")), mode);
    QCOMPARE(open.texts[dir.filePath("c.htm")], QByteArray("<p>tn typed</p>\n"));
    QVERIFY(replaces.canUndo());

    QCOMPARE(replaces.undoLast(&open), QStringList());
    // The undo is used up once taken; a second one has nothing to go back to.
    QVERIFY(!replaces.canUndo());
    QCOMPARE(readBytes(dir.filePath("a.htm")), QByteArray("<p>one</p>\r\n<p>one more</p>\r\n"));
    QCOMPARE(readBytes(dir.filePath("b.htm")), QByteArray("<p>one</p>\n"));
    // The page returns to its typed text, not to the "<p>one</p>" of its file.
    QCOMPARE(open.texts[dir.filePath("c.htm")], QByteArray("<p>one typed</p>\n"));
}

// Sets up the application object that the event loop in findAll needs. The moc include below is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestReplaceInFiles)
#include "test_replace_in_files.moc"
