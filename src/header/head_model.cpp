/*
 * Reads the head items and body attributes of an HTML page into a HeadModel, and turns changed
 * values into a sorted list of text edits. The reader walks the tags up to the body tag, keeps the
 * first of each item and notes where its parts stand as offsets into the page; what it cannot take
 * in goes on a list of unreadable items. The writer compares wanted values with those read, passes
 * over unreadable items, and describes its changes against the unchanged text. Reading, making the
 * edits and applying them must therefore all use the same page text.
 */
#include "header/head_model.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

namespace velbrook {

namespace {

// What the page calls each item, and where its value lives in HeaderValues.
struct ItemInfo {
    // Shown to the user, but for author, keywords and description it is also the meta name that
    // readMeta matches and newHeadLine writes. Rewording one of those three changes which tags are
    // found.
    const char *name;
    QString HeaderValues::*value; // nullptr for the refresh, which is two values
    const char *attribute;        // the attribute holding the value; nullptr for the title
    // The 0 becomes a null QChar, which attributeValueText takes to mean quotes only where the
    // value needs them.
    char quote;                   // how a new value is written: '"' or 0 for unquoted
};

// The rows must follow the order of HeaderItem, since info() indexes them by the enum's number
// without a check.
const ItemInfo kItems[kHeaderItemCount] = {
    {"title", &HeaderValues::title, nullptr, 0},
    {"author", &HeaderValues::author, "content", '"'},
    {"keywords", &HeaderValues::keywords, "content", '"'},
    {"description", &HeaderValues::description, "content", '"'},
    {"base URL", &HeaderValues::base, "href", 0},
    {"style sheet", &HeaderValues::styleSheet, "href", '"'},
    {"refresh", nullptr, "content", '"'},
    {"background image", &HeaderValues::background, "background", 0},
    {"text color", &HeaderValues::textColor, "text", '"'},
    {"background color", &HeaderValues::bgColor, "bgcolor", '"'},
    {"link color", &HeaderValues::linkColor, "link", '"'},
    {"active link color", &HeaderValues::aLinkColor, "alink", '"'},
    {"visited link color", &HeaderValues::vLinkColor, "vlink", '"'},
};

const ItemInfo &info(HeaderItem item)
{
    return kItems[int(item)];
}

// The order counts: additions at one spot in the page keep the order in which this list is worked
// through. The refresh is not here because its two values do not fit writeTextItem.
constexpr HeaderItem kHeadItems[] = {HeaderItem::Title, HeaderItem::Author, HeaderItem::Keywords,
                                     HeaderItem::Description, HeaderItem::Base, HeaderItem::StyleSheet};
// writeBodyAttribute searches this list both ways from an item for a neighbour, so the order
// decides where a new attribute lands.
constexpr HeaderItem kBodyItems[] = {HeaderItem::Background, HeaderItem::TextColor, HeaderItem::BgColor,
                                     HeaderItem::LinkColor, HeaderItem::ALinkColor, HeaderItem::VLinkColor};

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r';
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// The span must be set and lie within the page; sliced() does not accept positions outside it.
QStringView slice(QStringView page, TextSpan span)
{
    return page.sliced(span.start, span.length());
}

bool spansLines(QStringView text)
{
    return std::any_of(text.begin(), text.end(), isLineBreak);
}

// The delay and the address of a refresh's content: "5; url=next.html", "5;URL='next.html'",
// "30" (the page itself again). Positions are within the content.
struct RefreshContent {
    int seconds = 0;
    TextSpan secondsSpan;
    // Keeps its default when the content is a delay alone, which readRefresh tells by isValid().
    TextSpan urlSpan;
};

// For "5; url=next.html" the result is 5 seconds with the spans 0 to 1 and 7 to 16. For "30" there
// is a delay and no address span. Content that does not start with a number gives nullopt.
std::optional<RefreshContent> parseRefresh(QStringView content)
{
    // The address is matched lazily, so it stops before the closing quote and any trailing blanks.
    // The \2 asks for the same quote that opened it; an opening quote without a partner ends up as
    // part of the address.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*(\d+)\s*(?:[;,]\s*(?:url\s*=\s*)?(['"]?)(.*?)\2)?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = pattern.match(content);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    RefreshContent result;
    // toInt fails on a number too large for an int, such as 99999999999. The content then counts
    // as unreadable, so no wrong delay can be written back.
    result.seconds = match.capturedView(1).toInt(&ok);
    if (!ok)
        return std::nullopt;
    result.secondsSpan = {match.capturedStart(1), match.capturedEnd(1)};
    // A group that took no part in the match has the start -1; an address that is there but empty
    // has a real position.
    if (match.capturedStart(3) >= 0)
        result.urlSpan = {match.capturedStart(3), match.capturedEnd(3)};
    return result;
}

// Good for one reading: read() moves the model out of the reader, and readHead makes a new reader
// for each call.
class HeadReader {
public:
    explicit HeadReader(QStringView page) : m_page(page) {}

