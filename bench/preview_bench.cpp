// Times the live preview as the user waits for it: its first showing, an update after one key (in
// the middle of the body) on a small and on a big page (from the end of the typing pause until the page has loaded), what a
// keystroke costs in the editor while the preview is shown, and the memory the preview adds (this
// process and the engine's own processes). Not a test: it prints what it measured.
//
//   preview_bench [repetitions]    (default 5)
#include "app_fixture.h"
#include "measure.h"
#include "preview/preview_controller.h"
#include "preview/preview_view.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSplitter>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace velbrook;

namespace {

QByteArray pageOfSize(qsizetype size)
{
    QByteArray page = "<!DOCTYPE html>\n<html><head><title>Preview</title>\n"
                      "<style>p { font-family: sans-serif; } td { border: 1px solid #ccc; }</style></head><body>\n";
    for (int n = 0; page.size() < size; ++n)
        page += "<p>Paragraph " + QByteArray::number(n) + " with <b>bold</b> and <a href=\"#p\">a link</a>.</p>\n";
    return page + "</body></html>\n";
}

// Resident memory of this process and of every process it started (the engine's renderer).
double familyResidentMb()
{
    double total = bench::residentMb();
    QFile children(QStringLiteral("/proc/self/task/%1/children").arg(QApplication::applicationPid()));
    if (!children.open(QIODevice::ReadOnly))
        return total;
    std::vector<QByteArray> pending;
    for (const QByteArray &pid : children.readAll().split(' '))
        if (!pid.trimmed().isEmpty())
            pending.push_back(pid.trimmed());
    while (!pending.empty()) {
        const QByteArray pid = pending.back();
        pending.pop_back();
        QFile status(QStringLiteral("/proc/%1/status").arg(QString::fromLatin1(pid)));
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : status.readAll().split('\n'))
                if (line.startsWith("VmRSS:"))
                    total += line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
        QFile grand(QStringLiteral("/proc/%1/task/%1/children").arg(QString::fromLatin1(pid)));
        if (grand.open(QIODevice::ReadOnly))
            for (const QByteArray &p : grand.readAll().split(' '))
                if (!p.trimmed().isEmpty())
                    pending.push_back(p.trimmed());
    }
    return total;
}

