// The search engine: literal text and regular expressions over UTF-8 text, whole words by the
// Unicode rule, matches within one line, invalid patterns, replacements with groups.
#include "editor/text_search.h"
#include "fetch.h"

#include <QTest>

using namespace velbrook;

namespace {

// The matched texts, in order.
QStringList matchesOf(const TextSearch &search, const QByteArray &text, qsizetype from = 0, qsizetype to = -1)
{
    // Match positions are byte offsets into the UTF-8 text, so the slice is cut from the byte
    // array and only then turned into a QString. With the default bounds, 0 and -1, the search
    // covers the whole text.
    QStringList found;
    search.forEachMatch(text, from, to, [&](const TextMatch &match) {
        found.append(QString::fromUtf8(text.mid(match.begin, match.end - match.begin)));
        // Returning true asks for the next match. The replacement test returns false instead, to
        // stop at the first.
        return true;
    });
    return found;
}

} // namespace

// Tables drive the plain finding and replacement cases; the other slots cover bounds, long lines,
// bad patterns and patterns that run away. Most go through matchesOf, so they compare matched
// texts, and the tests of direction compare byte offsets.
class TestTextSearch : public QObject {
    Q_OBJECT

private slots:
    void finds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("regex");
        QTest::addColumn<QStringList>("found");
        // Folding joins É with é but does not drop accents, so the plain e is not found.
        QTest::newRow("literal, case folded beyond A to Z") << "É é e" << "é" << false << false << false << QStringList{"É", "é"};
        QTest::newRow("literal, match case") << "Abc abc" << "abc" << true << false << false << QStringList{"abc"};
        // The "cat" inside "concatenate" has letters on both sides; only the last word counts.
        QTest::newRow("whole word: inside a word is no match") << "concatenate cat" << "cat" << false << true << false << QStringList{"cat"};
        // The é after "cat" is two bytes in UTF-8. A rule that knew only ASCII letters would see a
        // word end there and report two matches.
        QTest::newRow("whole word: letters of any script make words") << "caté cat" << "cat" << false << true << false << QStringList{"cat"};
        // These neighbours are also several bytes long, yet they are no letters, so both words are
        // whole.
        QTest::newRow("whole word: curly quotes and no-break spaces end words")
            << "“cat” cat\u00A0" << "cat" << false << true << false << QStringList{"cat", "cat"};
        QTest::newRow("regex groups and classes") << "<h1> <h22> <hx>" << "<h\\d+>" << false << false << true << QStringList{"<h1>", "<h22>"};
        QTest::newRow("regex \\w reads every script") << "naïve ok" << "\\w+" << false << false << true << QStringList{"naïve", "ok"};
        // In "concat" the pattern could match from its second c, but an n stands before it, so the
        // match does not start a word.
        QTest::newRow("regex whole word") << "cat cats concat" << "ca\\w*" << false << true << true << QStringList{"cat", "cats"};
        QTest::newRow("regex ^ and $ at line ends") << "ab\nab\n" << "^ab$" << false << false << true << QStringList{"ab", "ab"};
        // \s can match a line end, so the first alternative would fit "b", line end, "c" if
        // matches could cross lines. Only the "a" is left.
        QTest::newRow("regex: no match across a line end") << "a b\nc" << "b\\s+c|a" << false << false << true << QStringList{"a"};
        // The greedy \s+ takes the two spaces and stops before the line end, where it could
        // otherwise have gone on.
        QTest::newRow("regex: a match that would cross is found within its line") << "ab  \ncd" << "b\\s+" << false << false << true << QStringList{"b  "};
        // x* matches nothing at each position of "abc"; such matches never reach the callback.
        QTest::newRow("regex: empty matches are passed over") << "abc" << "x*" << false << false << true << QStringList{};
        // The emoji is four bytes in UTF-8 but two units in a QString, so an offset counted in one
        // form is wrong in the other. The second "ab" follows its emoji directly.
        QTest::newRow("regex after an emoji") << "😀 ab 😀ab" << "ab" << true << false << true << QStringList{"ab", "ab"};
        QTest::newRow("regex case folded") << "ÉCOLE école" << "école" << false << false << true << QStringList{"ÉCOLE", "école"};
    }
    void finds()
    {
        const TextSearch search(fetch<QString>("pattern"),
                                SearchOptions{fetch<bool>("matchCase"), fetch<bool>("wholeWord"), fetch<bool>("regex")});
        // An invalid pattern also finds nothing, so without this check a row that expects an empty
        // list could pass for the wrong reason.
        QVERIFY(search.errorText().isEmpty());
        QCOMPARE(matchesOf(search, fetch<QString>("text").toUtf8()), fetch<QStringList>("found"));
    }

    // The dialogs' search folds A to Z only.
    void dialogFoldingKeepsAccentsExact()
    {
        // The fourth option is the one set to false here. The table above leaves it at its
        // default, and there É does match é.
        const TextSearch search(QStringLiteral("é"), SearchOptions{false, false, false, false});
        QCOMPARE(matchesOf(search, QStringLiteral("É é").toUtf8()), QStringList{QStringLiteral("é")});
    }

    void forwardAndBackwardWithinBounds()
    {
        // Matches begin at 0, 3, 6 and 9; the line end is byte 5.
        const QByteArray text = QStringLiteral("ab ab\nab ab").toUtf8();
        // Literal and regular expression searches must agree on every position.
        for (const bool regex : {false, true}) {
            const TextSearch search(QStringLiteral("ab"), SearchOptions{true, false, regex});
            QCOMPARE(search.findForward(text, 1).begin, 3);
            QCOMPARE(search.findForward(text, 1, 4).begin, -1); // the match must lie within the bounds
            // The match at 9 ends at 11, past the starting point, so the nearest one that lies
            // wholly before it begins at 6.
            QCOMPARE(search.findBackward(text, 9).begin, 6);
            QCOMPARE(search.findBackward(text, 6).begin, 3);
            // With 4 as the lower bound, the match from 3 to 5 starts too early.
            QCOMPARE(search.findBackward(text, 6, 4).begin, -1);
            QVERIFY(search.matchesExactly(text, 3, 5));
            // Bytes 3 to 6 take in the line end, and an exact match allows nothing beyond the
            // matched text.
            QVERIFY(!search.matchesExactly(text, 3, 6));
        }
    }

    // Pieces of a long line are read one at a time; a match across the cut between them is whole.
    void longLinesAreReadInPieces()
    {
        QByteArray text;
        // No line end is ever added, so this is one line of at least three pieces, with cuts
        // falling inside it.
        while (text.size() < 3 * TextSearch::kPiece)
            text += "<td class=\"é\">x</td>";
        // Counted by plain byte search, independently of TextSearch: a match lost or reported
        // twice at a cut changes the number.
        const int expected = int(text.count("<td class"));
        const TextSearch regex(QStringLiteral("<td class=\"[^\"]+\">"), SearchOptions{true, false, true});
        QCOMPARE(matchesOf(regex, text).size(), expected);
        const TextSearch literal(QStringLiteral("<td class=\"é\">"), SearchOptions{true, false, false});
        QCOMPARE(matchesOf(literal, text).size(), expected);
        QCOMPARE(regex.findBackward(text, text.size()).begin, text.lastIndexOf("<td class"));
    }

    void invalidPatternSaysWhatAndWhere()
    {
        // The group is still open when the three characters run out, so the position reported is
        // 4, one past the last character.
        const TextSearch search(QStringLiteral("a(b"), SearchOptions{false, false, true});
        QVERIFY(!search.isUsable());
        QVERIFY2(search.errorText().endsWith(QStringLiteral(" at character 4")), qPrintable(search.errorText()));
        // An invalid expression finds nothing; it does not fall back to a literal search, though
        // the text is there.
        QVERIFY(matchesOf(search, "a(b").isEmpty());
        // Text that is no regular expression is searched as written.
        QCOMPARE(matchesOf(TextSearch(QStringLiteral("a(b"), SearchOptions{}), "a(b"), QStringList{"a(b"});
    }

    // A pattern that backtracks without end is stopped on its line; the lines after it are searched.
    void runawayPatternGivesUpOnItsLine()
    {
        // Forty letters can be split into "a" and "aa" in over a hundred million ways, and the "!"
        // makes each of them fail at $.
        const QByteArray text = QByteArray(40, 'a') + "!\naa\n";
        const TextSearch search(QStringLiteral("(a|aa)+$"), SearchOptions{true, false, true});
        QCOMPARE(matchesOf(search, text), QStringList{"aa"});
        // The list of matches alone would look complete; this flag tells the caller that a line
        // was abandoned.
        QVERIFY(search.gaveUp());
    }

    void replacement_data()
    {
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("expected");
        QTest::newRow("backslash groups") << "\\2-\\1" << "b-a";
        QTest::newRow("dollar groups and the whole match") << "$2$1[$0]" << "ba[ab]";
        QTest::newRow("line end and tab") << "\\1\\n\\t" << "a\n\t";
        // A doubled backslash or dollar gives one such sign, and a backslash before a letter
        // without a meaning stays, as in \q.
        QTest::newRow("signs themselves") << "\\\\$$ \\q" << "\\$ \\q";
        // Group 7 does not exist in the pattern and adds nothing, so only the "b" of group 2
        // remains.
        QTest::newRow("braced group, missing group") << "${2}$7" << "b";
    }
    void replacement()
    {
        const TextSearch search(QStringLiteral("(a)(b)"), SearchOptions{true, false, true});
        TextMatch match;
        // The callback copies the match out and stops: it covers bytes 1 to 3 of "xab", with "a"
        // and "b" as its groups.
        search.forEachMatch("xab", 0, -1, [&](const TextMatch &m) { match = m; return false; }, true);
        QCOMPARE(search.replacementFor(match, fetch<QString>("replacement")), fetch<QString>("expected"));
        // Without regular expressions the replacement goes in as written.
        QCOMPARE(TextSearch(QStringLiteral("ab"), SearchOptions{}).replacementFor(match, QStringLiteral("\\1$1")), QStringLiteral("\\1$1"));
    }
};

QTEST_MAIN(TestTextSearch)
#include "test_text_search.moc"