    HeadModel read()
    {
        TagScanner scanner(m_page);
        // True from the start, so that a title or meta is also read on a page that has no head
        // tag. After "</head>" the loop goes on just to find the body tag.
        bool inHead = true;
        while (std::optional<Tag> tag = scanner.next()) {
            if (tag->isEnd) {
                if (inHead && tag->is(u"head")) {
                    m_head.headEndTag = tag->whole;
                    inHead = false;
                }
                continue;
            }
            if (tag->is(u"body")) {
                readBody(*tag);
                break;
            }
            if (!inHead)
                continue;
            if (tag->is(u"head")) {
                if (!m_head.headStartTag.isValid())
                    m_head.headStartTag = tag->whole;
            } else if (tag->is(u"title")) {
                readTitle(*tag);
            } else if (tag->is(u"meta")) {
                readMeta(*tag);
            } else if (tag->is(u"base")) {
                if (!place(HeaderItem::Base).present)
                    readAttributeItem(HeaderItem::Base, *tag);
            } else if (tag->is(u"link")) {
                if (!place(HeaderItem::StyleSheet).present && isStyleSheetLink(*tag))
                    readAttributeItem(HeaderItem::StyleSheet, *tag);
            }
        }
        return std::move(m_head);
    }

private:
    ItemPlace &place(HeaderItem item) { return m_head.places[size_t(item)]; }

    void unreadable(HeaderItem item, const QString &reason)
    {
        m_head.unreadable.append({item, reason});
    }

    // Takes a value into the model unless it cannot be shown in a one-line box.
    bool takeValue(HeaderItem item, QStringView value)
    {
        // The spans of the item are already noted at this point. An item refused here can
        // therefore still serve as a landmark for new lines, although its value is never changed.
        if (spansLines(value)) {
            unreadable(item, QCoreApplication::translate("EditHeader", "it spans more than one line"));
            return false;
        }
        // The refresh has no single value member, so for it this method only checks for line
        // breaks; readRefresh fills in its two values. Other values are copied as the page writes
        // them, with character references such as "&amp;" left undecoded.
        if (info(item).value)
            m_head.values.*info(item).value = value.toString();
        return true;
    }

    void readTitle(const Tag &tag)
    {
        ItemPlace &title = place(HeaderItem::Title);
        if (title.present)
            return;
        // Set before the checks below, so that a later title does not step in for a first one that
        // cannot be read.
        title.present = true;
        title.tag = tag;
        // A title without its end tag runs to the end of the page: no place to stand beside.
        const qsizetype close = tag.contentClosed ? m_page.indexOf(u'>', tag.content.end) : -1;
        if (close < 0) {
            unreadable(HeaderItem::Title, QCoreApplication::translate("EditHeader", "it has no end tag"));
            return;
        }
        // From the "<" of the start tag to just past the ">" of the end tag. In "<title>A</title>"
        // at position 0 the content is 7 to 8, the ">" is found at 15, and the element is 0 to 16.
        title.element = {tag.whole.start, close + 1};
        takeValue(HeaderItem::Title, slice(m_page, tag.content));
    }