// The peer: the bare engine showing the same page saved to a file, reloaded, as a browser would
// show it after every save. Milliseconds from the reload to the page loaded.
double timeBareEngineReload(const QByteArray &page)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("page.htm")));
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    file.write(page);
    file.close();
    QWebEngineView view;
    view.resize(600, 800);
    view.show();
    int loads = 0;
    QObject::connect(&view, &QWebEngineView::loadFinished, [&loads](bool) { ++loads; });
    view.load(QUrl::fromLocalFile(file.fileName()));
    if (!QTest::qWaitFor([&] { return loads > 0; }, 60000))
        return -1;
    QElapsedTimer timer;
    timer.start();
    view.reload();
    if (!QTest::qWaitFor([&] { return loads > 1; }, 60000))
        return -1;
    return timer.nsecsElapsed() / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Window : AppFixture {
    int loads = 0;
    Window(const QByteArray &page)
    {
        form.PreviewFolders = {QStringLiteral(VELBROOK_PROGRAM_DIR "/plugins")};
        form.resize(1200, 800);
        form.show();
        memo.LoadText(page);
        // Keys go in the middle of the body, at the start of a paragraph's line.
        memo.SetCaretLine(memo.LineCount() / 2);
        QTest::qWait(50);
    }
    bool waitForLoad(int before) { return QTest::qWaitFor([&] { return loads > before; }, 60000); }
    // Types one key and times from the end of the pause to the page loaded.
    double timeUpdateAfterOneKey(const QString &key = QStringLiteral("x"))
    {
        memo.ReplaceSelection(key);
        // The pause the user makes before the update: the timer is held off (see below) so that
        // its end is timed from here.
        QTest::qWait(PreviewController::kPauseMs);
        const int before = loads;
        QElapsedTimer timer;
        timer.start();
        form.Preview->update(); // what the end of the pause does
        if (!waitForLoad(before))
            return -1;
        const double ms = timer.nsecsElapsed() / 1e6;
        QTest::qWait(100);
        return ms;
    }
    // One key typed and the editor repainted, as the user sees it.
    double timeKeystroke()
    {
        QElapsedTimer timer;
        timer.start();
        memo.ReplaceSelection(QStringLiteral("y"));
        memo.repaint();
        QApplication::processEvents();
        return timer.nsecsElapsed() / 1e6;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    TestPaths paths;

    // First showing: the engine loads, starts its renderer and paints a 100 KB page.
    {
        Window w(pageOfSize(100 * 1024));
        const double before = familyResidentMb();
        QElapsedTimer timer;
        timer.start();
        w.trigger("Preview1");
        w.form.Preview->view()->loaded = [&w](bool) { ++w.loads; };
        if (!w.waitForLoad(0)) {
            std::fprintf(stderr, "The preview did not load\n");
            return 1;
        }
        const double firstMs = timer.nsecsElapsed() / 1e6;
        QTest::qWait(500);
        std::printf("| First showing of the preview, 100 KB page (engine loaded, page painted) | %.0f ms | +%.0f MB (this process and the engine's) |\n",
                    firstMs, familyResidentMb() - before);
    }

    for (const qsizetype size : {qsizetype(100 * 1024), qsizetype(5 * 1024 * 1024)}) {
        Window w(pageOfSize(size));
        std::vector<double> keysWithout;
        for (int n = 0; n < repetitions; ++n)
            keysWithout.push_back(w.timeKeystroke());
        w.trigger("Preview1");
        w.form.Preview->view()->loaded = [&w](bool) { ++w.loads; };
        w.waitForLoad(0);
        w.form.Preview->setPause(3600 * 1000); // timed updates come from update(), at the pause's end
        std::vector<double> updates, keysWith;
        for (int n = 0; n < repetitions; ++n) {
            updates.push_back(w.timeUpdateAfterOneKey());
            const int before = w.loads;
            keysWith.push_back(w.timeKeystroke());
            QTest::qWait(PreviewController::kPauseMs);
            w.form.Preview->update(); // the update after that key, untimed
            w.waitForLoad(before);
        }
        // Enter: a line added, so that the lines of everything after it move.
        std::vector<double> enters;
        for (int n = 0; n < repetitions; ++n)
            enters.push_back(w.timeUpdateAfterOneKey(QStringLiteral("\n")));
        const char *label = size > 1024 * 1024 ? "5 MB" : "100 KB";
        std::printf("| Update after Enter, %s page (a line added in the middle) | %.0f ms (first %.0f ms) | |\n", label,
                    median(enters), enters.front());
        const char *how = w.form.Preview->view()->lastUpdate() == PreviewUpdate::Stretch ? "the stretch around the change"
            : w.form.Preview->view()->lastUpdate() == PreviewUpdate::Whole                ? "the whole text compared"
                                                                                          : "a full load";
        std::printf("| Update after one key, %s page (end of the pause to page loaded; %s) | %.0f ms (first %.0f ms) | bare engine reloading the saved page: %.0f ms |\n",
                    label, how, median(updates), updates.front(), timeBareEngineReload(pageOfSize(size)));
        // The same key beside a bare engine view of a fixed page, the preview hidden: what the
        // window's repainting costs with any web view in it, whatever the preview does.
        w.trigger("Preview1");
        std::vector<double> keysBesideBare;
        {
            QWebEngineView bare;
            w.form.Splitter1->addWidget(&bare);
            int bareLoads = 0;
            QObject::connect(&bare, &QWebEngineView::loadFinished, [&bareLoads](bool) { ++bareLoads; });
            bare.setHtml(QStringLiteral("<p>A fixed page beside the editor.</p>"));
            if (!QTest::qWaitFor([&] { return bareLoads > 0; }, 60000))
                std::fprintf(stderr, "The bare engine view did not load\n");
            QTest::qWait(200);
            for (int n = 0; n < repetitions; ++n)
                keysBesideBare.push_back(w.timeKeystroke());
        }
        std::printf("| Keystroke in the editor, %s page, preview shown / hidden / a bare engine view of a fixed page beside it | %.1f ms / %.1f ms / %.1f ms | |\n",
                    label, median(keysWith), median(keysWithout), median(keysBesideBare));
    }
    return 0;
}
