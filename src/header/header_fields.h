// The header fields: what the document header dialog last confirmed for the head of a page and
// its body tag. New HTML document, Edit header and Convert text to HTML all read them.
#pragma once

#include <QString>

namespace velbrook {

struct HeaderFields {
    QString HeaderTitle;
    QString HeaderAuthor;
    QString HeaderKeywords;
    QString HeaderDescription;
    QString HeaderBase;       // as typed; written unquoted
    QString HeaderStyleSheet; // as typed; written quoted
    // Body attributes, each with its leading blank (" text=\"#FF0000\"") or empty.
    QString TextColorAttr;
    QString LinkColorAttr;
    QString ALinkColorAttr;
    QString VLinkColorAttr;
    QString BgColorAttr;
    QString BackgroundAttr;
    // The whole refresh meta tag of the last OK, or empty; each showing of the dialog empties it.
    QString HeaderRefresh;
};

// The header values of one page, as the dialog's boxes and swatches show them: the text of each
// item, empty when the page lacks it; the body attributes' values without their quotes; the
// refresh as its delay and address.
struct HeaderValues {
    QString title;
    QString author;
    QString keywords;
    QString description;
    QString base;
    QString styleSheet;
    int refreshSeconds = 0;
    QString refreshUrl;
    QString background;
    QString textColor;
    QString bgColor;
    QString linkColor;
    QString aLinkColor;
    QString vLinkColor;

    bool operator==(const HeaderValues &) const = default;
};

} // namespace velbrook
