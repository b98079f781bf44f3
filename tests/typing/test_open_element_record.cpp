// The record of open elements kept across edits: reading on from any of its points gives what
// reading from the start of the text gives, at every position, after it is learnt in slices of
// any size, and after any edit once the points after the edit are forgotten.
#include "typing/html_context.h"
#include "typing/open_element_record.h"

#include <QTest>
#include <limits>

using namespace velbrook::typing;

namespace {

constexpr qsizetype kAnyDistance = std::numeric_limits<qsizetype>::max();

QString describe(const HtmlContext &c)
{
    QString s = QStringLiteral("%1 %2 %3 tag@%4 word@%5 content@%6 open:")
                    .arg(int(c.kind))
                    .arg(QString::fromUtf8(c.element), QString::fromUtf8(c.attribute))
                    .arg(c.tagBegin)
                    .arg(c.wordBegin)
                    .arg(c.contentBegin);
    for (const OpenElement &e : c.open)
        s += QStringLiteral(" %1@%2-%3").arg(QString::fromUtf8(e.name)).arg(e.begin).arg(e.end);
    return s;
}

OpenElementRecord::Reader readerOf(const QByteArray &text)
{
    return [&text](qsizetype from, qsizetype to) {
        to = std::min(to, text.size());
        return QByteArrayView(text).sliced(from, to - from);
    };
}

void learnAll(OpenElementRecord &record, const QByteArray &text, qsizetype budget)
{
    for (int slices = 0; !record.learn(readerOf(text), text.size(), budget); ++slices)
        QVERIFY2(slices < 100000, "the record never reaches the end");
}

// At every position, the context read on from the record's last point before it is the one a
// reading from the start finds.
void compareEverywhere(const OpenElementRecord &record, const QByteArray &text, const char *when)
{
    for (qsizetype pos = 0; pos <= text.size(); ++pos) {
        const std::optional<ScanState> state = record.stateBefore(pos, kAnyDistance);
        QVERIFY(state);
        QVERIFY(state->at <= pos);
        const QString whole = describe(contextAt(text, pos, -1));
        const QString fromPoint = describe(contextAt(text, pos, *state));
        if (whole != fromPoint) {
            QFAIL(qPrintable(QStringLiteral("%1, at %2 (point at %3) in %4\n  from the start: %5\n  from the point: %6")
                                 .arg(QLatin1String(when)).arg(pos).arg(state->at)
                                 .arg(QString::fromUtf8(text), whole, fromPoint)));
        }
    }
}

void addPages()
{
    QTest::addColumn<QByteArray>("page");
    QTest::newRow("nested and closed")
        << QByteArray("<html><body><div class=a><p>one <b>two</b></p><ul><li>a<li>b</ul></div><p>x");
    QTest::newRow("end tags implied")
        << QByteArray("<section><p>a<div>b</div><p>c<table><tr><td>1<td>2<tr><td>3</table><dl><dt>t<dd>d</dl><p>e");
    QTest::newRow("comments") << QByteArray("<div><!-- <p> </div> --><span>a<!----><!-- x -- y --></span><i><!-- open <b>");
    QTest::newRow("script and style")
        << QByteArray("<body><script>if (a < b && c</p>) x = '<div>';</script ><style>p > a {}</style>"
                      "<p><script>s = '</scr' + 'ipt>';</script></p><script>open <b>");
    // Only the byte after "</script" tells whether the script ends there, also where a slice
    // ends right before it.
    QTest::newRow("end tags of scripts alike")
        << QByteArray("<div><script></scriptx>b</script-c></script><p>d<style>e</styles>f</style/>g<b>");
    QTest::newRow("declarations, strays, text")
        << QByteArray("<!DOCTYPE html><?xml x?><em>a</b></em></em><b>x</b>< a <1 </ x <br/><img src=\"a>b\" alt='c'><u>");
    QTest::newRow("capitals") << QByteArray("<DIV><P>a</P><SCRIPT>x</SCRIPT><Script>y</sCRIPT ><Ul><LI>z</DIV>");
    QTest::newRow("tag cut at the end") << QByteArray("<div><p title=\"a > b\">c<p title=\"d");
    // The record reads past attributes without keeping them: it must end each tag where the
    // full reading does, whatever quotes, equals signs and slashes the attributes hold.
    QTest::newRow("attributes")
        << QByteArray("<a href=x\"y>t<b c = \"d>e\" f='g\"h'>i<i j=k=\"l>m\">n<u v =>w</u><s =\"x>y\"><q/ r=\"/>\">"
                      "<em x=\"a\"y='b>c'>z<p a=b/>q<div\tclass=\n'x>y'\n>r<span title=\"<p>\">s");
    QTest::newRow("unclosed elements") << QByteArray("<main><article><aside><nav><figure><p>deep");
}

} // namespace

