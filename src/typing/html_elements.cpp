#include "typing/html_elements.h"

#include <algorithm>
#include <array>

namespace velbrook::typing {

namespace {

template <size_t N>
bool oneOf(QByteArrayView name, const std::array<QByteArrayView, N> &names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

constexpr std::array<QByteArrayView, 19> kVoid = {
    "area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source", "track",
    "wbr", "param", "basefont", "frame", "spacer", "keygen", "isindex"};

constexpr std::array<QByteArrayView, 5> kRawText = {"script", "style", "textarea", "title", "xmp"};

// Start tags that end an open paragraph.
constexpr std::array<QByteArrayView, 32> kClosesParagraph = {
    "address", "article", "aside", "blockquote", "center", "details", "dialog", "dir", "div",
    "dl", "fieldset", "figcaption", "figure", "footer", "form", "h1", "h2", "h3", "h4", "h5",
    "h6", "header", "hgroup", "hr", "main", "menu", "nav", "ol", "p", "pre", "section", "table"};

} // namespace

bool isVoidElement(QByteArrayView lowerName)
{
    return oneOf(lowerName, kVoid);
}

bool isRawTextElement(QByteArrayView lowerName)
{
    return oneOf(lowerName, kRawText);
}

bool startClosesOpenElement(QByteArrayView starting, QByteArrayView open)
{
    using A2 = std::array<QByteArrayView, 2>;
    using A3 = std::array<QByteArrayView, 3>;
    if (open == "p")
        return oneOf(starting, kClosesParagraph) || starting == "ul";
    if (open == "li")
        return starting == "li";
    if (open == "dt" || open == "dd")
        return oneOf(starting, A2{"dt", "dd"});
    if (open == "option")
        return oneOf(starting, A2{"option", "optgroup"});
    if (open == "optgroup")
        return starting == "optgroup";
    if (open == "td" || open == "th")
        return oneOf(starting, std::array<QByteArrayView, 6>{"td", "th", "tr", "thead", "tbody", "tfoot"});
    if (open == "tr")
        return oneOf(starting, std::array<QByteArrayView, 4>{"tr", "thead", "tbody", "tfoot"});
    if (open == "thead" || open == "tbody" || open == "tfoot")
        return oneOf(starting, A3{"thead", "tbody", "tfoot"});
    return false;
}

} // namespace velbrook::typing
