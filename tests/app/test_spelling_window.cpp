// Spelling in the window: misspelt words of the page get their own marks and are listed in the
// Problems panel (which can hide them); the context menu offers suggestions, Add to dictionary
// (kept across a restart) and Ignore on this page; a language without a dictionary is named in
// the status bar with its package; View, Check spelling turns it off and the settings keep it.
#include "app_fixture.h"

#include "app/page_check_controller.h"
#include "app/problems_panel.h"
#include "spelling/personal_words.h"

#include <QCheckBox>
#include <QFile>
#include <QMenu>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace velbrook;

namespace {

struct SpellingApp : AppFixture {
    QTemporaryDir dictionaries;

    SpellingApp()
    {
        write(QStringLiteral("de_DE.aff"), "SET UTF-8\nTRY esianrtolcdugmfphbyvkw\n");
        write(QStringLiteral("de_DE.dic"), "3\nHaus\nMaus\nund\n");
        form.UseDictionaries(folders());
        trigger("Checkspelling1"); // off until asked for
    }
    QStringList folders() const { return {dictionaries.path(), QStringLiteral("/usr/share/hunspell")}; }
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(dictionaries.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QStringList marked() const { return markedIn(memo); }
    static QStringList markedIn(const TPlusMemo &editor)
    {
        QStringList words;
        for (const auto &[begin, end] : editor.SpellingMarks())
            words.append(QString::fromUtf8(editor.BytesBetween(begin, end)));
        return words;
    }
    QStringList menuAt(const QByteArray &word, QMenu &menu)
    {
        const long long at = memo.Bytes().toByteArray().indexOf(word) + 1;
        form.AddSpellingItems(menu, at);
        QStringList captions;
        for (QAction *item : menu.actions())
            captions.append(item->text());
        return captions;
    }
    QAction *item(QMenu &menu, const QString &caption)
    {
        for (QAction *action : menu.actions()) {
            if (action->text() == caption)
                return action;
        }
        return nullptr;
    }
};

} // namespace

class TestSpellingWindow : public QObject {
    Q_OBJECT
private slots:
    void misspeltWordsAreMarkedInTheirLanguage()
    {
        SpellingApp app;
        app.setText(QStringLiteral("<html lang=en><p>A wrod <span lang=de>Haus Hauss</span> "
                                   "<img alt=\"a catt\"></p><script>var wrodd;</script></html>"));
        QTRY_COMPARE_WITH_TIMEOUT(app.marked(), (QStringList{"wrod", "Hauss", "catt"}), 10000);
        app.form.CheckController->panel().SpellingShown->setChecked(true);
        QCOMPARE(app.form.CheckController->panel().ProblemList->topLevelItemCount(), 3);
        QCOMPARE(app.form.CheckController->panel().ProblemList->topLevelItem(0)->text(2), QStringLiteral("spelling"));
        app.form.CheckController->panel().SpellingShown->setChecked(false);
        QCOMPARE(app.form.CheckController->panel().ProblemList->topLevelItemCount(), 0);
        // A key re-spells the word it changed.
        app.memo.SetCaretPosition(app.memo.Bytes().toByteArray().indexOf("wrod") + 3);
        QTest::keyClick(app.memo.TextArea(), Qt::Key_Backspace);
        QTest::keyClick(app.memo.TextArea(), Qt::Key_Backspace);
        QTest::keyClicks(app.memo.TextArea(), QStringLiteral("or"));
        QTRY_COMPARE_WITH_TIMEOUT(app.marked(), (QStringList{"Hauss", "catt"}), 10000);
        QCOMPARE(app.text().mid(app.text().indexOf(QStringLiteral("A ")), 7), QStringLiteral("A word "));
        // Off: no marks; the settings keep it.
        app.trigger("Checkspelling1");
        QVERIFY(app.marked().isEmpty());
        app.document.SetModified(false);
        app.form.close();
        ScriptedPlatform platform;
        platform.settingsPath = app.platform.settingsFile();
        Windows again(platform);
        QVERIFY(!again.Form1->action(QStringLiteral("Checkspelling1"))->isChecked());
    }

