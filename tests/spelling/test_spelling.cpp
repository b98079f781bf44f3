// Spelling on its own: which words of a page are spelt (the text and the attribute values people
// read, never markup, code, addresses or words with digits), in the language of the element that
// holds them, with character references decoded; dictionaries in their own encoding, their
// suggestions, the missing-dictionary package, and the personal word list across a restart.
#include "spelling/checked_text.h"
#include "spelling/dictionaries.h"
#include "spelling/personal_words.h"
#include "spelling/spelling_runner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace velbrook;

namespace {

// QVERIFY returns from this helper alone, so a failed open is recorded but the calling test runs
// on. The file is closed, and its bytes flushed, when the QFile goes out of scope.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A tiny German dictionary in UTF-8 and a French one in Latin-1, beside the installed ones.
struct TestDictionaries {
    // The folder is deleted with this object, so it has to outlive the Dictionaries that read from
    // it. The tests declare it first for that reason.
    QTemporaryDir dir;

    TestDictionaries()
    {
        writeFile(dir.filePath(QStringLiteral("de_DE.aff")), "SET UTF-8\nTRY esianrtolcdugmfphbyvkw\n");
        // The first line of a .dic file is its word count, so it changes with the words below it.
        writeFile(dir.filePath(QStringLiteral("de_DE.dic")), "4\nHaus\nMaus\nund\nStraße\n");
        writeFile(dir.filePath(QStringLiteral("fr_FR.aff")), "SET ISO8859-1\n");
        // The byte E9 is é in Latin-1 and would be malformed in UTF-8, so this word can match only
        // if the SET line is obeyed.
        writeFile(dir.filePath(QStringLiteral("fr_FR.dic")), "2\ncaf\xE9\nmaison\n");
    }
    // English has no files in the temporary folder, so the English checks need a dictionary
    // installed in the system folder.
    QStringList folders() const { return {dir.path(), QStringLiteral("/usr/share/hunspell")}; }
};

// Joins the words in the order found. With withLanguage each becomes word/language, and en-US
// marks text that no lang attribute covers.
QString words(const QByteArray &page, TextKind kind = TextKind::Page, bool withLanguage = false)
{
    QStringList found;
    for (const CheckedWord &word : checkedWords(page, kind, QStringLiteral("en-US")))
        found.append(withLanguage ? word.word + QLatin1Char('/') + word.language : word.word);
    return found.join(QLatin1Char(' '));
}

} // namespace

