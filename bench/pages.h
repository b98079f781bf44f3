// The pages the benchmark works on, written by itself: a large table page, a page with a full
// header, and a plain text with no tag characters at all.
#pragma once

#include <QString>

namespace bench {

// The word the search looks for: it stands only at the very end of every page.
inline constexpr char kLastLineWord[] = "needle";

struct Page {
    QString label; // for the table, for example "table 50 MB"
    QString path;
    qint64 bytes = 0;
};

// Rows of a report table, CR LF line ends; the last line holds the search word and "</head>"
// (no generator tag anywhere), so both the search and the stamp run through the whole page.
Page writeTablePage(const QString &folder, qint64 bytes);
// The fifteen-line skeleton of a new page with every header field filled in and a long body,
// CR LF line ends; its generator tag is on line 7.
Page writeHeaderPage(const QString &folder, qint64 bytes);
// A page of links, one a line, in a folder of its own beside the pages it links to: local pages
// (with and without the anchor named), missing pages, anchors of the page itself, outside
// addresses and images, a quarter each of the links reaching a problem.
Page writeLinksPage(const QString &folder, qint64 bytes, int links);
// small.htm: a page of a few lines, for start-up with a page.
Page writeSmallPage(const QString &folder);
// A log: LF line ends, neither "<" nor ">" anywhere, so a "<" typed on the first line colours
// everything after it.
Page writeLogText(const QString &folder, qint64 bytes);
// Paragraphs of English prose, one a line, a misspelt word every hundred lines, in a page whose
// language is named: the page spelling reads whole.
Page writeProsePage(const QString &folder, qint64 bytes);
// A site for find in files: `pages` pages of about 50 KB of that prose, a hundred to a folder.
// Gives back the site's folder.
QString writeSite(const QString &folder, int pages);

} // namespace bench
