// The markup knowledge behind the typing aids, on small pages: what typing ">" or "</" adds,
// which tag pairs with which, what completion offers, which colours a page holds and how a
// picked colour is written back. "|" in a page marks the caret.
#include "typing/colour_values.h"
#include "typing/completion.h"
#include "typing/html_context.h"
#include "typing/wrap_tag.h"

#include "fetch.h"

#include <QTest>

using namespace velbrook::typing;

namespace {

// The page without its "|", and where the "|" stood.
std::pair<QByteArray, qsizetype> caretPage(const QByteArray &marked)
{
    // Only the first bar is taken out, and what stands before it does not move, so its index is
    // also the caret's offset in the cleaned page: "<p>Some <b|" gives "<p>Some <b" and 10, the
    // end of the text.
    const qsizetype pos = marked.indexOf('|');
    // A row without a bar would give -1, which is no position; builds that keep Q_ASSERT stop
    // here.
    Q_ASSERT(pos >= 0);
    QByteArray page = marked;
    page.remove(pos, 1);
    return {page, pos};
}

// More text than the aids read around the caret at first: closed paragraphs.
QByteArray farFiller()
{
    // One paragraph is 14 bytes and is repeated a window's eighth times, which makes about 1.75
    // windows of text. Each one is closed, so the filler leaves no element open and changes no
    // expected answer.
    return QByteArray("<p>filler</p>\n").repeated(int(kContextWindow / 8));
}

// Keeps the order of the items, though the tests that use it only ask whether a name is there.
QStringList names(const Completions &c)
{
    QStringList list;
    for (const CompletionItem &i : c.items)
        list.append(i.name);
    return list;
}

} // namespace