class TestSpelling : public QObject {
    Q_OBJECT
private slots:
    void checkedWordsOfPages_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        const int page = int(TextKind::Page);
        QTest::newRow("the text between tags is spelt, tag and attribute names and values are not")
            << QByteArray("<p class=\"introo\" id=mainn>Helo world</p>") << page << QStringLiteral("Helo world");
        // Attribute words come at their place in the page, so Moar precedes the x inside the link.
        // The src, href and value texts give nothing.
        QTest::newRow("alt, title, placeholder and aria-label are read by people")
            << QByteArray("<img src=\"catt.png\" alt=\"A catt\"><a href=x title=\"Moar\">x</a>"
                          "<input placeholder=\"Naem\" aria-label=\"Labl\" value=\"vallue\">")
            << page << QStringLiteral("A catt Moar x Naem Labl");
        QTest::newRow("the description is read, other meta content is not")
            << QByteArray("<meta name=\"Description\" content=\"Abut us\"><meta name=keywords content=\"kwds\">")
            << page << QStringLiteral("Abut us");
        QTest::newRow("scripts, styles and comments are not text")
            << QByteArray("<script>var wrods = 1;</script><style>p { colr: red }</style><!-- a nott -->seen")
            << page << QStringLiteral("seen");
        // The nested b element must not end the skipping: foo is still inside code, and spelling
        // resumes after the closing code tag.
        QTest::newRow("code, kbd and samp hold machine text")
            << QByteArray("<p>Run <code>grep -rn <b>foo</b></code> and <kbd>ctrll</kbd> now</p>") << page
            << QStringLiteral("Run and now");
        // The whole run is dropped, not just the digit or underscore: mp3 leaves no mp, and
        // snake_case leaves neither half.
        QTest::newRow("words with digits or underscores are not words")
            << QByteArray("<p>mp3 R2D2 snake_case plain</p>") << page << QStringLiteral("plain");
        QTest::newRow("addresses and e-mail addresses are not words")
            << QByteArray("<p>see http://exmaple.org/pth or mee@exmaple.org and www.exmaple.com.</p>") << page
            << QStringLiteral("see or and");
        // Decimal 239 is ï and hexadecimal E9 is é. The soft hyphen vanishes from the word, and
        // the decoded ampersand is no letter and gives no word.
        QTest::newRow("character references are decoded, a soft hyphen joins")
            << QByteArray("<p>caf&eacute; na&#239;ve hy&shy;phen &amp; r&eacute;sum&#xE9;</p>") << page
            << QStringLiteral("café naïve hyphen résumé");
        QTest::newRow("a run of more than a hundred letters is no word")
            << (QByteArray("<p>") + QByteArray(150, 'Q') + " ok</p>") << page << QStringLiteral("ok");
        // An apostrophe counts only between letters: it is cut from the end of Dont' and from both
        // ends of 'quoted', while won't and the curly it’s stay whole.
        QTest::newRow("the title and apostrophes inside words")
            << QByteArray("<title>Dont' won't</title><p>'quoted' it’s</p>") << page
            << QStringLiteral("Dont won't quoted it’s");
        QTest::newRow("a style sheet: its comments only")
            << QByteArray("p { colr: red } /* a nott */ a:hovr {}") << int(TextKind::StyleSheet)
            << QStringLiteral("a nott");
        // In plain text nothing is decoded or skipped, so the tag name and the name inside the
        // reference both come out as words.
        QTest::newRow("a text document: every word, markup or not")
            << QByteArray("<p> plain &eacute;") << int(TextKind::Plain) << QStringLiteral("p plain eacute");
    }
    void checkedWordsOfPages()
    {
        QFETCH(QByteArray, page);
        QFETCH(int, kind);
        QFETCH(QString, expected);
        QCOMPARE(words(page, TextKind(kind)), expected);
    }

    void wordsAreFoundAtTheirBytes()
    {
        const QByteArray page = "<p>x caf&eacute; Straße</p>";
        const QList<CheckedWord> found = checkedWords(page, TextKind::Page, QStringLiteral("en"));
        QCOMPARE(found.size(), 3);
        // Positions count bytes of the raw page, not decoded letters: café covers bytes 5 to 16,
        // end excluded, eleven bytes for four letters.
        QCOMPARE(page.mid(found[1].begin, found[1].end - found[1].begin), QByteArray("caf&eacute;"));
        QCOMPARE(page.mid(found[2].begin, found[2].end - found[2].begin), QByteArray("Straße"));
        // Only the words that overlap a stretch, a word cut by it whole.
        const QList<CheckedWord> part = checkedWords(page, TextKind::Page, QStringLiteral("en"), 10, 11);
        // Bytes 10 to 11 lie inside the reference of café, yet the word is returned complete. Its
        // neighbours, ending at 4 and starting at 17, are left out.
        QCOMPARE(part.size(), 1);
        QCOMPARE(part[0].word, QStringLiteral("café"));
    }

    void langOfTheHoldingElementChoosesTheLanguage()
    {
        // The br has no end tag and must not disturb the span's French. The img's lang covers its
        // own alt text alone, the p's title inherits German, and text after the closing html tag
        // falls back to the default.
        const QByteArray page = "<html lang=\"de\"><p title=\"Titel\">Haus <span lang=\"fr-FR\">maison <br> café</span> "
                                "Maus <img alt=\"chat\" lang=fr></p></html><p>after";
        QCOMPARE(words(page, TextKind::Page, true),
                 QStringLiteral("Titel/de Haus/de maison/fr-FR café/fr-FR Maus/de chat/fr after/en-US"));
    }

    void dictionariesSpellInTheirLanguageAndEncoding()
    {
        TestDictionaries test;
        Dictionaries dictionaries(test.folders());
        // A bare language finds the file of a region, here de_DE, and the hyphen in de-DE below
        // matches the underscore in the file name.
        QVERIFY(dictionaries.has(QStringLiteral("de")));
        QVERIFY(dictionaries.isCorrect(QStringLiteral("de"), QStringLiteral("Straße")));
        QVERIFY(!dictionaries.isCorrect(QStringLiteral("de-DE"), QStringLiteral("house")));
        QVERIFY(dictionaries.isCorrect(QStringLiteral("en"), QStringLiteral("house")));
        // A Latin-1 dictionary is handed its words in Latin-1.
        QVERIFY(dictionaries.isCorrect(QStringLiteral("fr"), QStringLiteral("café")));
        QVERIFY(!dictionaries.isCorrect(QStringLiteral("fr"), QStringLiteral("cafe")));
        // Suggestions come out of the dictionary in its own encoding, so é has to be converted
        // back from Latin-1 to match.
        QVERIFY(dictionaries.suggestions(QStringLiteral("fr"), QStringLiteral("cafe")).contains(QStringLiteral("café")));
        const QStringList offered = dictionaries.suggestions(QStringLiteral("en-US"), QStringLiteral("recieve"));
        QVERIFY(offered.contains(QStringLiteral("receive")));
        QVERIFY(dictionaries.suggestions(QStringLiteral("en-US"), QStringLiteral("thier")).size() <= 7);
        // An added word is right everywhere, also in a dictionary loaded after.
        dictionaries.addWord(QStringLiteral("Velbrook"));
        QVERIFY(dictionaries.isCorrect(QStringLiteral("de"), QStringLiteral("Velbrook")));
        QVERIFY(dictionaries.isCorrect(QStringLiteral("fr"), QStringLiteral("Velbrook")));
    }

    void aMissingDictionaryNamesItsPackage()
    {
        TestDictionaries test;
        // The system folder is left out, so the result does not depend on which dictionaries the
        // machine has.
        Dictionaries dictionaries({test.dir.path()});
        QVERIFY(!dictionaries.has(QStringLiteral("pt-BR")));
        QCOMPARE(Dictionaries::packageFor(QStringLiteral("pt-BR")), QStringLiteral("hunspell-pt-br"));
        QCOMPARE(Dictionaries::packageFor(QStringLiteral("de_AT")), QStringLiteral("hunspell-de-at"));
        SpellingRequest request;
        request.text = "<p lang=pt-BR>palavra</p><p lang=de>Haus Hauss</p>";
        request.defaultLanguage = QStringLiteral("de");
        request.ignored = {};
        const SpelledPart part = spellPart(dictionaries, request, 0, -1);
        // A word whose language has no dictionary is reported by language and not as misspelt:
        // palavra is missing from the count below.
        QCOMPARE(part.missingLanguages, QStringList{QStringLiteral("pt-BR")});
        QCOMPARE(part.misspelt.size(), 1);
        QCOMPARE(part.misspelt[0].word, QStringLiteral("Hauss"));
        // A word let stand on the page is not reported.
        request.ignored = {QStringLiteral("Hauss")};
        QVERIFY(spellPart(dictionaries, request, 0, -1).misspelt.isEmpty());
    }

    void runnerReportsThePartsInOrder()
    {
        TestDictionaries test;
        SpellingRunner runner(std::make_shared<Dictionaries>(test.folders()));
        QList<SpelledPart> parts;
        connect(&runner, &SpellingRunner::spelled, this, [&parts](const SpelledPart &part) { parts.append(part); });
        SpellingRequest request;
        request.text = "<p>Haus Mauss</p><p>Huas</p>";
        request.defaultLanguage = QStringLiteral("de");
        // Byte 17 is the start of the second paragraph and -1 means to the end. The first part
        // therefore holds just Huas, while the second covers the whole text and reports Mauss and
        // Huas again.
        request.parts = {{17, -1}, {0, -1}};
        request.version = 7;
        runner.spell(request);
        runner.wait();
        // The receiver lives in this thread, so signals emitted from another thread wait as queued
        // events. Without this call the list could still be empty after wait().
        QCoreApplication::processEvents();
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts[0].misspelt.size(), 1);
        QCOMPARE(parts[0].misspelt[0].word, QStringLiteral("Huas"));
        QCOMPARE(parts[1].misspelt.size(), 2);
        QCOMPARE(parts[1].version, quint64(7));
    }

    void personalListKeptAcrossARestart()
    {
        QTemporaryDir dir;
        const QString file = PersonalWords::besideSettings(dir.filePath(QStringLiteral("velbrook.ini")));
        QCOMPARE(QFileInfo(file).dir().path(), dir.path());
        {
            // The inner scope ends this object before the file is changed from outside, so the
            // next one has to read its words from disk.
            PersonalWords list(file);
            QVERIFY(list.usable());
            QVERIFY(list.add(QStringLiteral("Velbrook")));
        }
        // Another instance added a word meanwhile: it is kept.
        {
            QFile other(file);
            QVERIFY(other.open(QIODevice::Append));
            other.write("Kwerty\n");
        }
        PersonalWords list(file);
        QCOMPARE(list.words(), (QStringList{QStringLiteral("Velbrook"), QStringLiteral("Kwerty")}));
        QVERIFY(list.add(QStringLiteral("naïveté")));
        // A fresh object reads the file while the first is still alive, so add() must already have
        // written all three words, accents included.
        QCOMPARE(PersonalWords(file).words().size(), 3);
    }

    void anUnreadableListIsNeverWrittenOver_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("corrupt") << QStringLiteral("corrupt");
        QTest::newRow("a folder") << QStringLiteral("folder");
    }
    void anUnreadableListIsNeverWrittenOver()
    {
        QFETCH(QString, what);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("words.txt"));
        // FF and FE never occur in valid UTF-8. The two good lines before them must not lead the
        // list to save a shortened file.
        const QByteArray corrupt = "one\ntwo\n\xFF\xFE three\n";
        if (what == QLatin1String("folder"))
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("words.txt")));
        else
            writeFile(file, corrupt);
        PersonalWords list(file);
        QVERIFY(!list.usable());
        QVERIFY(!list.problem().isEmpty());
        // The result tells whether the word was saved. False here still leaves the word in memory,
        // as the next check shows.
        QVERIFY(!list.add(QStringLiteral("word")));
        QVERIFY(list.words().contains(QStringLiteral("word"))); // for the rest of the run
        if (what == QLatin1String("folder")) {
            QVERIFY(QFileInfo(file).isDir());
        } else {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), corrupt);
        }
    }
};

// No widgets are used, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestSpelling)
#include "test_spelling.moc"