    void readMeta(const Tag &tag)
    {
        if (const TagAttribute *name = tag.attribute(u"name"); name && name->hasValue) {
            const QStringView kind = slice(m_page, name->value).trimmed();
            for (HeaderItem item : {HeaderItem::Author, HeaderItem::Keywords, HeaderItem::Description}) {
                // The first meta of each name wins; later ones are neither shown nor edited.
                if (kind.compare(QLatin1String(info(item).name), Qt::CaseInsensitive) == 0 && !place(item).present)
                    readAttributeItem(item, tag);
            }
            if (kind.compare(u"generator", Qt::CaseInsensitive) == 0 && !m_head.generator.isValid())
                m_head.generator = tag.whole;
        }
        if (const TagAttribute *equiv = tag.attribute(u"http-equiv"); equiv && equiv->hasValue) {
            if (slice(m_page, equiv->value).trimmed().compare(u"refresh", Qt::CaseInsensitive) == 0
                && !place(HeaderItem::Refresh).present)
                readRefresh(tag);
        }
    }

    // A link whose rel names "stylesheet", not an alternate one.
    bool isStyleSheetLink(const Tag &tag) const
    {
        const TagAttribute *rel = tag.attribute(u"rel");
        if (!rel || !rel->hasValue)
            return false;
        bool styleSheet = false;
        for (QStringView word : slice(m_page, rel->value).split(u' ', Qt::SkipEmptyParts)) {
            // This word may stand after "stylesheet", as in rel="stylesheet alternate", so the
            // loop cannot answer yes before it has seen every word.
            if (word.compare(u"alternate", Qt::CaseInsensitive) == 0)
                return false;
            styleSheet = styleSheet || word.compare(u"stylesheet", Qt::CaseInsensitive) == 0;
        }
        return styleSheet;
    }

    // An item held by one attribute of its own tag (the meta content, the base or link href).
    void readAttributeItem(HeaderItem item, const Tag &tag)
    {
        ItemPlace &itemPlace = place(item);
        // An item with an unclosed tag is present but gets no element span. staysInHead checks for
        // that before it uses the item as a landmark.
        itemPlace.present = true;
        itemPlace.tag = tag;
        if (!tag.closed) {
            unreadable(item, QCoreApplication::translate("EditHeader", "its tag has no closing \">\""));
            return;
        }
        itemPlace.element = tag.whole;
        // Without the attribute the item stays readable with an empty value, and setAttribute can
        // add the attribute to the tag later.
        if (const TagAttribute *attribute = tag.attribute(QString::fromLatin1(info(item).attribute))) {
            itemPlace.attribute = *attribute;
            itemPlace.hasAttribute = true;
            takeValue(item, slice(m_page, attribute->value));
        }
    }

    void readRefresh(const Tag &tag)
    {
        readAttributeItem(HeaderItem::Refresh, tag);
        ItemPlace &refresh = place(HeaderItem::Refresh);
        // readAttributeItem may already have refused the tag. Stopping here keeps the item from
        // being listed a second time with another reason.
        if (!tag.closed || !m_head.isReadable(HeaderItem::Refresh))
            return;
        const QStringView content = refresh.hasAttribute ? slice(m_page, refresh.attribute.value) : QStringView();
        // A missing or empty content fails to parse too. A refresh that is present and readable
        // therefore has its content attribute, and writeRefresh relies on that.
        const std::optional<RefreshContent> parsed = parseRefresh(content);
        if (!parsed) {
            unreadable(HeaderItem::Refresh, QCoreApplication::translate("EditHeader", "its content is not a delay in seconds and an address"));
            return;
        }
        // The parsed spans count from the start of the content; adding this offset turns them into
        // positions in the page.
        const qsizetype offset = refresh.attribute.value.start;
        refresh.refreshSeconds = {offset + parsed->secondsSpan.start, offset + parsed->secondsSpan.end};
        m_head.values.refreshSeconds = parsed->seconds;
        if (parsed->urlSpan.isValid()) {
            refresh.refreshUrl = {offset + parsed->urlSpan.start, offset + parsed->urlSpan.end};
            m_head.values.refreshUrl = slice(m_page, refresh.refreshUrl).toString();
        }
    }

