/*
 * Answers what kind of element a lower-case name is, from fixed lists of names. On the first
 * lookup the lists are folded into one hash table that gives each known name a set of trait bits,
 * and from then on the table is only read. elementKind does the lookup, and the other public
 * functions test bits of its result, so an unknown name, with no bits, is neither void nor raw
 * text and neither closes nor is closed by another element.
 */
#include "typing/html_elements.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace velbrook::typing {

namespace {

using namespace trait;

// Every element name, current and old, in sorted order.
constexpr std::array<std::string_view, 147> kElements = {
    "a", "abbr", "acronym", "address", "applet", "area", "article", "aside", "audio", "b", "base",
    "basefont", "bdi", "bdo", "bgsound", "big", "blink", "blockquote", "body", "br", "button",
    "canvas", "caption", "center", "cite", "code", "col", "colgroup", "data", "datalist", "dd",
    "del", "details", "dfn", "dialog", "dir", "div", "dl", "dt", "em", "embed", "fieldset",
    "figcaption", "figure", "font", "footer", "form", "frame", "frameset", "h1", "h2", "h3", "h4",
    "h5", "h6", "head", "header", "hgroup", "hr", "html", "i", "iframe", "ilayer", "image", "img",
    "input", "ins", "isindex", "kbd", "keygen", "label", "layer", "legend", "li", "link",
    "listing", "main", "map", "mark", "marquee", "math", "menu", "menuitem", "meta", "meter",
    "multicol", "nav", "nextid", "nobr", "noembed", "noframes", "nolayer", "noscript", "object",
    "ol", "optgroup", "option", "output", "p", "param", "picture", "plaintext", "pre",
    "progress", "q", "rb", "rp", "rt", "rtc", "ruby", "s", "samp", "script", "search",
    "section", "select", "slot", "small", "source", "spacer", "span", "strike", "strong",
    "style", "sub", "summary", "sup", "svg", "table", "tbody", "td", "template", "textarea",
    "tfoot", "th", "thead", "time", "title", "tr", "track", "tt", "u", "ul", "var", "video",
    "wbr", "xmp"};

// A name here must also be in kElements, as must those in the two lists below: traits are worked
// out only for the names there, so one missing from it would stay unknown.
constexpr std::array<std::string_view, 19> kVoid = {
    "area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source", "track",
    "wbr", "param", "basefont", "frame", "spacer", "keygen", "isindex"};

constexpr std::array<std::string_view, 5> kRawText = {"script", "style", "textarea", "title", "xmp"};

// Start tags that end an open paragraph.
constexpr std::array<std::string_view, 33> kClosesParagraph = {
    "address", "article", "aside", "blockquote", "center", "details", "dialog", "dir", "div",
    "dl", "fieldset", "figcaption", "figure", "footer", "form", "h1", "h2", "h3", "h4", "h5",
    "h6", "header", "hgroup", "hr", "main", "menu", "nav", "ol", "p", "pre", "section", "table", "ul"};

template <size_t N>
bool oneOf(std::string_view name, const std::array<std::string_view, N> &names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// `Known` is set for any listed name, so a plain one like "span" still differs from an unknown
// one, whose traits are 0. "hr" gets Known, Void and ClosesParagraph: 1 + 2 + 8 = 11.
quint16 traitsOf(std::string_view name)
{
    quint16 traits = Known;
    if (oneOf(name, kVoid))
        traits |= Void;
    if (oneOf(name, kRawText))
        traits |= RawText;
    if (oneOf(name, kClosesParagraph))
        traits |= ClosesParagraph;
    if (name == "p")
        traits |= Paragraph;
    if (name == "li")
        traits |= ListItem;
    if (name == "dt" || name == "dd")
        traits |= Definition;
    if (name == "option")
        traits |= Option;
    if (name == "optgroup")
        traits |= OptionGroup;
    if (name == "td" || name == "th")
        traits |= Cell;
    if (name == "tr")
        traits |= Row;
    if (name == "thead" || name == "tbody" || name == "tfoot")
        traits |= TableSection;
    return traits;
}

// The element names in an open-addressed table, so a lookup hashes the name once and compares
// it with one or two entries.
class ElementTable {
public:
    ElementTable()
    {
        // Must come before the inserts: -1 marks a free slot, and both the insert and the search
        // stop at one.
        m_slots.fill(-1);
        for (size_t i = 0; i < kElements.size(); ++i) {
            size_t slot = hash(kElements[i]);
            // On a collision the name goes to the next free slot, wrapping round at the end. 147
            // names in 512 slots leave free ones, without which this loop and the one in find
            // could run forever.
            while (m_slots[slot] >= 0)
                slot = (slot + 1) % m_slots.size();
            m_slots[slot] = qint16(i);
            m_traits[i] = traitsOf(kElements[i]);
        }
    }
    ElementKind find(std::string_view name) const
    {
        for (size_t slot = hash(name); m_slots[slot] >= 0; slot = (slot + 1) % m_slots.size()) {
            const std::string_view known = kElements[size_t(m_slots[slot])];
            // The returned name points into the string literals, which live as long as the
            // program, so it needs no copy and doesn't depend on the caller's text.
            if (same(known, name))
                return {QByteArray::fromRawData(known.data(), qsizetype(known.size())), m_traits[size_t(m_slots[slot])]};
        }
        return {};
    }

private:
    // Names are short: comparing them here is quicker than calling the library for it.
    static bool same(std::string_view a, std::string_view b)
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i] != b[i])
                return false;
        }
        return true;
    }
    // The 32-bit FNV-1a hash; the unsigned multiplication wraps by design. The cast to quint8
    // keeps bytes above 127 from being sign-extended. The result must stay below the size of
    // m_slots, so the 512 here and there change together. For "a" the slot is 300.
    static size_t hash(std::string_view name)
    {
        quint32 h = 2166136261u;
        for (char c : name)
            h = (h ^ quint8(c)) * 16777619u;
        return h % 512;
    }
    // Indexes into kElements, or -1; m_traits is parallel to kElements, not to the slots.
    std::array<qint16, 512> m_slots;
    std::array<quint16, kElements.size()> m_traits;
};

const ElementTable &elements()
{
    // Built once, on the first call; C++ makes this initialization safe when several threads
    // arrive together.
    static const ElementTable table;
    return table;
}

// Copies nothing, so the result is valid only as long as the bytes behind `name`.
std::string_view view(QByteArrayView name)
{
    return std::string_view(name.data(), size_t(name.size()));
}

} // namespace

ElementKind elementKind(QByteArrayView lowerName)
{
    // Stops the build if a name is added out of order. It also catches an array size larger than
    // the list, since the empty names left at the end would sort before "xmp". The lookup itself
    // goes by hash, not by order.
    static_assert(std::ranges::is_sorted(kElements));
    return elements().find(view(lowerName));
}

bool ElementKind::isVoid() const
{
    return hasVoidTrait(traits);
}

bool ElementKind::isRawText() const
{
    return hasRawTextTrait(traits);
}

bool isVoidElement(QByteArrayView lowerName)
{
    // The name has to be lower case already: "BR" isn't found and so counts as not void.
    return elementKind(lowerName).isVoid();
}

bool isRawTextElement(QByteArrayView lowerName)
{
    return elementKind(lowerName).isRawText();
}

bool startClosesOpenElement(QByteArrayView starting, QByteArrayView open)
{
    // The order of the arguments matters: a starting "tr" ends an open "td", but a starting "td"
    // doesn't end an open "tr", as cells go inside rows.
    return startCloses(elementKind(starting).traits, elementKind(open).traits);
}

} // namespace velbrook::typing
