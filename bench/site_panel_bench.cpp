// Times the site panel on a site of many files it writes itself (under /tmp unless told): from
// opening the folder until the panel has painted its first rows, and until the site folder's
// rows are all listed; once with every file in the site folder itself, once with the files in
// folders of a thousand, and the longest the window was kept from answering meanwhile. Medians
// of several openings, each in a fresh window. Not a test: it prints what it measured.
//
//   site_panel_bench [files] [repetitions] [folder]    (default 100000 files, 5 openings)
#include "app/form1.h"
#include "app/site_panel.h"
#include "app/windows.h"
#include "measure.h"
#include "scripted_platform.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace velbrook;

namespace {

// `files` small pages, in the folder itself or in subfolders of `perFolder` each.
void writeSite(const QString &site, int files, int perFolder)
{
    QDir().mkpath(site);
    for (int n = 0; n < files; ++n) {
        const QString folder = perFolder ? QStringLiteral("%1/part%2").arg(site).arg(n / perFolder, 3, 10, QLatin1Char('0')) : site;
        if (perFolder && n % perFolder == 0)
            QDir().mkpath(folder);
        QFile file(QStringLiteral("%1/page%2.htm").arg(folder).arg(n, 6, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly) || file.write("<p>page</p>\n") < 0)
            qFatal("cannot write %s", qPrintable(file.fileName()));
    }
}

// Counts the tree's paints, so that "painted" is seen, not assumed.
class PaintWatch : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

struct Opening {
    double shownMs;  // until the first rows are painted
    double listedMs; // until the site folder's rows are all there
    double longestGapMs = 0; // the longest the window's event loop was kept from turning meanwhile
};

Opening openOnce(const QString &site, int rows)
{
    ScriptedPlatform platform;
    Windows windows(platform);
    TForm1 &form = *windows.Form1;
    form.show();
    QCoreApplication::processEvents();
    QTreeView *tree = form.SitePanel1->Tree;
    PaintWatch watch;
    tree->viewport()->installEventFilter(&watch);

    QElapsedTimer clock;
    clock.start();
    form.OpenSite(site);
    Opening opening{-1, -1};
    const auto shownRows = [&] { return tree->model()->rowCount(tree->rootIndex()); };
    qint64 turned = clock.nsecsElapsed();
    while (clock.elapsed() < 60'000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        opening.longestGapMs = std::max(opening.longestGapMs, (clock.nsecsElapsed() - turned) / 1e6);
        turned = clock.nsecsElapsed();
        if (opening.shownMs < 0 && shownRows() > 0) {
            const int before = watch.paints;
            tree->viewport()->repaint();
            if (watch.paints > before)
                opening.shownMs = clock.nsecsElapsed() / 1e6;
        }
        if (shownRows() >= rows) {
            opening.listedMs = clock.nsecsElapsed() / 1e6;
            break;
        }
    }
    if (opening.listedMs < 0)
        qFatal("the panel listed %d of %d rows in a minute", shownRows(), rows);
    return opening;
}

void run(const char *shape, const QString &site, int rows, int repetitions)
{
    std::vector<double> shown, listed, gaps;
    for (int n = 0; n < repetitions; ++n) {
        const Opening opening = openOnce(site, rows);
        shown.push_back(opening.shownMs);
        listed.push_back(opening.listedMs);
        gaps.push_back(opening.longestGapMs);
    }
    std::printf("| %s | %d | %.0f ms | %.0f ms | %.0f ms |\n", shape, rows, bench::median(shown), bench::median(listed),
                bench::median(gaps));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QStandardPaths::setTestModeEnabled(true); // no settings or recovery copies of the user's
    const int files = argc > 1 ? QByteArray(argv[1]).toInt() : 100'000;
    const int repetitions = argc > 2 ? QByteArray(argv[2]).toInt() : 5;
    QTemporaryDir folder(argc > 3 ? QString::fromLocal8Bit(argv[3]) + QStringLiteral("/site-XXXXXX")
                                  : QDir::tempPath() + QStringLiteral("/site-XXXXXX"));
    if (!folder.isValid())
        qFatal("cannot make a folder for the site");

    std::fprintf(stderr, "writing %d files...\n", files);
    writeSite(folder.filePath(QStringLiteral("flat")), files, 0);
    writeSite(folder.filePath(QStringLiteral("tree")), files, 1000);
    std::printf("| Site of %d files | rows in the site folder | first rows painted | all its rows listed "
                "| longest wait of the window meanwhile |\n", files);
    std::printf("|---|---|---|---|---|\n");
    run("all in one folder", folder.filePath(QStringLiteral("flat")), files, repetitions);
    run("folders of 1,000", folder.filePath(QStringLiteral("tree")), (files + 999) / 1000, repetitions);
    return 0;
}
