// Check site on a folder, timed until its last result, and the broken local links and anchors it
// found, one a line ("page<TAB>line<TAB>what is missing"), for bench/site_check.py to hold beside
// another checker's.
//
//   site_check_bench FOLDER [--broken FILE]
#include "check/site_check.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <cstdio>

using namespace velbrook;

namespace {

// What a broken local link misses, named as bench/site_check.py compares it: a missing file's
// name, or a page's name and "#" and the anchor missing in it; empty for other problems.
QString brokenTarget(const Problem &problem, const QString &pagePath)
{
    static const QLatin1String notFound("File not found: ");
    if (problem.message.startsWith(notFound)) {
        QString address = problem.message.mid(notFound.size());
        address.truncate(address.indexOf(QLatin1Char('#')) < 0 ? address.size() : address.indexOf(QLatin1Char('#')));
        address.truncate(address.indexOf(QLatin1Char('?')) < 0 ? address.size() : address.indexOf(QLatin1Char('?')));
        return QFileInfo(QUrl::fromPercentEncoding(address.toUtf8())).fileName();
    }
    // No anchor "x" in page.htm / No anchor "x" on this page
    static const QLatin1String noAnchor("No anchor \"");
    if (problem.message.startsWith(noAnchor)) {
        const qsizetype close = problem.message.lastIndexOf(QLatin1Char('"'));
        const QString anchor = problem.message.mid(noAnchor.size(), close - noAnchor.size());
        const qsizetype in = problem.message.lastIndexOf(QLatin1String("\" in "));
        const QString page = in < 0 ? QFileInfo(pagePath).fileName() : problem.message.mid(in + 5);
        return page + QLatin1Char('#') + anchor;
    }
    return QString();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: site_check_bench FOLDER [--broken FILE]\n");
        return 2;
    }
    const QString folder = args[1];
    const qsizetype brokenAt = args.indexOf(QStringLiteral("--broken"));

    QElapsedTimer timer;
    timer.start();
    const SiteCheck check = checkSite(folder);
    const double seconds = timer.nsecsElapsed() / 1e9;

    qsizetype problems = 0;
    QStringList broken;
    for (const SiteFileCheck &file : check.files) {
        problems += file.check.problems.size();
        for (const Problem &problem : file.check.problems) {
            const QString address = brokenTarget(problem, file.path);
            if (!address.isEmpty())
                broken.append(QStringLiteral("%1\t%2\t%3").arg(file.path).arg(problem.line + 1).arg(address));
        }
    }
    std::printf("check site: %d pages, %lld problems, %lld broken local links and anchors, %.2f s\n",
                check.pagesChecked, static_cast<long long>(problems), static_cast<long long>(broken.size()), seconds);
    if (brokenAt > 0 && brokenAt + 1 < args.size()) {
        QFile out(args[brokenAt + 1]);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 1;
        out.write(broken.join(QLatin1Char('\n')).toUtf8() + '\n');
    }
    return 0;
}
