// The head items of a page and the attributes of its body tag that the header dialog manages,
// read from the page's text as markup; and the edits that write the dialog's values back,
// touching only what changed. Pure functions over the text: the editor is not involved.
#pragma once

#include "header/header_fields.h"
#include "header/tag_scanner.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <array>

namespace velbrook {

// The items in the order a new page holds them: the head items, then the body attributes.
enum class HeaderItem {
    Title,
    Author,
    Keywords,
    Description,
    Base,
    StyleSheet,
    Refresh,
    Background,
    TextColor,
    BgColor,
    LinkColor,
    ALinkColor,
    VLinkColor,
};
inline constexpr int kHeaderItemCount = int(HeaderItem::VLinkColor) + 1;

// How the user knows an item: "title", "style sheet", "visited link color".
QString headerItemName(HeaderItem item);

// Where an item stands in the page.
struct ItemPlace {
    bool present = false;
    // The whole element: the title from "<title" through "</title>", a meta, base or link tag,
    // or the body tag for a body attribute.
    TextSpan element;
    // The tag, when the value is one of its attributes (the title's is its text).
    Tag tag;
    // The attribute that holds the value (content, href, background, ...); invalid without one.
    TagAttribute attribute;
    bool hasAttribute = false;
    // The refresh's delay and address inside its content; the address is invalid without one.
    TextSpan refreshSeconds;
    TextSpan refreshUrl;
};

// An item the page has but that cannot be read safely, and why ("it spans more than one line").
struct UnreadableItem {
    HeaderItem item;
    QString reason;
};

struct HeadModel {
    // The page's own values; an item the page lacks, or that cannot be read, is empty.
    HeaderValues values;
    std::array<ItemPlace, kHeaderItemCount> places;
    QList<UnreadableItem> unreadable;
    // Landmarks for items the page lacks: the generator meta, the end of "<head ...>", the
    // start of "</head>", the body tag. Invalid when the page has none.
    TextSpan generator;
    TextSpan headStartTag;
    TextSpan headEndTag;
    TextSpan bodyTag;
    // Where an attribute added to the body tag goes: after its last attribute, before ">" or "/>".
    qsizetype bodyAttributesEnd = -1;

    const ItemPlace &place(HeaderItem item) const { return places[size_t(item)]; }
    bool isReadable(HeaderItem item) const;
};

// Reads the head (up to "</head>" or the body tag) and the body tag. The first title, author,
// keywords, description, base, style sheet link and refresh count; later ones are not managed.
HeadModel readHead(QStringView page);

// Replaces length characters at start with text.
struct TextEdit {
    qsizetype start = 0;
    qsizetype length = 0;
    QString text;
};

struct HeaderEdits {
    // In the order they stand in the page, none overlapping.
    QList<TextEdit> edits;
    // Items the user added that have nowhere to go: a page without head and body tags.
    QList<HeaderItem> unplaced;
};

// The edits that turn the page's values (as read) into the wanted ones: a changed value is
// rewritten in place and keeps its quotes where it can; an emptied item is removed (with its
// line when it stands alone there); an added item goes where a new page has it; unreadable
// items and everything else are left as they are. No change gives no edits.
HeaderEdits headerEdits(QStringView page, const HeadModel &head, const HeaderValues &wanted);

// The text applied: the edits in order.
QString applyEdits(QStringView page, const QList<TextEdit> &edits);

// An attribute value written so that it stays one value: in the quote it had (or unquoted when
// it had none and the value needs none), else in the other quote, else with the quote written
// as a character reference.
QString attributeValueText(const QString &value, QChar quote);

} // namespace velbrook
