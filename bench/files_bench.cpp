// Find in files, timed in the process: the search engine run on a folder as the window runs it,
// from start until the last result is handed over, with the time to the first result and the
// peak memory the search added. Prints one line of JSON per search; bench/find_in_files.py
// writes the folders and sets the figures beside ripgrep's and grep's.
//
//   files_bench FOLDER TEXT [--regex] [--runs N]
#include "search/folder_search.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

using namespace velbrook;

namespace {

// The peak resident size since the last reset, in kilobytes.
long peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Lets the peak start again from what is resident now.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    FolderSearchRequest request;
    request.options.regularExpression = args.removeAll(QStringLiteral("--regex")) > 0;
    int runs = 3;
    if (const qsizetype at = args.indexOf(QStringLiteral("--runs")); at >= 0 && at + 1 < args.size()) {
        runs = args[at + 1].toInt();
        args.remove(at, 2);
    }
    if (args.size() != 2) {
        std::fprintf(stderr, "files_bench FOLDER TEXT [--regex] [--runs N]\n");
        return 2;
    }
    request.folder = args[0];
    request.text = args[1];

    for (int run = 0; run < runs; ++run) {
        FolderSearch search;
        QElapsedTimer clock;
        qint64 first = -1;
        qint64 last = -1;
        qsizetype lines = 0;
        QObject::connect(&search, &FolderSearch::found, [&](const QList<FileMatches> &files) {
            if (first < 0)
                first = clock.nsecsElapsed();
            for (const FileMatches &file : files)
                lines += file.matches.size();
        });
        FolderSearchCounts counts;
        QObject::connect(&search, &FolderSearch::finished, [&](const FolderSearchCounts &c, bool) {
            last = clock.nsecsElapsed();
            counts = c;
            app.quit();
        });
        const long before = residentKilobytes();
        resetPeak();
        clock.start();
        const QString error = search.start(request);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        app.exec();
        QJsonObject result{{"run", run + 1},
                           {"first_ms", first / 1e6},
                           {"last_ms", last / 1e6},
                           {"peak_extra_mb", (peakKilobytes() - before) / 1024.0},
                           {"files_searched", counts.searched},
                           {"files_matched", counts.matched},
                           {"matches", qint64(counts.matches)},
                           {"listed", qint64(lines)},
                           {"skipped", counts.skipped()}};
        std::printf("%s\n", QJsonDocument(result).toJson(QJsonDocument::Compact).constData());
        std::fflush(stdout);
    }
    return 0;
}