    // A key re-checks a piece of a long page from the markup context kept before it; markup typed
    // that reaches past the piece has the page checked whole again.
    void aKeyOnALongPageIsCheckedInItsContext()
    {
        SpellingApp app;
        QString page = QStringLiteral("<html lang=en><body><div lang=de>\n");
        for (int n = 0; n < 2000; ++n)
            page += QStringLiteral("<p>Haus und Maus</p>\n");
        page += QStringLiteral("</div><p>Hauss</p>\n</body></html>\n");
        app.setText(page);
        QTRY_COMPARE_WITH_TIMEOUT(app.marked(), QStringList{"Hauss"}, 10000);
        const long long middle = app.memo.Bytes().toByteArray().indexOf("Maus", 20000);
        app.memo.SetCaretPosition(middle + 4);
        QTest::keyClick(app.memo.TextArea(), Qt::Key_S);
        QTRY_COMPARE_WITH_TIMEOUT(app.marked(), (QStringList{"Mauss", "Hauss"}), 10000);
        app.memo.SetCaretPosition(middle - 4);
        QTest::keyClicks(app.memo.TextArea(), QStringLiteral("<!--"));
        QTRY_VERIFY_WITH_TIMEOUT(app.marked().isEmpty(), 10000);
    }

    void contextMenuSuggestsAddsAndIgnores()
    {
        QString settingsFile;
        QStringList folders;
        {
            SpellingApp app;
            settingsFile = app.platform.settingsFile();
            folders = app.folders();
            app.setText(QStringLiteral("<p>I recieve Velbrook mail, Velbrook and qwzx.</p>"));
            QTRY_COMPARE_WITH_TIMEOUT(app.marked(), (QStringList{"recieve", "Velbrook", "Velbrook", "qwzx"}), 10000);
            QMenu menu;
            const QStringList captions = app.menuAt("recieve", menu);
            QVERIFY(captions.contains(QStringLiteral("receive")));
            QVERIFY(captions.indexOf(QStringLiteral("Add to dictionary")) <= 8);
            app.item(menu, QStringLiteral("receive"))->trigger();
            QVERIFY(app.text().contains(QStringLiteral("I receive Velbrook")));

            QMenu second;
            app.menuAt("Velbrook", second);
            app.item(second, QStringLiteral("Add to dictionary"))->trigger();
            QTRY_COMPARE_WITH_TIMEOUT(app.marked(), QStringList{"qwzx"}, 10000);
            QMenu third;
            app.menuAt("qwzx", third);
            app.item(third, QStringLiteral("Ignore on this page"))->trigger();
            QTRY_VERIFY_WITH_TIMEOUT(app.marked().isEmpty(), 10000);
            // The added word holds after a restart; the ignored one was for that page only.
            QVERIFY(PersonalWords(PersonalWords::besideSettings(settingsFile)).words().contains(QStringLiteral("Velbrook")));
            // The program starts again with the settings and the list where they were.
            ScriptedPlatform platform;
            platform.settingsPath = settingsFile;
            Windows again(platform);
            again.Form1->UseDictionaries(folders);
            again.Form1->action(QStringLiteral("Checkspelling1"))->trigger();
            again.Form1->PlusMemo1->ReplaceSelection(QStringLiteral("<p>Velbrook qwzx</p>"));
            QTRY_COMPARE_WITH_TIMEOUT(SpellingApp::markedIn(*again.Form1->PlusMemo1), QStringList{"qwzx"}, 10000);
        }
    }

    void aMissingDictionaryIsNamedWithItsPackage()
    {
        SpellingApp app;
        app.setText(QStringLiteral("<p lang=\"pt-BR\">palavra</p>"));
        QTRY_COMPARE_WITH_TIMEOUT(app.form.statusBar()->currentMessage(),
                                  QStringLiteral("No spelling dictionary for pt-BR: install the package hunspell-pt-br to check it."),
                                  10000);
        QVERIFY(app.marked().isEmpty());
    }
};

QTEST_MAIN(TestSpellingWindow)
#include "test_spelling_window.moc"
