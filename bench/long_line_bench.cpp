// Times the editor on a page that is one huge line (minified HTML), beside the same text broken
// into short lines: opening until painted, going to the end, a key typed there and at the start
// (medians of several), the page check of the text, and the processor time the idle window uses
// with the caret at the end of the line. Not a test: it prints what it measured.
//
//   long_line_bench [megabytes] [page.htm ...]    (default 10 megabytes of table rows)
//
// Pages named are measured as they are and with their line ends turned into spaces, as a
// minifier writes them.
#include "app_fixture.h"
#include "check/check_runner.h"
#include "check/page_check.h"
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

// A key typed at a position, painted; the median of several, each taken back after.
Timing typeAt(AppFixture &app, long long position)
{
    std::vector<double> wall, cpu;
    for (int i = 0; i < 5; ++i) {
        app.memo.SetCaretPosition(position);
        paintNow(app.memo.TextArea());
        const Timing key = time([&] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QApplication::sendEvent(&app.memo, &press);
            paintNow(app.memo.TextArea());
        });
        wall.push_back(key.ms);
        cpu.push_back(key.cpuMs);
        app.memo.UndoLastEdit();
    }
    return {bench::median(wall), bench::median(cpu)};
}

void run(const char *name, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    const QByteArray bytes = file.readAll();
    const Timing check = time([&] { checkPage(bytes, path); });

    AppFixture app;
    app.form.show();
    if (!QTest::qWaitForWindowExposed(&app.form))
        qFatal("main window not shown");
    QWidget *view = app.memo.TextArea();
    app.platform.queueOpenFile(path);
    const Timing open = time([&] { app.trigger("Open1"); paintNow(view); });
    // The check the open starts runs beside the window; the rest is timed after it.
    QTest::qWait(700);
    app.form.findChild<CheckRunner *>()->waitForIdle();
    const Timing end = time([&] {
        app.memo.SetCaretLine(app.memo.LineCount() - 1);
        app.memo.SetCaretColumn(1 << 30);
        paintNow(view);
    });
    const Timing keyAtEnd = typeAt(app, app.memo.CaretPosition());
    const Timing keyAtStart = typeAt(app, 0);
    app.memo.SetCaretLine(app.memo.LineCount() - 1);
    app.memo.SetCaretColumn(1 << 30);
    paintNow(view);
    QTest::qWait(700);
    app.form.findChild<CheckRunner *>()->waitForIdle();
    // The window left alone for two seconds, the caret at the end.
    const Timing idle = time([] { QTest::qWait(2000); });
    std::printf("%-22s open %6.0f ms (CPU %6.0f)  to the end %5.0f (CPU %5.0f)  key at the end %5.1f (CPU %5.1f)"
                "  at the start %5.1f (CPU %5.1f)  check %6.0f (CPU %6.0f)  idle 2 s: CPU %4.0f  resident %4.0f MB\n",
                name, open.ms, open.cpuMs, end.ms, end.cpuMs, keyAtEnd.ms, keyAtEnd.cpuMs, keyAtStart.ms,
                keyAtStart.cpuMs, check.ms, check.cpuMs, idle.cpuMs, bench::residentMb());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const qsizetype megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 10;
    QTemporaryDir folder;
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        const QString path = folder.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    };
    if (argc <= 2) {
        const qsizetype size = qMax<qsizetype>(megabytes, 1) * 1000 * 1000;
        std::printf("Table pages of %lld MB\n", qint64(megabytes));
        std::fflush(stdout);
        run("short lines", write(QStringLiteral("lines.htm"), tablePage(size, "\r\n")));
        run("one line", write(QStringLiteral("one-line.htm"), tablePage(size, QByteArray())));
    }
    for (int i = 2; i < argc; ++i) {
        QFile page(QString::fromLocal8Bit(argv[i]));
        if (!page.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", argv[i]);
        QByteArray bytes = page.readAll();
        std::printf("%s, %.1f MB\n", argv[i], bytes.size() / 1e6);
        run("as it is", write(QStringLiteral("page.htm"), bytes));
        bytes.replace("\r\n", " ").replace('\n', ' ').replace('\r', ' ');
        run("one line", write(QStringLiteral("one-line.htm"), bytes));
    }
    return 0;
}
