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
    // True after OK, false after Cancel or the close box.
    bool HeaderConfirmed = false;
    // The whole refresh meta tag of the last OK, or empty; each showing of the dialog empties it.
    QString HeaderRefresh;
};

} // namespace velbrook
