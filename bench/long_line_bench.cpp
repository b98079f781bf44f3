// Times the editor on a page that is one huge line (minified HTML), beside the same text broken
// into short lines: opening until painted, going to the end, a key typed there, and the
// processor time the idle window uses with the caret at the end of the line. Not a test: it
// prints what it measured.
//
//   long_line_bench [megabytes]    (default 10)
#include "app_fixture.h"
#include "measure.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

using namespace velbrook;

namespace {

// Table rows as a minifier writes them: with `lineEnd` between rows, or nothing at all.
QByteArray tablePage(qsizetype size, const QByteArray &lineEnd)
{
    QByteArray page = "<html><head><title>Orders</title></head><body><table border=1>" + lineEnd;
    page.reserve(size + 200);
    for (qint64 row = 1; page.size() < size; ++row) {
        page += "<tr><td align=right>" + QByteArray::number(row) + "</td><td>Order " + QByteArray::number(row * 7 % 100003)
            + "</td><td>Shipped to customer " + QByteArray::number(row % 977) + "</td></tr>" + lineEnd;
    }
    return page + "</table></body></html>";
}

struct Timing {
    double ms;
    double cpuMs;
};

Timing time(const std::function<void()> &step)
{
    const double cpu = bench::processorMs();
    QElapsedTimer timer;
    timer.start();
    step();
    return {timer.nsecsElapsed() / 1e6, bench::processorMs() - cpu};
}

void paintNow(QWidget *widget)
{
    widget->repaint();
    QApplication::processEvents();
}

void run(const char *name, const QString &path)
{
    AppFixture app;
    app.form.show();
    if (!QTest::qWaitForWindowExposed(&app.form))
        qFatal("main window not shown");
    QWidget *view = app.memo.TextArea();
    app.platform.queueOpenFile(path);
    const Timing open = time([&] { app.trigger("Open1"); paintNow(view); });
    const Timing end = time([&] {
        app.memo.SetCaretLine(app.memo.LineCount() - 1);
        app.memo.SetCaretColumn(1 << 30);
        paintNow(view);
    });
    const Timing type = time([&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(&app.memo, &press);
        paintNow(view);
    });
    // The window left alone for two seconds, its status timer ticking.
    const Timing idle = time([] { QTest::qWait(2000); });
    std::printf("%-22s open %7.0f ms (CPU %7.0f)  to the end %6.0f ms (CPU %6.0f)  key %6.1f ms (CPU %6.1f)"
                "  idle 2 s: CPU %5.0f ms  resident %4.0f MB\n",
                name, open.ms, open.cpuMs, end.ms, end.cpuMs, type.ms, type.cpuMs, idle.cpuMs, bench::residentMb());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const qsizetype megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 10;
    const qsizetype size = qMax<qsizetype>(megabytes, 1) * 1000 * 1000;
    QTemporaryDir folder;
    const QString lines = folder.filePath(QStringLiteral("lines.htm"));
    const QString oneLine = folder.filePath(QStringLiteral("one-line.htm"));
    for (const auto &[path, lineEnd] : {std::pair{lines, QByteArray("\r\n")}, std::pair{oneLine, QByteArray()}}) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(tablePage(size, lineEnd)) < size)
            qFatal("cannot write %s", qPrintable(path));
    }
    std::printf("Pages of %lld MB\n", qint64(megabytes));
    run("short lines", lines);
    run("one line", oneLine);
    return 0;
}
