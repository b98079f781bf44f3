// The references of a site's pages and style sheets to each other, each with where it is written
// in the file, so that a move can rewrite exactly those bytes.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace velbrook {

struct SiteReference {
    enum class Kind {
        Relative,     // "img/a.png", "../b.html": from the file's folder
        RootRelative, // "/img/a.png": from the site folder
        Outside,      // "https://…", "mailto:…", "//host/…"
        FragmentOnly, // "#top", "?q=1"
    };
    Kind kind = Kind::Relative;
    // The address as written in the file, spaces around it left out: its byte range.
    qsizetype offset = 0;
    qsizetype length = 0;
    // Of that range, the path (what a move rewrites); the query and fragment follow it.
    qsizetype pathLength = 0;
    // Whether the address's character references are to be read (attributes) or not (style
    // sheets).
    bool inMarkup = false;
    // Written in a style sheet (a url() or @import), where "(" and ")" end an address.
    bool inStyle = false;
    // Relative and RootRelative: the file or folder it reaches, an absolute path; empty when it
    // would leave the site folder through "..".
    QString target;
};

// The local and outside references of a page (HTML): href, src, each srcset candidate, action,
// poster, data, background, cite, and in style elements and style attributes url() and @import.
// `bytes` is the page in an encoding whose ASCII characters are single bytes; `folder` is the
// page's folder, `siteFolder` the one root-relative addresses start from.
QList<SiteReference> readPageReferences(QByteArrayView bytes, const QString &folder,
                                        const QString &siteFolder);
// The same for a style sheet: url() and @import.
QList<SiteReference> readStyleSheetReferences(QByteArrayView bytes, const QString &folder,
                                              const QString &siteFolder);
// Which of the two readers a file takes: pages by their suffix, style sheets by ".css".
bool isStyleSheet(const QString &path);

} // namespace velbrook
