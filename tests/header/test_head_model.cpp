// Reading a page's head as markup and writing values back, without the editor: what is read
// from each way of writing an item, what is left unread, and how a value is quoted.
#include "fetch.h"
#include "header/head_model.h"

#include <QTest>

using namespace velbrook;

namespace {

// title, author, keywords, description, base, style sheet, refresh seconds and URL, background,
// text, bgcolor, link, alink, vlink
QStringList valuesOf(const HeaderValues &v)
{
    // The order must match the keys list in expectedValues, because the two lists are compared
    // position by position. The refresh delay is turned into text so that one string list can hold
    // all the values.
    return {v.title, v.author, v.keywords, v.description, v.base, v.styleSheet,
            QString::number(v.refreshSeconds), v.refreshUrl, v.background, v.textColor,
            v.bgColor, v.linkColor, v.aLinkColor, v.vLinkColor};
}

// Names of the items the reader gave up on, in the order it recorded them. The tables compare them
// as a list, so a change in that order fails a row too.
QStringList unreadableNames(const HeadModel &head)
{
    QStringList names;
    for (const UnreadableItem &item : head.unreadable)
        names << headerItemName(item.item);
    return names;
}

// The values of an empty page with some set: "author=Ann".
QStringList expectedValues(const QStringList &set)
{
    // A key's position here is the position of its value in valuesOf, so both lists change
    // together. A row may use just these keys: an unknown one gives indexOf -1, which is no valid
    // index into values.
    static const QStringList keys{"title", "author", "keywords", "description", "base", "sheet", "seconds",
                                  "url", "background", "text", "bgcolor", "link", "alink", "vlink"};
    // The strings start out null, which compares equal to empty, so a field counts as unset either
    // way.
    QStringList values(keys.size());
    // Position 6 is "seconds". valuesOf prints an untouched delay as "0", not as an empty text.
    values[6] = QStringLiteral("0");
    // The split is at the first = alone, so a value may hold more of them: "base=a=b" would set
    // base to "a=b".
    for (const QString &pair : set)
        values[keys.indexOf(pair.section(QLatin1Char('='), 0, 0))] = pair.section(QLatin1Char('='), 1);
    return values;
}

} // namespace

