/*
 * Joins what the markup check and the link check find in one page into a single result in page
 * order. checkPage builds one TextMap and gives it to both checks, so their positions count alike
 * and onePerPlace can sort and compare them by line and column.
 */
#include "check/page_check.h"

#include "check/link_problems.h"
#include "check/markup_problems.h"
#include "check/text_map.h"

#include <QFileInfo>
#include <algorithm>

namespace velbrook {

namespace {

bool byPlace(const Problem &a, const Problem &b)
{
    return std::tie(a.line, a.column) < std::tie(b.line, b.column);
}

// One problem for each place: the same message twice is one problem, and at a place where an
// error stands, the warnings that come with it are its echoes.
QList<Problem> onePerPlace(QList<Problem> problems)
{
    // Errors come first within a place, which the loop below relies on; otherwise the stable sort
    // keeps the order of arrival, markup problems before link problems.
    std::stable_sort(problems.begin(), problems.end(), [](const Problem &a, const Problem &b) {
        if (byPlace(a, b) || byPlace(b, a))
            return byPlace(a, b);
        return a.kind == ProblemKind::Error && b.kind != ProblemKind::Error;
    });
    QList<Problem> kept;
    for (const Problem &problem : problems) {
        if (!kept.isEmpty()) {
            const Problem &last = kept.last();
            const bool samePlace = last.line == problem.line && last.column == problem.column;
            if (samePlace && (last.message == problem.message || last.kind == ProblemKind::Error))
                continue;
        }
        kept.append(problem);
    }
    return kept;
}

} // namespace

PageCheck checkPage(QByteArrayView utf8, const QString &pagePath, std::stop_token stop,
                    const KnownAnchors &knownAnchors)
{
    const TextMap map(utf8);
    PageCheck result;
    const QFileInfo page(pagePath);
    const QString folder = pagePath.isEmpty() ? QString() : page.absolutePath();
    result.localFilesChecked = !folder.isEmpty();

    QList<Problem> problems = markupProblems(utf8, map);
    // Only the link check receives the stop token; the markup check above runs to its end even
    // when a stop is requested.
    LinkFindings links = linkProblems(utf8, map, folder, page.absoluteFilePath(), std::move(stop),
                                       knownAnchors);
    problems.append(links.problems);
    result.problems = onePerPlace(std::move(problems));
    result.outsideLinks = std::move(links.outsideLinks);
    std::stable_sort(result.outsideLinks.begin(), result.outsideLinks.end(), [](const OutsideLink &a, const OutsideLink &b) {
        return std::tie(a.line, a.column) < std::tie(b.line, b.column);
    });
    return result;
}

} // namespace velbrook