    void readBody(const Tag &tag)
    {
        m_head.bodyTag = tag.whole;
        m_head.bodyAttributesEnd = tag.attributesEnd;
        for (HeaderItem item : kBodyItems) {
            const TagAttribute *attribute = tag.attribute(QString::fromLatin1(info(item).attribute));
            if (!tag.closed) {
                // Marks every body item, whether the tag has its attribute or not, so that the
                // writer does not add a new one to the broken tag either.
                unreadable(item, QCoreApplication::translate("EditHeader", "the body tag has no closing \">\""));
                continue;
            }
            if (!attribute)
                continue;
            ItemPlace &itemPlace = place(item);
            itemPlace.present = true;
            // This is the whole body tag, shared by all its attributes. Removing such an item must
            // go by attribute.whole, which is why removesElement says no for them.
            itemPlace.element = tag.whole;
            itemPlace.tag = tag;
            itemPlace.attribute = *attribute;
            itemPlace.hasAttribute = true;
            takeValue(item, slice(m_page, attribute->value));
        }
    }

    QStringView m_page;
    HeadModel m_head;
};


// An empty value needs quotes as well, since nothing would be left after the equals sign without
// them.
bool needsQuotes(const QString &value)
{
    if (value.isEmpty())
        return true;
    return std::any_of(value.begin(), value.end(), [](QChar c) {
        return c.isSpace() || c == u'"' || c == u'\'' || c == u'=' || c == u'<' || c == u'>' || c == u'`';
    });
}

// Collects the edits for one page; each item is compared with what the page holds.
class HeadWriter {
public:
    // Keeps references to the head and the wanted values and a view of the page, so all three must
    // outlive the writer. headerEdits uses it up within one expression.
    HeadWriter(QStringView page, const HeadModel &head, const HeaderValues &wanted)
        : m_page(page), m_head(head), m_wanted(wanted)
    {
    }

    HeaderEdits write()
    {
        for (HeaderItem item : kHeadItems)
            writeTextItem(item);
        writeRefresh();
        for (HeaderItem item : kBodyItems)
            writeBodyAttribute(item);
        // Insertions at a spot come before a removal that starts there, in the order made.
        std::stable_sort(m_result.edits.begin(), m_result.edits.end(), [](const TextEdit &a, const TextEdit &b) {
            if (a.start != b.start)
                return a.start < b.start;
            // If a removal of 10 to 20 came before an insertion at 10, applyEdits would already
            // have passed position 10. The stable sort also keeps several insertions at one spot
            // in order: new author and keywords lines that both go after the title stay author
            // first.
            return a.length == 0 && b.length > 0;
        });
        return m_result;
    }

private:
    const ItemPlace &place(HeaderItem item) const { return m_head.place(item); }

    void edit(qsizetype start, qsizetype length, const QString &text)
    {
        m_result.edits.append({start, length, text});
    }
    void replace(TextSpan span, const QString &text) { edit(span.start, span.length(), text); }

    // Whether the user emptied an item that the page holds.
    bool removed(HeaderItem item) const
    {
        const ItemPlace &itemPlace = place(item);
        if (!itemPlace.present || !m_head.isReadable(item))
            return false;
        // Mirrors the condition under which writeRefresh deletes the tag, and the two must change
        // together. With content "30" and no address wanted, an unchanged delay leaves the tag,
        // while a delay changed to 10 removes it.
        if (item == HeaderItem::Refresh)
            return m_wanted.refreshUrl.isEmpty()
                && (m_wanted.refreshSeconds != m_head.values.refreshSeconds || !m_head.values.refreshUrl.isEmpty());
        return !(m_head.values.*info(item).value).isEmpty() && (m_wanted.*info(item).value).isEmpty();
    }