// Qt Test runs each slot once for every row that the slot of the same name with "_data" adds, and
// a slot without one runs once. The slots share no state; each builds its text from its own row,
// so rows can be added or moved freely.
class TestTypingLogic : public QObject {
    Q_OBJECT

private slots:
    // The caret stands where ">" is about to be typed, so the pages do not hold that ">" yet. The
    // second column is what must be added after it; an empty one means that nothing is added.
    void closingTagOnGreaterThan_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QByteArray>("closing");
        QTest::newRow("plain element") << QByteArray("<p>Some <b|") << QByteArray("</b>");
        QTest::newRow("upper-case name gives lower-case") << QByteArray("<DIV|") << QByteArray("</div>");
        // The ">" inside the quoted title must not end the tag, or the caret would seem to stand
        // in text and no closing tag would be added.
        QTest::newRow("with attributes") << QByteArray("<a href=\"x.htm\" title='a > b'|") << QByteArray("</a>");
        QTest::newRow("after an unquoted value") << QByteArray("<font color=red|") << QByteArray("</font>");
        QTest::newRow("after a space") << QByteArray("<span |") << QByteArray("</span>");
        QTest::newRow("nested in others") << QByteArray("<ul><li><em>x</em><strong|") << QByteArray("</strong>");
        // The "<b" in the script is script text and opens no element, while the tag after
        // "</script>" is markup again.
        QTest::newRow("after a closed script") << QByteArray("<script>a<b</script><i|") << QByteArray("</i>");
        QTest::newRow("after a comment") << QByteArray("<!-- <b> --><u|") << QByteArray("</u>");
        QTest::newRow("custom element") << QByteArray("<my-card|") << QByteArray("</my-card>");
        // Void elements have no end tag, so nothing may be added for them. Obsolete ones such as
        // "basefont" and "spacer" count too.
        for (const char *name : {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta",
                                 "source", "track", "wbr", "param", "basefont", "frame", "spacer"}) {
            // The name is tried once bare after some text, as in "x <br|", and once with an
            // unquoted attribute, as in "<br id=a|", since the name then no longer touches the
            // caret. Starting from a QByteArray is what makes "+" join the pieces.
            QTest::addRow("void %s", name) << QByteArray("x <") + name + "|" << QByteArray();
            QTest::addRow("void %s with attribute", name) << QByteArray("<") + name + " id=a|" << QByteArray();
        }
        QTest::newRow("void in capitals") << QByteArray("<BR|") << QByteArray();
        QTest::newRow("in a comment") << QByteArray("<!-- <b|") << QByteArray();
        QTest::newRow("in a double-quoted value") << QByteArray("<a title=\"<b|") << QByteArray();
        QTest::newRow("in a single-quoted value") << QByteArray("<a title='x|") << QByteArray();
        QTest::newRow("in script") << QByteArray("<script>if (a <b|") << QByteArray();
        // The attribute must not hide that this is a script: "<div" in it is code, just as in the
        // row before.
        QTest::newRow("in script with attributes") << QByteArray("<script type=\"module\">let t = <div|") << QByteArray();
        QTest::newRow("in style") << QByteArray("<style>p <b|") << QByteArray();
        QTest::newRow("closing tag") << QByteArray("<b>x</b|") << QByteArray();
        // A slash right before the caret closes the tag itself, so no end tag may follow.
        QTest::newRow("self-closing tag") << QByteArray("<div/|") << QByteArray();
        QTest::newRow("self-closing after attribute") << QByteArray("<svg width=\"2\" /|") << QByteArray();
        QTest::newRow("doctype") << QByteArray("<!DOCTYPE html|") << QByteArray();
        // A "<" with no name after it starts no tag, so there is no element to close.
        QTest::newRow("lone less-than") << QByteArray("a <|") << QByteArray();
        QTest::newRow("text") << QByteArray("a > b|") << QByteArray();
    }
    void closingTagOnGreaterThan()
    {
        QFETCH(QByteArray, page);
        QFETCH(QByteArray, closing);
        const auto [text, pos] = caretPage(page);
        // A null and an empty QByteArray compare equal, so rows that expect nothing accept either.
        QCOMPARE(closingTagForGreaterThan(text, pos), closing);
    }

    // The page ends with the "<" already typed and the caret after it, but without the slash. The
    // expected text is what follows the slash: "p>" makes "</p>" in all. Empty means that nothing
    // is open or that the caret is not in markup.
    void endTagOnSlash_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QByteArray>("completion");
        QTest::newRow("innermost open") << QByteArray("<div><p>text<|") << QByteArray("p>");
        QTest::newRow("after closed children") << QByteArray("<div><p>x</p><br><img src=a><|") << QByteArray("div>");
        QTest::newRow("unclosed list items") << QByteArray("<ul><li>a<li>b<|") << QByteArray("li>");
        // "</ul>" ends the list and the item still open in it. The first item was already ended by
        // the second, so nothing is left to close.
        QTest::newRow("list items ended by the list") << QByteArray("<ul><li>a<li>b</ul><|") << QByteArray();
        // "<div>" ends the open paragraph and "</div>" then ends the division, which leaves only
        // the section. Were the paragraph kept open, the answer would wrongly be "p>".
        QTest::newRow("paragraph ended by a division") << QByteArray("<section><p>a<div>b</div><|") << QByteArray("section>");
        // The new "<tr>" ends the cell and the row around it, so the innermost open element is the
        // new row and not the cell.
        QTest::newRow("cell and row ended by a new row") << QByteArray("<table><tr><td>a<tr><|") << QByteArray("tr>");
        QTest::newRow("cell ended by a cell") << QByteArray("<tr><th>a<td>b<|") << QByteArray("td>");
        // "<tbody>" ends three elements at once, the cell, its row and the "thead", but not the
        // table that holds them.
        QTest::newRow("table part ended by another") << QByteArray("<table><thead><tr><td>a<tbody><|") << QByteArray("tbody>");
        QTest::newRow("option ended by a group") << QByteArray("<select><option>a<optgroup><|") << QByteArray("optgroup>");
        QTest::newRow("term ended by its definition") << QByteArray("<dl><dt>a<dd><|") << QByteArray("dd>");
        QTest::newRow("paragraph ended by a list") << QByteArray("<div><p>a<ul><|") << QByteArray("ul>");
        // The counterpart of the rows above: a "span" may stand inside a paragraph, so it does not
        // end it.
        QTest::newRow("paragraph kept by a phrase") << QByteArray("<p>a<span>b</span><|") << QByteArray("p>");
        QTest::newRow("names in capitals") << QByteArray("<DIV><P>a</P><|") << QByteArray("div>");
        QTest::newRow("long custom name") << QByteArray("<my-very-long-custom-element><|")
                                          << QByteArray("my-very-long-custom-element>");
        // "</b>" has no start tag to pair with, so it must leave the open "em" as it is.
        QTest::newRow("stray end tag ignored") << QByteArray("<em>a</b><|") << QByteArray("em>");
        QTest::newRow("tags in a comment ignored") << QByteArray("<b><!-- <i> --><|") << QByteArray("b>");
        // Inside a script only its own end tag counts as markup, so "<" there can be completed to
        // "</script>" even though it may be a comparison.
        QTest::newRow("script's own end tag") << QByteArray("<script>if (a<|") << QByteArray("script>");
        QTest::newRow("nothing open") << QByteArray("<p>a</p><|") << QByteArray();
        QTest::newRow("in a comment") << QByteArray("<b><!-- <|") << QByteArray();
        QTest::newRow("in a value") << QByteArray("<b><a title=\"<|") << QByteArray();
        // Start tags further back than the aids usually read (the filler is closed paragraphs).
        const QByteArray filler = farFiller();
        // The start tag lies about 1.75 windows before the caret, so a reading that stops at the
        // usual window would find nothing open.
        QTest::newRow("far start tag") << "<section>" + filler + "<|" << QByteArray("section>");
        QTest::newRow("far list item") << "<ul><li>" + filler + "<|" << QByteArray("li>");
        // "</div>" ends the paragraph too, but that shows only once the far "<div>" is known. From
        // the near text alone it would look like a stray end tag and "p>" would be offered.
        QTest::newRow("far element closes those inside") << "<div>" + filler + "<p>a</div><|" << QByteArray();
        QTest::newRow("stray end tag near, start far") << "<em>" + filler + "a</b><|" << QByteArray("em>");
        QTest::newRow("nothing open, far or near") << filler + "<|" << QByteArray();
    }
    void endTagOnSlash()
    {
        QFETCH(QByteArray, page);
        QFETCH(QByteArray, completion);
        const auto [text, pos] = caretPage(page);
        QCOMPARE(endTagForSlash(text, pos), completion);
    }

    // Rows without braces expect no partner, which leaves both partner offsets at -1.
    void matching_data()
    {
        // "[" and "]" stand around the tag the caret is in, "{" and "}" around the partner.
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<int>("status");
        QTest::newRow("start to end") << QByteArray("[<d|iv>]a<p>b</p>{</div>}") << int(TagMatch::Matched);
        QTest::newRow("end to start") << QByteArray("{<div>}a<div>b</div>[</d|iv>]") << int(TagMatch::Matched);
        // The inner pair must be counted off first: the first "</div>" belongs to the inner start
        // tag, so the partner is the second one, at offset 16.
        QTest::newRow("nested same name") << QByteArray("[<di|v>]<div></div>{</div>}") << int(TagMatch::Matched);
        QTest::newRow("names in other case") << QByteArray("[<D|iv>]<DIV></div>{</DIV>}") << int(TagMatch::Matched);
        QTest::newRow("custom element") << QByteArray("[<my-widget|>]<my-widget></my-widget>{</my-widget>}")
                                        << int(TagMatch::Matched);
        // A caret just behind the ">" still belongs to the tag it touches.
        QTest::newRow("caret right after the tag") << QByteArray("[<b>|]{</b>}") << int(TagMatch::Matched);
        QTest::newRow("void inside") << QByteArray("[<p|>]<br><img src=x>{</p>}") << int(TagMatch::Matched);
        // The "</p>" in the comment and the one in the script string are not tags, so the partner
        // is the last one.
        QTest::newRow("comment and script inside") << QByteArray("[<p|>]<!-- </p> --><script>'</p>'</script>{</p>}")
                                                   << int(TagMatch::Matched);
        // The second "<li>" ends the first, so "</li>" pairs with the second and the item at the
        // caret has no end tag of its own.
        QTest::newRow("unclosed item") << QByteArray("<ul>[<l|i>]a<li>b</li></ul>") << int(TagMatch::Unmatched);
        QTest::newRow("stray end tag") << QByteArray("<p>a</p>[</d|iv>]") << int(TagMatch::Unmatched);
        QTest::newRow("never closed") << QByteArray("[<sec|tion>]<p>a</p>") << int(TagMatch::Unmatched);
    }
    void matching()
    {
        QFETCH(QByteArray, page);
        QByteArray text;
        // Offsets a page does not mark stay at -1, which is also what the result must hold for a
        // missing partner.
        qsizetype caret = -1, self[2] = {-1, -1}, partner[2] = {-1, -1};
        // Marks are not copied, so the text's size at a mark is the offset of the next real byte.
        // In the first row "[" gives 0, "|" 2, "]" 5, "{" 14 and "}" 20: the tag is 0 to 5 and its
        // partner 14 to 20, the ends exclusive.
        for (char c : page) {
            switch (c) {
            case '|': caret = text.size(); break;
            case '[': self[0] = text.size(); break;
            case ']': self[1] = text.size(); break;
            case '{': partner[0] = text.size(); break;
            case '}': partner[1] = text.size(); break;
            default: text.append(c);
            }
        }
        // These pages are far shorter than 65536 bytes, so a limited reading must give the same
        // answer as one without a limit, including for tags with no partner.
        for (qsizetype window : {qsizetype(-1), qsizetype(1 << 16)}) {
            const std::optional<TagMatch> m = matchTagAt(text, caret, window);
            QVERIFY(m);
            QCOMPARE(int(m->status), fetch<int>("status"));
            QCOMPARE(m->begin, self[0]);
            QCOMPARE(m->end, self[1]);
            QCOMPARE(m->partnerBegin, partner[0]);
            QCOMPARE(m->partnerEnd, partner[1]);
        }
    }

    // No result at all differs from the Unmatched status: that is for a tag that could have a
    // partner and lacks one. In these pages the caret is in no tag, or in one that never has a
    // partner.
    void noMatchOutsideTags_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::newRow("text") << QByteArray("<b>te|xt</b>");
        QTest::newRow("void element") << QByteArray("<p><b|r></p>");
        QTest::newRow("in a comment") << QByteArray("<!-- <b|> --></b>");
        QTest::newRow("in script") << QByteArray("<script>x = '<b|>'</script>");
    }
    void noMatchOutsideTags()
    {
        QFETCH(QByteArray, page);
        const auto [text, pos] = caretPage(page);
        QVERIFY(!matchTagAt(text, pos, -1));
    }

    // The tags are 5000 bytes apart and the window is 1000, so neither finds the other, whether
    // looking ahead or back. The answer must then be Unknown, as Unmatched would claim that no
    // partner exists. Without a limit the pair is found.
    void partnerBeyondTheWindowIsUnknown()
    {
        const QByteArray filler(5000, 'x');
        const QByteArray text = "<div>" + filler + "</div>";
        QCOMPARE(int(matchTagAt(text, 2, 1000)->status), int(TagMatch::Unknown));
        QCOMPARE(int(matchTagAt(text, text.size() - 2, 1000)->status), int(TagMatch::Unknown));
        QCOMPARE(int(matchTagAt(text, 2, -1)->status), int(TagMatch::Matched));
    }

    void farPartners_data()
    {
        // The caret is at the "|"; the partner's "<" is at the "^", or there is none.
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<int>("nearStatus"); // reading the usual window back
        QTest::addColumn<int>("status");     // reading back from the start of the text
        const QByteArray filler = farFiller();
        // The end tag is found even in the near reading, because the test limits only how far back
        // it reads, not how far ahead.
        QTest::newRow("start tag, end far ahead") << "<d|iv>" + filler + "^</div>" << int(TagMatch::Matched) << int(TagMatch::Matched);
        QTest::newRow("end tag, start far back") << "^<div>" + filler + "</d|iv>" << int(TagMatch::Unknown) << int(TagMatch::Matched);
        // The first "</div>" closes the inner division, so the tag at the caret pairs with the
        // outer start tag at offset 0. Near the caret neither start tag is in sight.
        QTest::newRow("same name nested far") << "^<div><div>" + filler + "</div></d|iv>" << int(TagMatch::Unknown)
                                              << int(TagMatch::Matched);
        // An end tag whose start lies beyond the window ends the elements inside it as well.
        QTest::newRow("start tag ended from far back") << "<div>" + filler + "<b|>x</div></b>" << int(TagMatch::Unknown)
                                                       << int(TagMatch::Unmatched);
        QTest::newRow("end tag ended from far back") << "<div>" + filler + "<b>x</div></b|>" << int(TagMatch::Unknown)
                                                     << int(TagMatch::Unmatched);
        // Both tags of the pair lie within the window and the "</div>" stands before them, so its
        // far start tag does not matter.
        QTest::newRow("near pair beside a far end tag") << "<div>" + filler + "</div>^<b>x</b|>" << int(TagMatch::Matched)
                                                        << int(TagMatch::Matched);
    }
    void farPartners()
    {
        QFETCH(QByteArray, page);
        QByteArray text = page;
        // The order matters: "^" is taken out before the caret is looked up, so the caret's offset
        // is already right. The partner's offset still counts the bar when it stands behind it, as
        // in the first row, and is moved back by one below. Without a "^" it is -1 and stays so.
        qsizetype partner = text.indexOf('^');
        if (partner >= 0)
            text.remove(partner, 1);
        const qsizetype caret = text.indexOf('|');
        text.remove(caret, 1);
        if (partner > caret)
            --partner;
        // The third argument limits the reading back and the fourth the reading ahead, where -1
        // sets no limit. The first row depends on this, its end tag being about 1.75 windows
        // ahead.
        const std::optional<TagMatch> near = matchTagAt(text, caret, kContextWindow, -1);
        QVERIFY(near);
        QCOMPARE(int(near->status), fetch<int>("nearStatus"));
        const std::optional<TagMatch> whole = matchTagAt(text, caret, -1, -1);
        QVERIFY(whole);
        QCOMPARE(int(whole->status), fetch<int>("status"));
        if (whole->status == TagMatch::Matched)
            QCOMPARE(whole->partnerBegin, partner);
        // Rows whose near status is Unknown may still mark a partner for the whole reading, so the
        // offset is compared only where the near reading claims a match.
        if (near->status == TagMatch::Matched)
            QCOMPARE(near->partnerBegin, partner);
    }

    // "offered" and "notOffered" are samples, not full lists: further names may be offered without
    // failing a row. "word" is the part already typed before the caret, which a chosen name would
    // replace.
    void completion_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<bool>("styleSheet");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QStringList>("notOffered");
        QTest::addColumn<QByteArray>("word");
        const auto list = [](std::initializer_list<const char *> items) {
            QStringList l;
            for (const char *i : items)
                l.append(QString::fromLatin1(i));
            return l;
        };
        QTest::newRow("elements after <") << QByteArray("<body><|") << false
                                           << list({"main", "picture", "track", "section", "center"}) << list({}) << QByteArray("");
        QTest::newRow("elements by prefix") << QByteArray("<body><pi|") << false << list({"picture"}) << list({"main"}) << QByteArray("pi");
        QTest::newRow("attributes of img") << QByteArray("<img |") << false << list({"srcset", "alt", "loading", "class", "id"})
                                           << list({"href"}) << QByteArray("");
        // "src" fits the typed "sr" but is already given in the tag, so it must be left out, while
        // "srcset" stays. "alt" is missing because of the prefix alone.
        QTest::newRow("attributes by prefix") << QByteArray("<img src=\"a.png\" sr|") << false << list({"srcset"})
                                              << list({"src", "alt"}) << QByteArray("sr");
        QTest::newRow("attributes of source") << QByteArray("<picture><source s|") << false << list({"srcset", "sizes"}) << list({}) << QByteArray("s");
        QTest::newRow("attribute values") << QByteArray("<track kind=\"|") << false << list({"subtitles", "captions", "chapters"})
                                          << list({}) << QByteArray("");
        // The value has no quotes, so the word must start right after the equals sign.
        QTest::newRow("values by prefix") << QByteArray("<img loading=la|") << false << list({"lazy"}) << list({"eager"}) << QByteArray("la");
        QTest::newRow("free values") << QByteArray("<img alt=\"|") << false << list({}) << list({"lazy"}) << QByteArray("");
        QTest::newRow("CSS properties in style") << QByteArray("<style>p { col|") << false << list({"color", "column-count"})
                                                 << list({"display"}) << QByteArray("col");
        QTest::newRow("CSS values in style") << QByteArray("<style>\np {\n  display: |") << false << list({"flex", "grid", "none", "block"})
                                             << list({"color"}) << QByteArray("");
        // The semicolon ends the first declaration, so the value belongs to "text-align" and not
        // to "color". "left" is one of its values but does not start with "c".
        QTest::newRow("CSS values after a declaration") << QByteArray("<style>p{color:red; text-align:c|") << false << list({"center"})
                                                        << list({"left"}) << QByteArray("c");
        // Outside the braces a colon belongs to a selector, so "ho" is not the start of a value.
        QTest::newRow("no CSS in a selector") << QByteArray("<style>a:ho|") << false << list({}) << list({"hover", "color"}) << QByteArray();
        // A style attribute holds declarations without braces, so properties are offered from its
        // start and after each semicolon.
        QTest::newRow("CSS in a style attribute") << QByteArray("<p style=\"margin: 0; disp|") << false << list({"display"}) << list({}) << QByteArray("disp");
        QTest::newRow("CSS values in a style attribute") << QByteArray("<p style=\"display:|") << false << list({"inline-block"}) << list({}) << QByteArray("");
        // With the flag set the page is CSS from its first byte, with no style element around it.
        // The hyphen is part of the word, so "font-w" is replaced as a whole.
        QTest::newRow("style sheet page") << QByteArray("body {\n  font-w|") << true << list({"font-weight"}) << list({}) << QByteArray("font-w");
        QTest::newRow("style sheet values") << QByteArray("h1 { font-weight: |") << true << list({"bold", "normal"}) << list({}) << QByteArray("");
        QTest::newRow("nothing in text") << QByteArray("<p>some te|") << false << list({}) << list({"main"}) << QByteArray();
        QTest::newRow("nothing in script") << QByteArray("<script>var a = <|") << false << list({}) << list({"main"}) << QByteArray();
        QTest::newRow("nothing in a comment") << QByteArray("<!-- <|") << false << list({}) << list({"main"}) << QByteArray();
    }
    void completion()
    {
        QFETCH(QByteArray, page);
        QFETCH(bool, styleSheet);
        QFETCH(QStringList, offered);
        QFETCH(QStringList, notOffered);
        QFETCH(QByteArray, word);
        const auto [text, pos] = caretPage(page);
        const Completions c = completionsAt(text, pos, styleSheet ? PageKind::StyleSheet : PageKind::Html);
        const QStringList got = names(c);
        for (const QString &name : offered)
            QVERIFY2(got.contains(name), qPrintable(name + QStringLiteral(" missing from ") + got.join(u' ').left(300)));
        for (const QString &name : notOffered)
            QVERIFY2(!got.contains(name), qPrintable(name));
        // QByteArray() is null and skips this check, while QByteArray("") is empty but not null
        // and demands that the word start exactly at the caret. Rows where nothing can be
        // completed use the null one.
        if (!word.isNull())
            QCOMPARE(text.sliced(c.wordBegin, pos - c.wordBegin), word);
        if (offered.isEmpty())
            QVERIFY(got.isEmpty() || !notOffered.isEmpty());
    }

    void completionDescribesAndPutsObsoleteLast()
    {
        // Offset 7 is right after the last "<", so the whole list of elements is returned with no
        // prefix to narrow it.
        const Completions c = completionsAt("<body><", 7, PageKind::Html);
        QVERIFY(!c.items.isEmpty());
        bool seenObsolete = false;
        for (const CompletionItem &i : c.items) {
            QVERIFY2(!i.description.isEmpty(), qPrintable(i.name));
            QVERIFY2(!i.description.contains(u'\n'), qPrintable(i.name));
            // Once an obsolete entry has been seen, a current one after it fails. The flag is
            // updated only after the check, so the first obsolete entry passes.
            QVERIFY2(!(seenObsolete && !i.obsolete), qPrintable(i.name + QStringLiteral(" after an obsolete entry")));
            seenObsolete = seenObsolete || i.obsolete;
        }
        const auto center = std::find_if(c.items.begin(), c.items.end(), [](const CompletionItem &i) { return i.name == u"center"; });
        // The end test comes first, so a missing entry fails the check without being read.
        QVERIFY(center != c.items.end() && center->obsolete);
        const auto main = std::find_if(c.items.begin(), c.items.end(), [](const CompletionItem &i) { return i.name == u"main"; });
        QVERIFY(main != c.items.end() && !main->obsolete);
        QVERIFY(main->description.contains(QStringLiteral("main content")));
    }

    // Names are compared whole: "src" is given and drops out, but "srcset", which begins with it,
    // must still be offered.
    void attributesAlreadyGivenAreNotOfferedAgain()
    {
        const QByteArray text = "<img src=\"a\" alt=\"b\" ";
        const QStringList got = names(completionsAt(text, text.size(), PageKind::Html));
        QVERIFY(!got.contains(QStringLiteral("src")));
        QVERIFY(!got.contains(QStringLiteral("alt")));
        QVERIFY(got.contains(QStringLiteral("srcset")));
    }

    // The colours are written as QColor::name() gives them, in lower case with six digits and
    // without alpha. Each row needs as many colours as bracket pairs, in the order of the text.
    void colours_data()
    {
        // "[" and "]" around each colour value expected, with its colour in the list.
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<bool>("styleSheet");
        QTest::addColumn<QStringList>("colours");
        QTest::newRow("bgcolor unquoted") << QByteArray("<body bgcolor=[#FF0000] text=\"[navy]\">") << false
                                          << QStringList{"#ff0000", "#000080"};
        // Six hex digits without "#" count as a colour in this attribute, as old pages write it.
        QTest::newRow("old bare hex") << QByteArray("<td bgcolor=\"[00ff00]\">") << false << QStringList{"#00ff00"};
        QTest::newRow("font color, not title") << QByteArray("<font color='[red]' title=\"red\">") << false << QStringList{"#ff0000"};
        // Each digit of the short form is doubled, so "#abc" is "#aabbcc", and the decimal parts
        // 1, 2, 3 become "#010203".
        QTest::newRow("style attribute") << QByteArray("<p style=\"color: [#abc]; background: [rgb(1, 2, 3)]\">") << false
                                         << QStringList{"#aabbcc", "#010203"};
        // "#red" and "a:hover" stand before the brace and are selectors, not values. The alpha
        // digits "80" belong to the value's range but not to the expected name.
        QTest::newRow("style element, not selectors") << QByteArray("<style>#red, a:hover { color: [Red]; border: 1px solid [#aabbcc80] }</style>")
                                                     << false << QStringList{"#ff0000", "#aabbcc"};
        QTest::newRow("nothing in text or comments") << QByteArray("<p>red #fff</p><!-- <font color=red> -->") << false << QStringList{};
        // Neither the class ".red" nor the file name inside "url()" is a colour, although both
        // hold a colour's name.
        QTest::newRow("style sheet") << QByteArray("h1 { color: [rgba(255, 0, 0, 0.5)] }\n.red { background: url(red.png) [white] }")
                                     << true << QStringList{"#ff0000", "#ffffff"};
    }
    void colours()
    {
        QFETCH(QByteArray, page);
        QFETCH(bool, styleSheet);
        QFETCH(QStringList, colours);
        QByteArray text;
        // "[" adds a range with an open end and "]" fills in the end of the latest one, so
        // brackets must not nest. The first row gives 14 to 21 for "#FF0000" and 28 to 32 for
        // "navy".
        QList<std::pair<qsizetype, qsizetype>> expected;
        for (char c : page) {
            if (c == '[')
                expected.append({text.size(), -1});
            else if (c == ']')
                expected.last().second = text.size();
            else
                text.append(c);
        }
        const QList<ColourValue> found = coloursIn(text, 0, text.size(), styleSheet ? PageKind::StyleSheet : PageKind::Html);
        // A differing count ends the test here, so the loop never reads past the expected ranges.
        QCOMPARE(found.size(), expected.size());
        for (qsizetype i = 0; i < found.size(); ++i) {
            QCOMPARE(found[i].begin, expected[i].first);
            QCOMPARE(found[i].end, expected[i].second);
            QCOMPARE(found[i].colour.name(), colours[i]);
        }
    }

    // "old" shows the notation to keep and "colour" the value to put into it.
    void formatLike_data()
    {
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("written");
        QTest::newRow("hex upper") << QByteArray("#FF0000") << QColor(0x12, 0xab, 0x05) << "#12AB05";
        QTest::newRow("hex lower") << QByteArray("#ff0000") << QColor(0x12, 0xab, 0x05) << "#12ab05";
        // A short form can hold only channels made of two equal digits: 11, 22 and 33 shrink to
        // "#123". In the next row 12 does not, so all three channels are written in full.
        QTest::newRow("short stays short") << QByteArray("#abc") << QColor(0x11, 0x22, 0x33) << "#123";
        QTest::newRow("short grows when needed") << QByteArray("#abc") << QColor(0x12, 0x22, 0x33) << "#122233";
        // The picked colour is opaque, yet the old alpha digits "80" stay: only red, green and
        // blue are replaced.
        QTest::newRow("alpha kept") << QByteArray("#aabbcc80") << QColor(1, 2, 3) << "#01020380";
        QTest::newRow("bare hex stays bare") << QByteArray("FF0000") << QColor(0, 0, 255) << "0000FF";
        QTest::newRow("rgb layout kept") << QByteArray("rgb(1,2,3)") << QColor(10, 20, 30) << "rgb(10,20,30)";
        QTest::newRow("rgba alpha kept") << QByteArray("rgba(1, 2, 3, 0.5)") << QColor(255, 128, 0) << "rgba(255, 128, 0, 0.5)";
        // The parts are shares of 255, so 0, 255 and 51 become 0%, 100% and 20%.
        QTest::newRow("rgb percentages") << QByteArray("rgb(100%, 0%, 0%)") << QColor(0, 255, 51) << "rgb(0%, 100%, 20%)";
        QTest::newRow("name to name") << QByteArray("red") << QColor(0, 0, 128) << "navy";
        QTest::newRow("name keeps capitals") << QByteArray("Red") << QColor(0, 0, 128) << "Navy";
        // No colour name stands for this value, so the notation has to change to hex.
        QTest::newRow("name without a name") << QByteArray("red") << QColor(1, 2, 3) << "#010203";
    }
    void formatLike()
    {
        QFETCH(QByteArray, old);
        QFETCH(QColor, colour);
        QFETCH(QString, written);
        QCOMPARE(formatColourLike(old, colour), written);
        // What is written must also read back as the picked colour. QColor::rgb() leaves alpha
        // out, so the rows that keep an old alpha compare equal too.
        QCOMPARE(parseColour(written.toUtf8(), true)->rgb(), colour.rgb());
    }

    // The user types the inside of a tag. The opening tag keeps the attributes as typed, while the
    // closing one takes the name alone.
    void wrapTags_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("close");
        QTest::newRow("with attribute") << "a href=\"x\"" << "<a href=\"x\">" << "</a>";
        QTest::newRow("unquoted") << "span class=note" << "<span class=note>" << "</span>";
        // The spaces and brackets typed around the name are dropped, so the brackets are not
        // doubled.
        QTest::newRow("brackets typed too") << " <em> " << "<em>" << "</em>";
        QTest::newRow("void element") << "br" << "<br>" << "";
    }
    void wrapTags()
    {
        QFETCH(QString, typed);
        const std::optional<WrapTags> tags = wrapTagsFor(typed);
        QVERIFY(tags);
        QCOMPARE(tags->open, fetch<QString>("open"));
        QCOMPARE(tags->close, fetch<QString>("close"));
        // Blank input and a name that starts with a digit make no tag, so there is no result.
        // These two checks do not depend on the row.
        QVERIFY(!wrapTagsFor(QStringLiteral("  ")));
        QVERIFY(!wrapTagsFor(QStringLiteral("1a")));
    }
};

// Runs the slots under a QCoreApplication, so no display is needed; QColor is a plain value and
// works without a GUI application.
QTEST_GUILESS_MAIN(TestTypingLogic)
#include "test_typing_logic.moc"