class TestOpenElementRecord : public QObject {
    Q_OBJECT

private slots:
    void matchesAReadingFromTheStart_data() { addPages(); }
    void matchesAReadingFromTheStart()
    {
        QFETCH(QByteArray, page);
        // Points close together (after nearly every token) and far apart, learnt in slices
        // that end inside tokens, comments and scripts, or all at once.
        for (qsizetype spacing : {1, 9, 1000}) {
            for (qsizetype budget : {1, 6, 1000}) {
                OpenElementRecord record(spacing);
                learnAll(record, page, budget);
                compareEverywhere(record, page, "learnt");
            }
        }
    }

    void staysTrueAcrossEdits_data() { addPages(); }
    void staysTrueAcrossEdits()
    {
        QFETCH(QByteArray, page);
        // Each edit at each position: what is kept must hold for the new text as it is, and
        // what is learnt again must hold everywhere. Opening or closing a comment, a script or
        // an element before points changes what is open at all of them.
        struct Edit {
            QByteArray inserted;
            qsizetype removed;
        };
        for (const Edit &edit : {Edit{"<!--", 0}, Edit{"-->", 0}, Edit{"<script>", 0}, Edit{"</div>", 0},
                                 Edit{"<p>", 0}, Edit{"</script>", 0}, Edit{"", 1}, Edit{"", 5}, Edit{"x>", 2}}) {
            for (qsizetype at = 0; at <= page.size(); ++at) {
                OpenElementRecord record(3);
                learnAll(record, page, 1000);
                QByteArray text = page;
                text.replace(at, std::min(edit.removed, page.size() - at), edit.inserted);
                record.forgetFrom(at);
                const QByteArray when = "after \"" + edit.inserted + "\" replaced " + QByteArray::number(edit.removed)
                    + " at " + QByteArray::number(at);
                QVERIFY(record.learntTo() <= at);
                compareEverywhere(record, text, when.constData());
                learnAll(record, text, 7);
                compareEverywhere(record, text, (when + ", learnt again").constData());
            }
        }
    }

    void reachesOnlyAsFarAsAsked()
    {
        const QByteArray page = "<div>" + QByteArray("<p>x</p>\n").repeated(300);
        OpenElementRecord record(100);
        QVERIFY(!record.learn(readerOf(page), page.size(), 1000));
        QVERIFY(record.learntTo() > 800 && record.learntTo() <= 1000);
        QVERIFY(record.stateBefore(record.learntTo() + 50, 100));
        QVERIFY(!record.stateBefore(record.learntTo() + 150, 100));
        learnAll(record, page, 1000);
        QCOMPARE(record.stateBefore(page.size(), 200)->open.size(), 1);
        record.forgetFrom(0);
        QCOMPARE(record.learntTo(), 0);
    }

    void endTagFromFarBack_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QByteArray>("completion");
        // More than the usual window back, and more than the spacing of the points.
        const QByteArray paragraphs = QByteArray("<p>x\n").repeated(int(kContextWindow / 4));
        QTest::newRow("start tag far back") << "<section>" + paragraphs + "</p><" << QByteArray("section>");
        QTest::newRow("far comment holding tags") << "<div><!--" + paragraphs + "--><" << QByteArray("div>");
        QTest::newRow("far script holding tags") << "<div><script>'" + paragraphs + "'</script><" << QByteArray("div>");
        QTest::newRow("inside a far script") << "<div><script>'" + paragraphs + "<" << QByteArray("script>");
        QTest::newRow("paragraphs left open") << "<div>" + paragraphs + "<" << QByteArray("p>");
        QTest::newRow("in a far comment") << "<div><!--" + paragraphs + "<" << QByteArray();
    }
    void endTagFromFarBack()
    {
        QFETCH(QByteArray, page);
        QFETCH(QByteArray, completion);
        OpenElementRecord record;
        learnAll(record, page, 256 * 1024);
        const std::optional<ScanState> state = record.stateBefore(page.size() - 1, 256 * 1024);
        QVERIFY(state);
        QCOMPARE(endTagForSlash(page, page.size(), *state), completion);
        QCOMPARE(endTagForSlash(page, page.size(), ScanState()), completion); // read from the start
    }
};

QTEST_GUILESS_MAIN(TestOpenElementRecord)
#include "test_open_element_record.moc"