    // Whether the item's tag stays in the page, so that a new item may be put beside it.
    bool elementStays(HeaderItem item) const
    {
        // A base that loses its href but keeps other attributes still counts as staying, since its
        // tag remains in the page.
        return place(item).present && !(removed(item) && removesElement(item));
    }

    // Whether a body attribute stays, so that a new one may be put beside it.
    bool attributeStays(HeaderItem item) const
    {
        return place(item).hasAttribute && !removed(item);
    }

    // Body attributes and a base with more than its href lose the attribute, not the tag.
    bool removesElement(HeaderItem item) const
    {
        const ItemPlace &itemPlace = place(item);
        // Relies on the body items being the last ones in HeaderItem, from Background on.
        if (item >= HeaderItem::Background)
            return false;
        // With <base href=a target=b> just the href goes, so that the target survives; with the
        // href alone the whole tag goes.
        if (item == HeaderItem::Base)
            return itemPlace.tag.attributes.size() <= 1;
        return true;
    }

    void writeTextItem(HeaderItem item)
    {
        if (!m_head.isReadable(item))
            return;
        const QString &given = m_head.values.*info(item).value;
        const QString &wanted = m_wanted.*info(item).value;
        // An item that is not in the page has an empty given value, so leaving its box empty makes
        // no edit.
        if (given == wanted)
            return;
        // An empty wanted value that differs from the given one means the page holds the item, so
        // remove() has something to work on. The title is handled before setAttribute because its
        // value is the tag's content and its attribute name in kItems is null.
        const ItemPlace &itemPlace = place(item);
        if (wanted.isEmpty())
            remove(item);
        else if (item == HeaderItem::Title && itemPlace.present)
            replace(itemPlace.tag.content, wanted);
        else if (itemPlace.present)
            setAttribute(item, wanted);
        else
            addHeadLine(item, newHeadLine(item, wanted));
    }

    void writeRefresh()
    {
        const HeaderItem item = HeaderItem::Refresh;
        if (!m_head.isReadable(item))
            return;
        const HeaderValues &given = m_head.values;
        if (given.refreshSeconds == m_wanted.refreshSeconds && given.refreshUrl == m_wanted.refreshUrl)
            return;
        const ItemPlace &refresh = place(item);
        // As in a new page, the refresh goes with its address: without one there is none.
        if (m_wanted.refreshUrl.isEmpty()) {
            if (refresh.present)
                removeSpan(refresh.element, true);
            return;
        }
        const QString seconds = QString::number(m_wanted.refreshSeconds);
        if (!refresh.present) {
            addHeadLine(item, QStringLiteral("<meta http-equiv=\"refresh\" content=")
                                  + attributeValueText(seconds + QStringLiteral("; url=") + m_wanted.refreshUrl, u'"')
                                  + QLatin1Char('>'));
            return;
        }
        // The delay and the address change inside the content, which keeps its own way of writing.
        const TextSpan content = refresh.attribute.value;
        QString text = slice(m_page, content).toString();
        if (refresh.refreshUrl.isValid()) {
            // The address is replaced first because it stands behind the delay. In "5;
            // url=a.html", putting 10 in place of 5 first would move the address from 7 to 8 and
            // make its noted position wrong.
            text.replace(refresh.refreshUrl.start - content.start, refresh.refreshUrl.length(), m_wanted.refreshUrl);
            text.replace(refresh.refreshSeconds.start - content.start, refresh.refreshSeconds.length(), seconds);
        } else {
            // The content was a delay alone, so there is no address to replace and the text is
            // built anew.
            text = seconds + QStringLiteral("; url=") + m_wanted.refreshUrl;
        }
        // The rewritten content holds an "=", so attributeValueText puts quotes around it even
        // when it is asked to write the value bare.
        replace(refresh.attribute.quotedValue(), attributeValueText(text, refresh.attribute.quote));
    }

