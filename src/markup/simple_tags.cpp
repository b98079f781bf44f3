/*
 * Maps a menu item's object name to fixed markup and writes that markup into the memo. A caller
 * finds an entry with findSimpleTag, or walks the table through simpleTags, and passes it to
 * applySimpleTag, which turns the entry's kind into one of the two selection edits. The table is
 * constant and lives as long as the program, so the returned pointers and spans stay valid.
 */
#include "markup/simple_tags.h"

#include "markup/insertion.h"

#include <array>

namespace velbrook {

namespace {

using K = SimpleTag::Kind;

// The names are lookup keys, compared exactly. Their digits are not heading levels: N11 to N51
// give h1 to h5, but N10 gives h6.
constexpr std::array kSimpleTags = {
    SimpleTag{"LineBreak1", K::Append, "<br>", ""},
    SimpleTag{"Paragraph1", K::Append, "<p>", ""},
    SimpleTag{"Centerelements1", K::Wrap, "<center>", "</center>"},
    SimpleTag{"Addlistitem1", K::Front, "<li>", ""},
    // The definition goes before the term, each element holding two blanks.
    SimpleTag{"Adddefinition1", K::Front, "<dd>  </dd><dt>  </dt>", ""},
    SimpleTag{"Bold1", K::Wrap, "<b>", "</b>"},
    SimpleTag{"Italics1", K::Wrap, "<i>", "</i>"},
    SimpleTag{"Typewriter1", K::Wrap, "<tt>", "</tt>"},
    SimpleTag{"N11", K::Wrap, "<h1>", "</h1>"},
    SimpleTag{"N21", K::Wrap, "<h2>", "</h2>"},
    SimpleTag{"N31", K::Wrap, "<h3>", "</h3>"},
    SimpleTag{"N41", K::Wrap, "<h4>", "</h4>"},
    SimpleTag{"N51", K::Wrap, "<h5>", "</h5>"},
    SimpleTag{"N10", K::Wrap, "<h6>", "</h6>"},
    SimpleTag{"Bigger1", K::Wrap, "<big>", "</big>"},
    SimpleTag{"Smaller1", K::Wrap, "<small>", "</small>"},
    SimpleTag{"Blockquote1", K::Wrap, "<blockquote>", "</blockquote>"},
    SimpleTag{"Preformatted1", K::Wrap, "<pre>", "</pre>"},
    SimpleTag{"Emphasis1", K::Wrap, "<em>", "</em>"},
    SimpleTag{"Strong1", K::Wrap, "<strong>", "</strong>"},
    SimpleTag{"Underline1", K::Wrap, "<u>", "</u>"},
    SimpleTag{"Strikeout1", K::Wrap, "<strike>", "</strike>"},
    SimpleTag{"Subscript1", K::Wrap, "<sub>", "</sub>"},
    SimpleTag{"Superscript1", K::Wrap, "<sup>", "</sup>"},
    SimpleTag{"Keyboard1", K::Wrap, "<kbd>", "</kbd>"},
    SimpleTag{"BlinkingN1", K::Wrap, "<blink>", "</blink>"},
    SimpleTag{"Remark1", K::Wrap, "<!--", "-->"},
    SimpleTag{"Codesample1", K::Wrap, "<samp>", "</samp>"},
    SimpleTag{"Adress1", K::Wrap, "<address>", "</address>"},
    SimpleTag{"Nobreak1", K::Wrap, "<nobr>", "</nobr>"},
    SimpleTag{"Wordbreak1", K::Append, "<wbr>", ""},
    SimpleTag{"Division1", K::Wrap, "<div>", "</div>"},
    SimpleTag{"Noframesalternative1", K::Wrap, "<noframes>", "</noframes>"},
};

} // namespace

std::span<const SimpleTag> simpleTags()
{
    return kSimpleTags;
}

// Case matters and the first match wins, so a duplicate name further down would never be reached.
// An unknown name gives null, which the caller has to check before applySimpleTag.
const SimpleTag *findSimpleTag(const QString &menuItem)
{
    for (const SimpleTag &tag : kSimpleTags) {
        if (menuItem == QLatin1String(tag.menuItem))
            return &tag;
    }
    return nullptr;
}

void applySimpleTag(TPlusMemo &memo, const SimpleTag &tag)
{
    switch (tag.kind) {
    case SimpleTag::Kind::Wrap:
        WrapSelection(memo, QString::fromLatin1(tag.open), QString::fromLatin1(tag.close));
        break;
    // An empty close turns wrapping into a prefix: the tag lands before the selected text and
    // nothing follows it.
    case SimpleTag::Kind::Front:
        WrapSelection(memo, QString::fromLatin1(tag.open), QString());
        break;
    case SimpleTag::Kind::Append:
        AppendAfterSelection(memo, QString::fromLatin1(tag.open));
        break;
    }
}

} // namespace velbrook
