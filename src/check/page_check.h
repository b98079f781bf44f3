// What a check of a page found: problems in its markup, its local links and its images, and the
// addresses outside the computer that it links to. Lines and columns count characters from 0,
// as the editor counts them.
#pragma once

#include <QList>
#include <QString>
#include <stop_token>

namespace velbrook {

// Spelling problems are found by the spelling check, not by this one.
enum class ProblemKind { Error, Warning, Spelling };

struct Problem {
    int line = 0;
    int column = 0;
    int length = 1; // characters of the text the problem is about, for marking it
    ProblemKind kind = ProblemKind::Warning;
    QString message;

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

// Checks a page's text (UTF-8, as the editor holds it). Local references are resolved against
// the folder of pagePath; an empty pagePath is a page never saved, whose local files cannot be
// checked. Reads files beside the page but never writes anything and never goes to the network.
// A check whose stop is requested ends before the next file it would look at, with part of its
// result.
PageCheck checkPage(QByteArrayView utf8, const QString &pagePath, std::stop_token stop = {});

} // namespace velbrook