    void writeBodyAttribute(HeaderItem item)
    {
        if (!m_head.isReadable(item))
            return;
        const QString &given = m_head.values.*info(item).value;
        const QString &wanted = m_wanted.*info(item).value;
        if (given == wanted)
            return;
        const ItemPlace &itemPlace = place(item);
        // The given value was not empty here, so the attribute is in the page and its span is set.
        if (wanted.isEmpty()) {
            replace(itemPlace.attribute.whole, QString());
            return;
        }
        if (itemPlace.present) {
            setAttribute(item, wanted);
            return;
        }
        const QString text = QLatin1Char(' ') + QLatin1String(info(item).attribute) + QLatin1Char('=')
            + attributeValueText(wanted, QChar(info(item).quote));
        // Beside the managed attributes that stay, in the order a new page has them.
        const auto self = std::find(std::begin(kBodyItems), std::end(kBodyItems), item);
        // A reverse iterator made from self points at the item before it, so the search starts
        // with the nearest predecessor. With "text" and "vlink" in the page, a new "link" finds no
        // "bgcolor" and goes after "text".
        for (auto before = std::make_reverse_iterator(self); before != std::rend(kBodyItems); ++before) {
            if (attributeStays(*before)) {
                edit(place(*before).attribute.whole.end, 0, text);
                return;
            }
        }
        for (auto after = self + 1; after != std::end(kBodyItems); ++after) {
            if (attributeStays(*after)) {
                edit(place(*after).attribute.whole.start, 0, text);
                return;
            }
        }
        // Without a body tag there is nowhere to put the attribute; the item is reported back as
        // unplaced and makes no edit.
        if (!m_head.bodyTag.isValid()) {
            m_result.unplaced.append(item);
            return;
        }
        edit(m_head.bodyAttributesEnd, 0, text);
    }

    // A changed value of an item whose tag is there: in place when the tag has the attribute,
    // else as a new attribute after the others.
    void setAttribute(HeaderItem item, const QString &wanted)
    {
        const ItemPlace &itemPlace = place(item);
        // The quotes are replaced along with the value, because attributeValueText may have to
        // choose another kind for the new text.
        if (itemPlace.hasAttribute && itemPlace.attribute.hasValue) {
            replace(itemPlace.attribute.quotedValue(), attributeValueText(wanted, itemPlace.attribute.quote));
        } else if (itemPlace.hasAttribute) {
            // The attribute stands as a bare name, so the equals sign has to be added with the
            // value.
            edit(itemPlace.attribute.value.start, 0, QLatin1Char('=') + attributeValueText(wanted, QChar(info(item).quote)));
        } else {
            edit(itemPlace.tag.attributesEnd, 0,
                 QLatin1Char(' ') + QLatin1String(info(item).attribute) + QLatin1Char('=')
                     + attributeValueText(wanted, QChar(info(item).quote)));
        }
    }

    void remove(HeaderItem item)
    {
        const ItemPlace &itemPlace = place(item);
        if (removesElement(item))
            removeSpan(itemPlace.element, true);
        else
            replace(itemPlace.attribute.whole, QString());
    }

    // Removes the text, with its line when nothing else stands on it.
    void removeSpan(TextSpan span, bool wholeLine)
    {
        if (wholeLine) {
            const qsizetype lineStart = m_page.lastIndexOf(u'\n', span.start - 1) + 1;
            const qsizetype lineBreak = m_page.indexOf(u'\n', span.end);
            const auto blank = [](QChar c) { return isBlank(c) || c == u'\r'; };
            const QStringView before = m_page.sliced(lineStart, span.start - lineStart);
            // Without a line break behind the span this stays empty, and the condition below then
            // takes out the span alone.
            const QStringView after = lineBreak < 0 ? QStringView() : m_page.sliced(span.end, lineBreak - span.end);
            if (lineBreak >= 0 && std::all_of(before.begin(), before.end(), blank)
                && std::all_of(after.begin(), after.end(), blank)) {
                // Takes the line break along, so that no empty line is left. In "a\n  <base
                // href=x>\nb" the line starts at 2 and its break is at 17, so 16 characters go and
                // "a\nb" remains.
                edit(lineStart, lineBreak + 1 - lineStart, QString());
                return;
            }
        }
        replace(span, QString());
    }