// Qt Test runs each slot once per row of the _data slot with the same name. One table of pages
// serves both reading and writing back; quoting is tested apart, on single values.
class TestHeadModel : public QObject {
    Q_OBJECT

private slots:
    // A row lists just the values that differ from an empty page, plus the names of items expected
    // to be unreadable. Anything read by mistake therefore fails the row as well.
    void reading_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("unreadable");
        QTest::newRow("quotes of both kinds and none")
            << "<title>T</title><meta name=author content='A \"B\"'><meta name=\"keywords\" content=k1,k2>"
            << expectedValues({"title=T", "author=A \"B\"", "keywords=k1,k2"}) << QStringList{};
        QTest::newRow("spaces around = and between attributes")
            << "<meta\n  name = \"description\"\n  content = \"D\"\n>" << expectedValues({"description=D"}) << QStringList{};
        // The slash before > belongs to the unquoted value, not to a self-closing tag: "s.css/"
        // keeps it.
        QTest::newRow("an unquoted value may end in a slash")
            << "<base href=/site/><link rel=stylesheet href=s.css/>" << expectedValues({"base=/site/", "sheet=s.css/"})
            << QStringList{};
        QTest::newRow("> inside a quoted value")
            << "<meta content=\"a > b\" name=author><title>x</title>" << expectedValues({"author=a > b", "title=x"})
            << QStringList{};
        QTest::newRow("the first of each counts")
            << "<title>1</title><title>2</title><meta name=author content=a><meta name=author content=b>"
               "<link rel=stylesheet href=a.css><link rel=stylesheet href=b.css>"
            << expectedValues({"title=1", "author=a", "sheet=a.css"}) << QStringList{};
        // rel is taken as a list of words without regard to case. "alternate stylesheet" is
        // refused although it holds the word, while "Preload StyleSheet" is accepted, so p.css is
        // the first that counts.
        QTest::newRow("other links are not the style sheet")
            << "<link rel=icon href=i.png><link rel=\"alternate stylesheet\" href=alt.css><link rel=\"Preload StyleSheet\" href=p.css>"
            << expectedValues({"sheet=p.css"}) << QStringList{};
        // As the first title counts, reading either skipped one would give "no" here.
        QTest::newRow("comments, declarations and script text skipped")
            << "<!DOCTYPE html><!-- <title>no</title> --><?xml x?><script>'<title>no</title>'</script>"
               "<style>p{}</style><title>yes</title>"
            << expectedValues({"title=yes"}) << QStringList{};
        // The hidden author is not listed as unreadable either, unlike a tag that is cut short.
        QTest::newRow("an unterminated comment hides the rest")
            << "<title>a</title><!-- <meta name=author content=x>" << expectedValues({"title=a"}) << QStringList{};
        QTest::newRow("a < that opens no tag")
            << "<title>a<b</title><meta name=author content=\"x<y\">" << expectedValues({"title=a<b", "author=x<y"})
            << QStringList{};
        // The end of the head stops the search for head items but not the search for the body tag,
        // whose attributes are still read.
        QTest::newRow("items after </head> are not the head's")
            << "<head></head><title>late</title><body bgcolor=red>" << expectedValues({"bgcolor=red"}) << QStringList{};
        QTest::newRow("items after the body tag are not read")
            << "<body><title>in body</title></body>" << expectedValues({}) << QStringList{};
        QTest::newRow("body attributes in any case and order")
            << "<BODY VLink=#00f Background='b g.gif' onload=x TEXT=\"#000\" bgColor=white LINK=blue ALINK=red>"
            << expectedValues({"vlink=#00f", "background=b g.gif", "text=#000", "bgcolor=white", "link=blue", "alink=red"})
            << QStringList{};
        // If the start of the name were enough, bodyx would come first and give red.
        QTest::newRow("a tag named like body is not the body")
            << "<bodyx text=red><body text=blue>" << expectedValues({"text=blue"}) << QStringList{};
        QTest::newRow("refresh: delay and address")
            << "<meta http-equiv=REFRESH content=\"5;URL='a b.html'\">" << expectedValues({"seconds=5", "url=a b.html"})
            << QStringList{};
        QTest::newRow("refresh: a delay alone")
            << "<meta http-equiv=\"refresh\" content=\" 30 \">" << expectedValues({"seconds=30"}) << QStringList{};
        QTest::newRow("refresh: comma and no url=")
            << "<meta http-equiv=refresh content=\"2, next.html\">" << expectedValues({"seconds=2", "url=next.html"})
            << QStringList{};
        // Neither part is taken: the delay stays 0 and the address stays empty, although "a" could
        // be read by itself.
        QTest::newRow("refresh: not a whole number of seconds")
            << "<meta http-equiv=refresh content=\"1.5; url=a\">" << expectedValues({}) << QStringList{"refresh"};
        // Items fail one by one: link is still read from the same body tag whose text attribute is
        // refused.
        QTest::newRow("values over two lines are not read")
            << "<title>a\nb</title><meta name=keywords content=\"k\nl\"><body text=\"r\ned\" link=blue>"
            << expectedValues({"link=blue"}) << QStringList{"title", "keywords", "text color"};
        QTest::newRow("a meta tag without its >")
            << "<title>t</title><meta name=author content=\"A\"" << expectedValues({"title=t"}) << QStringList{"author"};
        // With the quote open, the > belongs to the value, so the tag has no end.
        QTest::newRow("a value whose quote never closes")
            << "<title>t</title><meta name=author content=\"A>" << expectedValues({"title=t"}) << QStringList{"author"};
        QTest::newRow("characters are kept as written")
            << "<title>Tom &amp; Jerry</title><meta name=author content=\"Zo&euml;\">"
            << expectedValues({"title=Tom &amp; Jerry", "author=Zo&euml;"}) << QStringList{};
    }
    // Both comparisons are needed: an unreadable item must be named in the list and must also
    // leave its value at the default.
    void reading()
    {
        const HeadModel head = readHead(fetch<QString>("page"));
        QCOMPARE(valuesOf(head.values), fetch<QStringList>("values"));
        QCOMPARE(unreadableNames(head), fetch<QStringList>("unreadable"));
    }

    // Writing back what was read changes nothing, whatever the page.
    void unchangedValuesGiveNoEdits_data()
    {
        // Sharing the table means that a page added for reading is checked for writing back too.
        reading_data();
    }
    // Rows with unreadable items matter most here. Their values come back empty, and that must not
    // be taken as a wish to clear the text in the page.
    void unchangedValuesGiveNoEdits()
    {
        const QString page = fetch<QString>("page");
        const HeadModel head = readHead(page);
        const HeaderEdits edits = headerEdits(page, head, head.values);
        QVERIFY(edits.edits.isEmpty());
        QVERIFY(edits.unplaced.isEmpty());
    }

    void quoting_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("quote"); // empty: the value was unquoted
        QTest::addColumn<QString>("written");
        QTest::newRow("plain, unquoted") << "/site/" << "" << "/site/";
        QTest::newRow("needs quotes: blank") << "a b" << "" << "\"a b\"";
        // An empty value can't go without quotes, since HTML would take whatever follows the = as
        // the value.
        QTest::newRow("needs quotes: empty") << "" << "" << "\"\"";
        QTest::newRow("needs quotes: > and =") << "a>b=c" << "" << "\"a>b=c\"";
        QTest::newRow("keeps its quote") << "x" << "'" << "'x'";
        QTest::newRow("the other quote when it holds its own") << "it's" << "'" << "\"it's\"";
        // The original quote is kept, and just that character is replaced inside the value; the
        // apostrophe stays as it is. The next row is the mirror case.
        QTest::newRow("both quotes: the quote as a reference") << "say \"it's\"" << "\"" << "\"say &quot;it's&quot;\"";
        QTest::newRow("both quotes in single quotes") << "say \"it's\"" << "'" << "'say \"it&#39;s\"'";
    }
    void quoting()
    {
        const QString quote = fetch<QString>("quote");
        // A null QChar stands for an unquoted value. The empty test comes first because an empty
        // string has no character 0.
        QCOMPARE(attributeValueText(fetch<QString>("value"), quote.isEmpty() ? QChar() : quote[0]), fetch<QString>("written"));
    }
};

// The moc include has to follow the class, because the class is declared in a source file and not
// in a header.
QTEST_MAIN(TestHeadModel)
#include "test_head_model.moc"
