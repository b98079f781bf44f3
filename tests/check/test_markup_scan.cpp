// The style sheet reading of the markup scanner: which addresses a sheet names, and where.
#include "check/markup_scan.h"

#include <QTest>

using namespace velbrook;

// Each row is a sheet and the addresses expected from it, in the order they are found. An offset
// counts bytes from the start of the sheet to the first character of the address, behind any quote
// or bracket: in @import "a.css" the a is at 9.
class TestMarkupScan : public QObject {
    Q_OBJECT
private slots:
    void styleSheetAddresses_data();
    void styleSheetAddresses();
};

void TestMarkupScan::styleSheetAddresses_data()
{
    QTest::addColumn<QByteArray>("css");
    // Each address found, with its offset: "address@offset".
    QTest::addColumn<QStringList>("found");
    QTest::newRow("an import names its sheet with a bare string")
        << QByteArray("@import \"a.css\";") << QStringList{"a.css@9"};
    QTest::newRow("in single quotes, with a media list, in any case")
        << QByteArray("@IMPORT 'b c.css' screen;") << QStringList{"b c.css@9"};
    // The address starts behind "@import url(", twelve bytes in, and must not be reported a second
    // time as a bare string.
    QTest::newRow("an import with url() is found once")
        << QByteArray("@import url(a.css);") << QStringList{"a.css@12"};
    QTest::newRow("an import in a comment is not read")
        << QByteArray("/* @import \"x.css\"; */ p{background:url('y.png')}") << QStringList{"y.png@41"};
    // "@importance" starts with the same letters, so the whole keyword has to match.
    QTest::newRow("other at-rules are not imports")
        << QByteArray("@importance \"x\"; @media print{}") << QStringList{};
}

void TestMarkupScan::styleSheetAddresses()
{
    QFETCH(QByteArray, css);
    QFETCH(QStringList, found);
    QStringList seen;
    scanStyleUrls(css, 0, [&](QByteArrayView address, qsizetype offset) {
        seen.append(QString::fromUtf8(address) + QLatin1Char('@') + QString::number(offset));
    });
    QCOMPARE(seen, found);
}

QTEST_GUILESS_MAIN(TestMarkupScan)
#include "test_markup_scan.moc"
