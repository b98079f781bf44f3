// Reading page files in pieces: line ends that fall between two pieces, large legacy pages, and
// decoding a piece at a time exactly as the whole file decodes (or giving up where it cannot); the
// line ends a page keeps; the charset of a page that declares none.
#include "document/text_codec.h"
#include "fetch.h"

#include <QStringEncoder>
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

    struct PieceResult {
        std::optional<FileEncoding> encoding; // nothing: gave up
        QByteArray text;
    };
    // Decodes the file in pieces that end at the given positions.
    static PieceResult decodedInPieces(const QByteArray &file, const QList<qsizetype> &cuts)
    {
        PieceResult result;
        const TextSink sink = [&result](QByteArrayView piece) { result.text.append(piece); };
        PieceDecoder decoder(QByteArrayView(file).first(std::min(file.size(), PieceDecoder::kHeadSize)), sink);
        qsizetype from = 0;
        for (qsizetype cut : cuts) {
            if (!decoder.feed(QByteArrayView(file).sliced(from, cut - from)))
                return {};
            from = cut;
        }
        if (from < file.size() && !decoder.feed(QByteArrayView(file).sliced(from)))
            return {};
        result.encoding = decoder.finish();
        return result;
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

    // A file read in pieces is either decoded exactly as the whole file would be, or given up on
    // (then the whole file is decoded). Pieces are cut at every byte of a short file, so each
    // UTF-8 sequence, byte order mark and CR LF is split once.
    void piecesDecodeAsTheWholeFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("inPieces"); // false: the decoder must give up
        const QByteArray invalidLate = QByteArray(70000, 'a') + "caf\xE9\r\n";
        QTest::newRow("UTF-8, CR LF") << QByteArray("<p>caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80</p>\r\nend\r") << true;
        QTest::newRow("UTF-8 byte order mark") << QByteArray("\xEF\xBB\xBF<p>\xC3\xA9</p>\n") << true;
        QTest::newRow("byte order mark, then bytes that are not UTF-8") << QByteArray("\xEF\xBB\xBF" "caf\xE9") << true;
        QTest::newRow("ASCII declaring UTF-8") << QByteArray("<meta charset=UTF-8><p>a</p>") << true;
        QTest::newRow("ASCII declaring ISO-8859-1") << QByteArray("<meta charset=\"iso-8859-1\">\r\n<p>a</p>") << true;
        QTest::newRow("UTF-8 declaring ISO-8859-1") << QByteArray("<meta charset=iso-8859-1><p>\xC3\xA9</p>") << true;
        QTest::newRow("ASCII declaring KOI8-R") << QByteArray("<meta charset=koi8-r><p>a</p>") << false;
        QTest::newRow("Windows-1252") << QByteArray("<p>caf\xE9</p>") << false;
        QTest::newRow("Windows-1252 after the head") << invalidLate << false;
        QTest::newRow("cut off UTF-8 at the end") << QByteArray("<p>\xE2\x82") << false;
        QTest::newRow("overlong UTF-8") << QByteArray("a\xC0\xAF" "b") << false;
        QTest::newRow("empty") << QByteArray() << true;
    }
    void piecesDecodeAsTheWholeFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, inPieces);
        const DecodedText whole = decodeFile(file);
        QVERIFY(PieceDecoder::canDecode(QByteArrayView(file).first(std::min(file.size(), PieceDecoder::kHeadSize))));
        QList<QList<qsizetype>> cutPatterns{{}};
        if (file.size() < 1000) {
            QList<qsizetype> everyByte;
            for (qsizetype cut = 1; cut < file.size(); ++cut) {
                cutPatterns.append(QList<qsizetype>{cut});
                everyByte << cut;
            }
            cutPatterns.append(everyByte);
        } else {
            cutPatterns.append(QList<qsizetype>{file.size() - 4, file.size() - 3});
        }
        for (const QList<qsizetype> &cuts : cutPatterns) {
            const PieceResult result = decodedInPieces(file, cuts);
            QCOMPARE(result.encoding.has_value(), inPieces);
            if (inPieces) {
                QCOMPARE(result.text, whole.utf8);
                QCOMPARE(result.encoding->kind, whole.encoding.kind);
                QCOMPARE(result.encoding->byteOrderMark, whole.encoding.byteOrderMark);
            }
        }
    }

    // What the head shows sends a file to be read whole: UTF-16, NUL bytes, bytes of a binary file.
    void headsThatNeedTheWholeFile_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<bool>("inPieces");
        QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFEh\0i\0", 6) << false;
        QTest::newRow("UTF-16 BE") << QByteArray("\xFE\xFF\0h\0i", 6) << false;
        QTest::newRow("NUL") << QByteArray("ab\0cd", 5) << false;
        QTest::newRow("control character") << QByteArray("ab\x01") << false;
        QTest::newRow("byte Windows-1252 leaves undefined") << QByteArray("ab\x81") << false;
        QTest::newRow("tab, form feed, escape, CR LF") << QByteArray("a\tb\fc\x1B\r\n") << true;
    }
    void headsThatNeedTheWholeFile()
    {
        QFETCH(QByteArray, head);
        QFETCH(bool, inPieces);
        QCOMPARE(PieceDecoder::canDecode(head), inPieces);
    }

    // The head decided the encoding: a file whose start is no longer that head is read whole.
    void changedStartIsGivenUp()
    {
        QByteArray text;
        const TextSink sink = [&text](QByteArrayView piece) { text.append(piece); };
        PieceDecoder decoder("<meta charset=iso-8859-1>", sink);
        QVERIFY(!decoder.feed("<meta charset=koi8-r>"));
        PieceDecoder shorter("<p>a</p>", sink);
        QVERIFY(shorter.feed("<p>"));
        QVERIFY(!shorter.finish()); // the file ended before its head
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

    // A file whose every line ends with LF alone keeps LF; any CR makes it CR LF, as a new page.
    // The line ends are told from the text, not the bytes: UTF-16 holds 0x0D in characters.
    void lineEndsKept_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QByteArray>("saved");
        const auto row = [](const char *name, const QByteArray &file, const char *status, const QByteArray &saved) {
            QTest::newRow(name) << file << QString::fromUtf8(status) << saved;
        };
        row("LF", "a\nb\n", "UTF-8 · LF", "a\nb\n");
        row("CR LF", "a\r\nb", "UTF-8 · CRLF", "a\r\nb");
        row("mixed", "a\nb\r\nc", "UTF-8 · CRLF", "a\r\nb\r\nc");
        row("CR alone", "a\rb", "UTF-8 · CRLF", "a\r\nb");
        row("one line", "abc", "UTF-8 · CRLF", "abc");
        row("empty", "", "UTF-8 · CRLF", "");
        row("Windows-1252, LF", "caf\xE9\n\x93q\x94\n", "Windows-1252 · LF", "caf\xE9\n\x93q\x94\n");
        row("UTF-8 mark, LF", "\xEF\xBB\xBFx\ny", "UTF-8 · LF", "\xEF\xBB\xBFx\ny");
        const QByteArray utf16(QByteArray("\xFF\xFE", 2) + QByteArray("\x05\x0D\n\0b\0\n\0", 8));
        row("UTF-16 with 0x0D in a character, LF", utf16, "UTF-16LE · LF", utf16);
        row("declared charset, LF", "<meta charset=koi8-r>\n\xF0\xD2\xC9\n", "koi8-r · LF",
            "<meta charset=koi8-r>\n\xF0\xD2\xC9\n");
    }
    void lineEndsKept()
    {
        QFETCH(QByteArray, file);
        const DecodedText decoded = decodeFile(file);
        QCOMPARE(decoded.encoding.statusText(), fetch<QString>("status"));
        const std::optional<QByteArray> saved = encodeFile(decoded.utf8, decoded.encoding, UnencodableCharacters::Refuse);
        QVERIFY(saved);
        QCOMPARE(*saved, fetch<QByteArray>("saved"));
    }

    // A page that is neither UTF-8 nor declares a charset is read in the charset its bytes
    // suggest and saved back byte for byte; Windows-1252 stays the choice for Western text,
    // curly quotes and all.
    void guessedCharsets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("charset");
        QTest::addColumn<int>("kind");
        const int named = int(FileEncoding::Kind::Named);
        QTest::newRow("Polish") << QStringLiteral("<p>Zażółć gęślą jaźń. Pchnąć w tę łódź jeża lub ośm skrzyń fig. "
                                                  "Źródło światła, żółw i łabędź na łące.</p>\n")
                                << QByteArray("ISO-8859-2") << named;
        QTest::newRow("Russian") << QStringLiteral("<p>Съешь же ещё этих мягких французских булок, да выпей чаю. "
                                                   "Широкая электрификация южных губерний даст мощный толчок.</p>\n")
                                 << QByteArray("KOI8-R") << named;
        QTest::newRow("Japanese") << QStringLiteral("<p>いろはにほへと ちりぬるを わかよたれそ つねならむ。"
                                                    "日本語のページです。これは文字コードの推測のための文章です。</p>\n")
                                  << QByteArray("SHIFT_JIS") << named;
        QTest::newRow("Chinese") << QStringLiteral("<p>我能吞下玻璃而不伤身体。这是一个中文网页，用来测试字符集的猜测是否正确。"
                                                   "今天天气很好，我们去公园散步吧。</p>\n")
                                 << QByteArray("GB18030") << named;
        QTest::newRow("French with curly quotes") << QStringLiteral("<p>“Déjà vu” — l’été à Noël, où ça ? Très « bien » !</p>\n"
                                                                    "<p>Le cœur a ses raisons que la raison ne connaît point ; "
                                                                    "on le sait en mille choses. Voilà la fête à Genève.</p>\n")
                                                  << QByteArray("windows-1252") << int(FileEncoding::Kind::Windows1252);
    }
    void guessedCharsets()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, charset);
        QStringEncoder encoder(charset.constData());
        QVERIFY(encoder.isValid());
        const QByteArray file = encoder.encode(text);
        QVERIFY(!encoder.hasError() && !file.isValidUtf8());
        const DecodedText decoded = decodeFile(file);
        QCOMPARE(int(decoded.encoding.kind), fetch<int>("kind"));
        if (decoded.encoding.kind == FileEncoding::Kind::Named)
            QCOMPARE(decoded.encoding.name.toUpper(), charset.toUpper());
        QCOMPARE(QString::fromUtf8(decoded.utf8), text);
        QVERIFY(!looksLikeBinary(file));
        const std::optional<QByteArray> saved = encodeFile(decoded.utf8, decoded.encoding, UnencodableCharacters::Refuse);
        QVERIFY(saved);
        QCOMPARE(*saved, file);
    }
};

QTEST_APPLESS_MAIN(TestTextCodec)
#include "test_text_codec.moc"
