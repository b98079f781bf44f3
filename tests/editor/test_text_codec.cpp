// Reading page files in pieces: line ends that fall between two pieces, and large legacy pages.
#include "editor/text_codec.h"

#include <QTest>

using namespace velbrook;

class TestTextCodec : public QObject {
    Q_OBJECT

    // The normalised text, fed in pieces that end at the given positions.
    static QByteArray normalized(const QByteArray &text, const QList<qsizetype> &cuts)
    {
        QByteArray out;
        const TextSink sink = [&out](QByteArrayView piece) { out.append(piece); };
        LineEndNormalizer normalizer(sink);
        qsizetype from = 0;
        for (qsizetype cut : cuts) {
            normalizer.feed(QByteArrayView(text).sliced(from, cut - from));
            from = cut;
        }
        normalizer.feed(QByteArrayView(text).sliced(from));
        normalizer.finish();
        return out;
    }

private slots:
    void lineEndsBetweenPieces_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("CR") << QByteArray("a\rb") << QByteArray("a\nb");
        QTest::newRow("LF") << QByteArray("a\nb\n") << QByteArray("a\nb\n");
        QTest::newRow("CR LF") << QByteArray("a\r\nb") << QByteArray("a\nb");
        QTest::newRow("LF CR") << QByteArray("a\n\rb") << QByteArray("a\nb");
        QTest::newRow("CR LF CR") << QByteArray("\r\n\r") << QByteArray("\n\n");
        QTest::newRow("LF CR LF") << QByteArray("\n\r\n") << QByteArray("\n\n");
        QTest::newRow("LF CR CR") << QByteArray("\n\r\r") << QByteArray("\n\n");
        QTest::newRow("CR CR LF LF") << QByteArray("\r\r\n\n") << QByteArray("\n\n\n");
        QTest::newRow("CR at the end") << QByteArray("x\r") << QByteArray("x\n");
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }
    void lineEndsBetweenPieces()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        QCOMPARE(normalizeFileLineEnds(text), expected);
        for (qsizetype cut = 0; cut <= text.size(); ++cut)
            QCOMPARE(normalized(text, {cut}), expected);
        QList<qsizetype> everyByte;
        for (qsizetype cut = 1; cut < text.size(); ++cut)
            everyByte << cut;
        QCOMPARE(normalized(text, everyByte), expected);
    }

    // Legacy pages are converted a megabyte at a time both ways; a CR LF across the seam is one
    // line end, and the page comes back byte for byte.
    void largeLegacyPageRoundTrips()
    {
        QByteArray page("\xE9t\xE9\r\n"); // "été" in Windows-1252
        page.append((1 << 20) - page.size() - 1, 'a');
        page.append("\r\n\x80 and \x93quotes\x94\r\n");
        while (page.size() < (5 << 19))
            page.append("<p>caf\xE9 cr\xE8me</p>\r\n");
        page.append("end");

        const DecodedText decoded = decodeFile(page);
        const QByteArray &text = decoded.utf8;
        QCOMPARE(decoded.encoding.kind, FileEncoding::Kind::Windows1252);
        QCOMPARE(text.count('\n'), page.count('\n'));
        QVERIFY(!text.contains('\r'));
        QVERIFY(text.startsWith("\xC3\xA9t\xC3\xA9\n"));
        QVERIFY(text.contains("\n\xE2\x82\xAC and \xE2\x80\x9Cquotes\xE2\x80\x9D\n"));

        const std::optional<QByteArray> saved = encodeFile(text, decoded.encoding, UnencodableCharacters::Refuse);
        QVERIFY(saved);
        QVERIFY(*saved == page);
    }
};

QTEST_APPLESS_MAIN(TestTextCodec)
#include "test_text_codec.moc"
