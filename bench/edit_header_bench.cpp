// Times Edit header on big pages, to show that it grows in step with the page: a page twice as
// big should take about twice as long. Not a test: it prints its timings and their ratio.
//
//   edit_header_bench [megabytes]    (default 10: pages of 10 MB and 20 MB)
#include "app_fixture.h"
#include "document/text_codec.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>

using namespace velbrook;

namespace {

// A page as New HTML document writes it, with paragraphs in its body up to about the size.
QByteArray skeletonPage(qsizetype size)
{
    QByteArray page = "<html>\r\n<head>\r\n<title>Big</title>\r\n<meta name=author content=\"Ann\">\r\n"
                      "<meta name=keywords content=\"k\">\r\n<meta name=description content=\"d\">\r\n"
                      "<meta name=generator content=\"Velbrook 1.1 \">\r\n<base href=/site/>\r\n"
                      "<link rel=stylesheet href=\"site.css\" type=\"text/css\">\r\n\r\n</head>\r\n<body>\r\n";
    page.reserve(size + 100);
    for (int n = 0; page.size() < size; ++n)
        page += "<p>Paragraph " + QByteArray::number(n) + " of the page, with <b>some</b> markup &amp; text.</p>\r\n";
    return page + "</body>\r\n</html>";
}

// The hardest case for the reading: no title (so one is added) and no body tag, so every tag
// of the page is read in the search for one.
QByteArray pageWithoutTitleAndBody(qsizetype size)
{
    QByteArray page = "<html>\r\n<head>\r\n</head>\r\n";
    page.reserve(size + 100);
    for (int n = 0; page.size() < size; ++n)
        page += "<p>Paragraph " + QByteArray::number(n) + " of the page, with <b>some</b> markup &amp; text.</p>\r\n";
    return page + "</html>";
}

// The best of three runs of Edit header, confirmed with a new title typed (or, with an empty
// title, unchanged), in milliseconds.
qint64 timeEditHeader(const QByteArray &page, const QString &title)
{
    qint64 best = -1;
    for (int run = 0; run < 3; ++run) {
        AppFixture app;
        app.memo.LoadText(normalizeFileLineEnds(page));
        app.memo.SetCaretLine(0);
        app.document.SetModified(false);
        app.platform.queueModal([title](QDialog *d) {
            if (!title.isEmpty())
                d->findChild<QLineEdit *>(QStringLiteral("titleEdit"))->setText(title);
            d->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
        });
        QElapsedTimer timer;
        timer.start();
        app.trigger("Editheader1");
        const qint64 elapsed = timer.elapsed();
        if (app.document.Modified() == title.isEmpty() || !app.platform.drained()) {
            std::fprintf(stderr, "Edit header did not run\n");
            return -1;
        }
        if (best < 0 || elapsed < best)
            best = elapsed;
    }
    return best;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const qsizetype megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 10;
    const qsizetype size = qMax<qsizetype>(megabytes, 1) * 1024 * 1024;

    struct Kind {
        const char *name;
        QByteArray (*page)(qsizetype);
    };
    const Kind kinds[] = {{"skeleton page", skeletonPage}, {"no title, no body", pageWithoutTitleAndBody}};
    std::printf("Edit header, best of 3 runs\n");
    for (const Kind &kind : kinds) {
        const QByteArray small = kind.page(size);
        const QByteArray big = kind.page(2 * size);
        for (const char *change : {"", "New title"}) {
            const QString title = QString::fromLatin1(change);
            const qint64 smallMs = timeEditHeader(small, title);
            const qint64 bigMs = timeEditHeader(big, title);
            if (smallMs < 0 || bigMs < 0)
                return 1;
            std::printf("%-18s %-10s %6.1f MB: %6lld ms   %6.1f MB: %6lld ms   ratio %.2f\n", kind.name,
                        title.isEmpty() ? "unchanged" : "new title", small.size() / 1048576.0,
                        static_cast<long long>(smallMs), big.size() / 1048576.0, static_cast<long long>(bigMs),
                        smallMs > 0 ? double(bigMs) / double(smallMs) : 0.0);
        }
    }
    return 0;
}