    QString newHeadLine(HeaderItem item, const QString &value) const
    {
        switch (item) {
        case HeaderItem::Title:
            return QStringLiteral("<title>") + value + QStringLiteral("</title>");
        case HeaderItem::Author:
        case HeaderItem::Keywords:
        case HeaderItem::Description:
            return QStringLiteral("<meta name=") + QLatin1String(info(item).name) + QStringLiteral(" content=")
                + attributeValueText(value, u'"') + QLatin1Char('>');
        case HeaderItem::Base:
            return QStringLiteral("<base href=") + attributeValueText(value, QChar()) + QLatin1Char('>');
        case HeaderItem::StyleSheet:
            return QStringLiteral("<link rel=stylesheet href=") + attributeValueText(value, u'"')
                + QStringLiteral(" type=\"text/css\">");
        // Not reached from writeTextItem, which passes only the items of kHeadItems; writeRefresh
        // builds its own line.
        default:
            return QString();
        }
    }

    // The blanks that indent the line up to pos, when only blanks stand before it there.
    QString indentBefore(qsizetype pos) const
    {
        qsizetype start = pos;
        while (start > 0 && isBlank(m_page[start - 1]))
            --start;
        // Something other than blanks stands before pos on its line, so these blanks are spacing
        // between tags and not an indent to copy.
        if (start > 0 && m_page[start - 1] != u'\n')
            return QString();
        return m_page.sliced(start, pos - start).toString();
    }

    // The head in the order a new page has it; the generator is only a landmark.
    static constexpr int kHeadSlots = 8;
    std::optional<TextSpan> staysInHead(int slot) const
    {
        // Slot 4, the empty one, is the generator, which is not a HeaderItem. A change to the
        // order here must go with the slot arithmetic in addHeadLine.
        static constexpr std::optional<HeaderItem> kSlots[kHeadSlots] = {
            HeaderItem::Title, HeaderItem::Author, HeaderItem::Keywords, HeaderItem::Description,
            std::nullopt,      HeaderItem::Base,   HeaderItem::StyleSheet, HeaderItem::Refresh};
        if (!kSlots[slot])
            return m_head.generator.isValid() ? std::optional(m_head.generator) : std::nullopt;
        const ItemPlace &itemPlace = place(*kSlots[slot]);
        // Looks at the page as it will be after the edits: an element about to be removed is no
        // landmark. Items added in the same run are not seen either; they find the same landmark
        // and follow each other in the order made.
        return elementStays(*kSlots[slot]) && itemPlace.element.isValid() ? std::optional(itemPlace.element) : std::nullopt;
    }

    // Whether only blanks stand between pos and the end of its line.
    bool endsLine(qsizetype pos) const
    {
        while (pos < m_page.size() && (isBlank(m_page[pos]) || m_page[pos] == u'\r'))
            ++pos;
        // The end of the page counts as the end of a line.
        return pos == m_page.size() || m_page[pos] == u'\n';
    }

    // Whether only blanks stand between the start of its line and pos.
    bool startsLine(qsizetype pos) const
    {
        while (pos > 0 && isBlank(m_page[pos - 1]))
            --pos;
        return pos == 0 || m_page[pos - 1] == u'\n';
    }

    void insertAfter(TextSpan landmark, const QString &line)
    {
        // The new line goes in right behind the landmark, so blanks or a carriage return that
        // stood there now end the new line instead.
        if (endsLine(landmark.end))
            edit(landmark.end, 0, QLatin1Char('\n') + indentBefore(landmark.start) + line);
        else
            edit(landmark.end, 0, line); // a page written on one line stays so
    }

