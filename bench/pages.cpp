/*
 * Generates the benchmark's input files from fixed text and running counters, so the same
 * arguments give the same bytes each time. The page writers build the text in memory, adding lines
 * until it nears the size asked for, and hand it to write(), which saves it and describes it as a
 * Page. The links page also gets its target files, and writeSite() builds a whole folder tree out
 * of prose pages. A file that cannot be written ends the program, so no measurement runs on a
 * missing page.
 */
#include "pages.h"

#include <QDir>
#include <QFile>

namespace bench {

namespace {

// Decimal megabytes, rounded to the nearest whole: 5,000,000 bytes give "5 MB", and a page of a
// few hundred bytes gives "0 MB".
QString megabytes(qint64 bytes)
{
    return QStringLiteral("%1 MB").arg(qRound(bytes / 1e6));
}

Page write(const QString &label, const QString &path, const QByteArray &text)
{
    QFile file(path);
    // A short write counts as a failure too, since a truncated page would distort the timings.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
    return {label + QLatin1Char(' ') + megabytes(text.size()), path, text.size()};
}

QByteArray number(qint64 n)
{
    return QByteArray::number(n);
}

} // namespace

Page writeTablePage(const QString &folder, qint64 bytes)
{
    QByteArray text;
    text.reserve(bytes + 4096);
    text += "<html>\r\n<body bgcolor=\"#FFFFFF\">\r\n<table border=1 cellpadding=2 width=\"100%\">\r\n";
    text += "<tr><th>No.</th><th>Order</th><th>Customer</th><th>Amount</th></tr>\r\n";
    // Stopping 200 bytes early leaves room for the last row and the closing lines, so the size
    // comes out near `bytes`, not exactly on it. The 4096 spare bytes reserved above keep the
    // buffer from growing on the way.
    for (qint64 row = 1; text.size() < bytes - 200; ++row) {
        // The remainders vary the cells without random numbers. The cents run from 10 to 99, so
        // they have two digits without padding: row 95 gives order 665 and amount 95.15.
        text += "<tr><td align=right>" + number(row) + "</td><td>Order " + number(row * 7 % 100003)
            + "</td><td>Shipped to customer " + number(row % 977) + ", batch " + number(row / 50)
            + "</td><td bgcolor=\"#F0F0F0\" align=right>" + number(row % 1000) + '.'
            + number(10 + row % 90) + "</td></tr>\r\n";
    }
    text += "</table>\r\n<p>Last row: ";
    text += kLastLineWord;
    text += "</p></body></head>";
    return write(QStringLiteral("table"), folder + QStringLiteral("/table.htm"), text);
}

Page writeSmallPage(const QString &folder)
{
    return write(QStringLiteral("small page"), folder + QStringLiteral("/small.htm"),
                 "<html>\r\n<head>\r\n<title>Opening hours</title>\r\n</head>\r\n<body>\r\n"
                 "<h1>Opening hours</h1>\r\n<p>Monday to Friday, <b>9</b> to <b>17</b>.</p>\r\n"
                 "</body>\r\n</html>\r\n");
}

Page writeHeaderPage(const QString &folder, qint64 bytes)
{
    QByteArray text;
    text.reserve(bytes + 4096);
    text += "<html>\r\n<head>\r\n<title>Quarterly report</title>\r\n"
            "<meta name=author content=\"Report writer\">\r\n"
            "<meta name=keywords content=\"report, quarter, sales\">\r\n"
            "<meta name=description content=\"Sales of the quarter by region\">\r\n"
            "<meta name=generator content=\"Velbrook 1.1 \">\r\n"
            "<base href=http://example.org/reports/>\r\n"
            "<link rel=stylesheet href=\"report.css\" type=\"text/css\">\r\n"
            "<meta http-equiv=\"refresh\" content=\"30; url=next.htm\">\r\n"
            "</head>\r\n"
            "<body background=paper.gif text=\"#000000\" bgcolor=\"#FFFFFF\" link=\"#0000FF\" "
            "alink=\"#FF0000\" vlink=\"#800080\">\r\n";
    for (qint64 n = 1; text.size() < bytes - 200; ++n) {
        text += "<p>Paragraph " + number(n) + " of the report: sales in region " + number(n % 31)
            + " rose by <b>" + number(n % 17) + "%</b>, see <a href=\"region" + number(n % 31)
            + ".htm\">the region page</a>.</p>\r\n";
    }
    text += "<p>End of the report, ";
    text += kLastLineWord;
    text += ".</p>\r\n</body>\r\n</html>";
    return write(QStringLiteral("header page"), folder + QStringLiteral("/header.htm"), text);
}

Page writeLinksPage(const QString &folder, qint64 bytes, int links)
{
    constexpr int kPages = 50;
    const QString site = folder + QStringLiteral("/links");
    QDir().mkpath(site);
    for (int n = 0; n < kPages; ++n) {
        QByteArray page = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>Part " + number(n) + "</title></head><body>\n";
        // Each part has the anchors s0 to s4 and no others; the links below count on s5 and s6
        // being absent.
        for (int s = 0; s < 5; ++s)
            page += "<h2 id=\"s" + number(s) + "\">Section " + number(s) + "</h2>\n";
        write(QStringLiteral("part"), site + QStringLiteral("/p%1.htm").arg(n), page + "</body></html>\n");
    }
    write(QStringLiteral("picture"), site + QStringLiteral("/dot.gif"), QByteArray::fromBase64("R0lGODlhAQABAAAAACwAAAAAAQABAAA="));

    QByteArray text;
    text.reserve(bytes + 4096);
    text += "<!DOCTYPE html>\n<html lang=\"en\">\n<head><title>Links</title></head>\n<body>\n";
    // Just the even anchors s0 to s8 exist on this page, so that some of its links to itself fail.
    for (int s = 0; s < 10; s += 2)
        text += "<h2 id=\"s" + number(s) + "\">Section " + number(s) + "</h2>\n";
    // Shares the size out among the links, less about 90 bytes for the markup of each: 5,000,000
    // bytes and 10,000 links give 410 letters of filler. `links` must not be 0. When the share is
    // 90 bytes or less there is no filler, and the number of links decides the size.
    const qint64 padding = std::max<qint64>(0, bytes / links - 90);
    for (int n = 0; n < links; ++n) {
        QByteArray link;
        // Five kinds of link take turns. For part links, n = 10 gives p10.htm#s3, which exists,
        // and n = 5 gives p5.htm#s5, which doesn't. For links within the page n ends in 3 or 8, so
        // they alternate between the absent s3 and the present s8.
        switch (n % 5) {
        case 0: link = "<a href=\"p" + number(n % kPages) + ".htm#s" + number(n % 7) + "\">part</a>"; break;
        case 1: link = "<a href=\"https://example.org/item/" + number(n) + "\">item</a>"; break;
        case 2: link = "<a href=\"missing" + number(n % 100) + ".htm\">missing</a>"; break;
        case 3: link = "<a href=\"#s" + number(n % 10) + "\">section</a>"; break;
        default: link = "<img src=\"dot.gif\" width=\"" + number(1 + n % 2) + "\" height=\"1\">"; break;
        }
        text += "<p>" + link + ' ' + QByteArray(padding, 'w') + "</p>\n";
    }
    text += "</body>\n</html>\n";
    return write(QStringLiteral("%1 links").arg(links), site + QStringLiteral("/links.htm"), text);
}

Page writeLogText(const QString &folder, qint64 bytes)
{
    QByteArray text;
    text.reserve(bytes + 4096);
    for (qint64 n = 1; text.size() < bytes - 200; ++n) {
        text += "2024-05-17 " + number(10 + n / 360000 % 14) + ':' + number(10 + n / 6000 % 50) + ':'
            + number(10 + n / 100 % 50) + " worker " + number(n % 8) + " finished job " + number(n)
            + " in " + number(n * 13 % 997) + " ms, queue length " + number(n % 41) + ", status ok\n";
    }
    text += "2024-05-17 23:59:59 worker 0 stopped, ";
    text += kLastLineWord;
    return write(QStringLiteral("text"), folder + QStringLiteral("/log.txt"), text);
}

Page writeProsePage(const QString &folder, qint64 bytes)
{
    static const char *const sentences[] = {
        "The committee met on a grey morning to weigh the proposals for the new library.",
        "Several members argued that the reading rooms should stay open until late evening.",
        "Others wanted the money spent on repairing the roof before the winter storms arrived.",
        "In the end they agreed to ask the townspeople what mattered most to them.",
        "A survey was printed, delivered by hand, and returned within three weeks.",
        "Most answers asked for quiet places to study and a larger collection of children's books."};
    QByteArray text = "<!DOCTYPE html>\n<html lang=\"en-US\">\n<head><title>Minutes of the meeting</title></head>\n<body>\n";
    text.reserve(bytes + 4096);
    for (qint64 n = 0; text.size() < bytes - 200; ++n) {
        text += "<p>";
        // Four sentences in a row, starting one further on in each paragraph and wrapping round: n
        // = 4 takes sentences 4, 5, 0 and 1.
        for (int s = 0; s < 4; ++s)
            text += QByteArray(sentences[(n + s) % 6]) + ' ';
        // One word in a hundred lines is misspelt, so marks are set all the way down.
        text += n % 100 == 0 ? "Teh end.</p>\n" : "The end.</p>\n";
    }
    text += "<p>";
    text += kLastLineWord;
    text += "</p>\n</body>\n</html>\n";
    return write(QStringLiteral("prose 5 MB"), folder + QStringLiteral("/prose.htm"), text);
}

QString writeSite(const QString &folder, int pages)
{
    for (int n = 0; n < pages; ++n) {
        // A hundred pages share a folder, made when its first page comes up: page 250 goes to
        // section002/page250.htm.
        const QString section = folder + QStringLiteral("/section%1").arg(n / 100, 3, 10, QLatin1Char('0'));
        if (n % 100 == 0 && !QDir().mkpath(section))
            qFatal("cannot make %s", qPrintable(section));
        writeProsePage(section, 50'000);
        // writeProsePage() uses the same file name each time, so the page must be renamed before
        // the next one overwrites it.
        QFile::rename(section + QStringLiteral("/prose.htm"), section + QStringLiteral("/page%1.htm").arg(n));
    }
    return folder;
}

} // namespace bench
