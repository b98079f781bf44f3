// A forgiving scan of a page's tags as a browser reads them: comments and declarations are
// passed over, the content of script elements is not markup, and the style sheets of style
// elements and style attributes are searched for url() references.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <functional>

namespace velbrook {

struct ScannedAttribute {
    QByteArray name;          // in lower case
    QByteArrayView value;     // as written, without its quotes
    qsizetype valueOffset = 0;
    bool hasValue = false;
};

struct ScannedTag {
    QByteArray name;          // in lower case
    qsizetype offset = 0;     // of its "<"
    qsizetype end = 0;        // after its ">" (the end of the text when it has none)
    QList<ScannedAttribute> attributes;

    const ScannedAttribute *attribute(QByteArrayView name) const;
};

struct MarkupScanner {
    std::function<void(const ScannedTag &)> startTag;
    // An end tag: its name and where it stands; it has no attributes.
    std::function<void(const ScannedTag &)> endTag;
    // Asked after each tag reported: true ends the scan there (what was looked for is found).
    std::function<bool()> done;
    // A url() of a style sheet: its address without quotes, at its offset in the page.
    std::function<void(QByteArrayView address, qsizetype offset)> styleUrl;
    // A stretch of character data, begin..end in the page: what stands between tags, the
    // content of title and textarea elements; never comments, declarations, scripts or styles.
    std::function<void(qsizetype begin, qsizetype end)> text;

    void scan(QByteArrayView text) const;
};

// Calls found for each url() and each @import "string" of a piece of style sheet that starts at
// baseOffset in the page; comments are passed over.
void scanStyleUrls(QByteArrayView css, qsizetype baseOffset,
                   const std::function<void(QByteArrayView address, qsizetype offset)> &found);

// An attribute value as the browser reads it: character references replaced.
QString decodeAttributeValue(QByteArrayView value);

} // namespace velbrook