    void insertBefore(TextSpan landmark, const QString &line)
    {
        // The landmark's own indent already stands in front of the insertion and serves the new
        // line, so it is written once more for the landmark: "  </head>" becomes "  <base
        // href=x>\n  </head>".
        if (startsLine(landmark.start))
            edit(landmark.start, 0, line + QLatin1Char('\n') + indentBefore(landmark.start));
        else
            edit(landmark.start, 0, line);
    }

    // A new head item goes after the nearest item before it in a new page's order, else before
    // the nearest after it, else before "</head>" or the body tag, else after "<head>"; on a
    // line of its own, indented as its neighbour, unless that neighbour shares its line.
    void addHeadLine(HeaderItem item, const QString &line)
    {
        // Items from Base on move up by one to leave room for the generator's slot: Description is
        // 3 in both counts, Base goes from 4 to 5 and Refresh from 6 to 7.
        const int slot = int(item) < int(HeaderItem::Base) ? int(item) : int(item) + 1;
        for (int before = slot - 1; before >= 0; --before) {
            if (const std::optional<TextSpan> span = staysInHead(before)) {
                insertAfter(*span, line);
                return;
            }
        }
        for (int after = slot + 1; after < kHeadSlots; ++after) {
            if (const std::optional<TextSpan> span = staysInHead(after)) {
                insertBefore(*span, line);
                return;
            }
        }
        // Reached when no known item stays in the head. The end tag is tried before the body tag
        // so that the line lands inside the head.
        for (TextSpan landmark : {m_head.headEndTag, m_head.bodyTag}) {
            if (landmark.isValid()) {
                insertBefore(landmark, line);
                return;
            }
        }
        if (m_head.headStartTag.isValid()) {
            insertAfter(m_head.headStartTag, line);
            return;
        }
        m_result.unplaced.append(item);
    }

    QStringView m_page;
    const HeadModel &m_head;
    const HeaderValues &m_wanted;
    HeaderEdits m_result;
};

} // namespace

QString headerItemName(HeaderItem item)
{
    return QLatin1String(info(item).name);
}

// Covers just the items the reader refused; an item that is missing from the page counts as
// readable, which lets the writer add it.
bool HeadModel::isReadable(HeaderItem item) const
{
    return std::none_of(unreadable.begin(), unreadable.end(), [item](const UnreadableItem &u) { return u.item == item; });
}

HeadModel readHead(QStringView page)
{
    return HeadReader(page).read();
}

// The page must be the very text the head was read from, since the spans in the model are
// positions in it.
HeaderEdits headerEdits(QStringView page, const HeadModel &head, const HeaderValues &wanted)
{
    return HeadWriter(page, head, wanted).write();
}

// The edits must be sorted and must not overlap, as headerEdits gives them; their positions refer
// to the page before any change. With "abcd", an insertion of "X" at 1 and a removal of 2
// characters at 1 give "aXd".
QString applyEdits(QStringView page, const QList<TextEdit> &edits)
{
    QString result;
    result.reserve(page.size());
    qsizetype copied = 0;
    for (const TextEdit &edit : edits) {
        result += page.sliced(copied, edit.start - copied);
        result += edit.text;
        copied = edit.start + edit.length;
    }
    result += page.sliced(copied);
    return result;
}

// Returns the value with its quotes, ready to follow an equals sign. The quote asked for is a
// preference: say "hi" comes back in single quotes even when double ones are asked for.
QString attributeValueText(const QString &value, QChar quote)
{
    if (quote.isNull()) {
        if (!needsQuotes(value))
            return value;
        quote = u'"';
    }
    const QChar other = quote == u'"' ? u'\'' : u'"';
    if (!value.contains(quote))
        return quote + value + quote;
    if (!value.contains(other))
        return other + value + other;
    // Both kinds of quote occur in the value, so the ones that would end it early become character
    // references: it's "x" in double quotes is written as "it's &quot;x&quot;". Nothing else in
    // the value is escaped.
    QString escaped = value;
    escaped.replace(quote, quote == u'"' ? QStringLiteral("&quot;") : QStringLiteral("&#39;"));
    return quote + escaped + quote;
}

} // namespace velbrook
