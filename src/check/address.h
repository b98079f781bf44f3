// How a browser reads an address written in a page: the address of another computer, a place on
// the page itself, or a file beside the page.
#pragma once

#include <QString>

namespace velbrook {

struct Address {
    enum class Kind {
        Outside,  // has a scheme ("http:", "mailto:") or a host ("//example.org")
        SamePage, // "#name", or "" with a query only
        Local,    // a file or folder reached from the page's folder
    };
    Kind kind = Kind::Local;
    QString path;          // Local: the file's absolute path; empty when the page has no folder
    QString fragment;      // after "#", percent-decoded
    bool hasFragment = false;
};

// The address as written (character references already replaced), read from a page in
// pageFolder (an absolute folder, or empty for a page that has none): spaces around it dropped,
// query and fragment split off, percent escapes decoded, "." and ".." taken as the browser takes
// them (never above the root).
Address resolveAddress(const QString &written, const QString &pageFolder);

// Whether a file's name says it is a page (.htm, .html, .shtm, .shtml, .stm, .xht, .xhtml, in
// any case): the page check looks for anchors in it, a save stamps it.
bool namesAPage(const QString &path);

} // namespace velbrook
