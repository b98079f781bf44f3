// The local links and the images of a page: missing files and anchors, images without alt text
// or with a size other than the file's, and the list of addresses outside the computer.
#pragma once

#include "check/page_check.h"

#include <QByteArrayView>
#include <stop_token>

namespace velbrook {

class TextMap;

struct LinkFindings {
    QList<Problem> problems;
    QList<OutsideLink> outsideLinks;
};

// pageFolder is the page's absolute folder, or empty when the page has none: then only the
// anchors of the page itself can be checked. Once stop is requested, no further file is looked at.
LinkFindings linkProblems(QByteArrayView utf8, const TextMap &map, const QString &pageFolder,
                          const QString &pagePath, std::stop_token stop = {},
                          const KnownAnchors &knownAnchors = {});

// The id and name attributes of a page's elements: the places a "#name" can reach.
QSet<QString> anchorsOfPage(QByteArrayView utf8);

} // namespace velbrook
