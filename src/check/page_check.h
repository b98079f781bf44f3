// What a check of a page found: problems in its markup, its local links and its images, and the
// addresses outside the computer that it links to. Lines and columns count characters from 0,
// as the editor counts them.
#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <stop_token>

namespace velbrook {

// Spelling problems are found by the spelling check, not by this one.
enum class ProblemKind { Error, Warning, Spelling };
// What a problem is about, for the list's filter: the markup, a link, an image.
enum class ProblemTopic { Markup, Link, Image };
// What the program can do about a problem when asked: nothing, or give an image its picture's
// size (imageSizeFix).
enum class ProblemFix { None, SizeFromFile };

struct Problem {
    int line = 0;
    int column = 0;
    int length = 1; // characters of the text the problem is about, for marking it
    ProblemKind kind = ProblemKind::Warning;
    QString message;
    ProblemTopic topic = ProblemTopic::Markup;
    ProblemFix fix = ProblemFix::None;

    bool operator==(const Problem &) const = default;
};

// An address with a scheme ("http:", "mailto:") or a host of its own ("//example.org"): listed,
// never fetched.
struct OutsideLink {
    int line = 0;
    int column = 0;
    QString address;

    bool operator==(const OutsideLink &) const = default;
};

struct PageCheck {
    QList<Problem> problems;          // by position
    QList<OutsideLink> outsideLinks;  // by position
    bool localFilesChecked = false;   // false for a page that has no folder yet
};

// The anchors (ids and names) of a linked page, known before the check: a site check reads each
// page once. Null for a page it does not know, which the check then reads itself.
using KnownAnchors = std::function<const QSet<QString> *(const QString &path)>;

// Checks a page's text (UTF-8, as the editor holds it). Local references are resolved against
// the folder of pagePath; an empty pagePath is a page never saved, whose local files cannot be
// checked. Reads files beside the page but never writes anything and never goes to the network.
// A check whose stop is requested ends before the next file it would look at, with part of its
// result.
PageCheck checkPage(QByteArrayView utf8, const QString &pagePath, std::stop_token stop = {},
                    const KnownAnchors &knownAnchors = {});

} // namespace velbrook
