// Renaming a page that 1,000 pages link to: how long the plan (reading every page and style
// sheet of the site for its references) and the move (writing each changed page with the safe
// save) take. The site is written afresh into a temporary folder.
//
//   site_move_bench [pages]
#include "site/site_move.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace velbrook;

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A page of about 6 KB in folder `n % 20`, with links to its neighbours, pictures, a style
// sheet and the renamed page (relative, root-relative, with a fragment).
QByteArray page(int n)
{
    QByteArray text = "<!DOCTYPE html>\n<html><head><title>Page " + QByteArray::number(n)
        + "</title>\n<link rel=\"stylesheet\" href=\"../css/site.css\">\n</head><body>\n"
          "<p><a href=\"../about/team.html\">The team</a> and <a href=\"/about/team.html#history\">its history</a>.</p>\n";
    for (int k = 1; k <= 20; ++k) {
        const int other = (n + k) % 1000;
        text += "<p>Paragraph " + QByteArray::number(k) + " with <a href=\"../part" + QByteArray::number(other % 20)
            + "/page" + QByteArray::number(other) + ".html\">a link</a> and <img src=\"../img/p"
            + QByteArray::number(k) + ".png\" alt=\"a picture\"> beside some words of text.</p>\n";
    }
    return text + "</body></html>\n";
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int pages = argc > 1 ? QByteArray(argv[1]).toInt() : 1000;
    QTemporaryDir site;
    for (int n = 0; n < pages; ++n)
        write(site.filePath(QStringLiteral("part%1/page%2.html").arg(n % 20).arg(n)), page(n));
    write(site.filePath("about/team.html"), "<p>team</p>");
    write(site.filePath("css/site.css"), "body { background: url(../img/back.png) }\n");

    QElapsedTimer timer;
    timer.start();
    const MovePlan plan = planMove(site.path(), site.filePath("about/team.html"), site.filePath("about/people.html"), nullptr);
    const qint64 planMs = timer.elapsed();
    if (!plan.error.isEmpty())
        qFatal("%s", qPrintable(plan.error));
    timer.restart();
    SiteMoves moves;
    const ChangeResult result = moves.apply(plan, nullptr);
    const qint64 applyMs = timer.elapsed();
    if (!result.done)
        qFatal("%s", qPrintable(result.error));
    std::printf("| Rename a page linked from %d pages | %d edits in %d files | plan %lld ms | applied %lld ms |\n",
                pages, plan.changes.editCount(), int(plan.changes.files.size()), planMs, applyMs);
    return plan.changes.files.size() == pages ? 0 : 1;
}
