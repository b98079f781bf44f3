#include "document/text_codec.h"

#include "document/charset_guess.h"
#include "toolkit/huge_pages.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <cstring>

namespace velbrook {

namespace {

// Windows-1252 bytes 0x80 to 0x9F. The five bytes the code page leaves undefined map to the C1
// control of the same value, so every byte survives a round trip.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Text is converted in pieces of about this many bytes, so no whole copy of a large page is made.
constexpr qsizetype kPieceSize = 1 << 20;

// Windows-1252 bytes straight to UTF-8, a piece at a time.
void decodeWindows1252(QByteArrayView bytes, LineEndNormalizer &normalizer)
{
    QByteArray piece;
    for (qsizetype from = 0; from < bytes.size(); from += kPieceSize) {
        const QByteArrayView in = bytes.sliced(from, std::min(kPieceSize, bytes.size() - from));
        piece.resize(in.size() * 3);
        char *out = piece.data();
        for (char c : in) {
            const auto b = static_cast<unsigned char>(c);
            const char16_t ch = (b >= 0x80 && b < 0xA0) ? kWindows1252High[b - 0x80] : char16_t(b);
            if (ch < 0x80) {
                *out++ = char(ch);
            } else if (ch < 0x800) {
                *out++ = char(0xC0 | (ch >> 6));
                *out++ = char(0x80 | (ch & 0x3F));
            } else {
                *out++ = char(0xE0 | (ch >> 12));
                *out++ = char(0x80 | ((ch >> 6) & 0x3F));
                *out++ = char(0x80 | (ch & 0x3F));
            }
        }
        normalizer.feed(QByteArrayView(piece.constData(), out - piece.constData()));
    }
}

// The Windows-1252 byte of a character, or -1 when the code page has none.
int windows1252Byte(char32_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return int(ch);
    for (int i = 0; i < 32; ++i) {
        if (kWindows1252High[i] == ch)
            return 0x80 + i;
    }
    return -1;
}

QByteArray characterReference(char32_t ch)
{
    return "&#" + QByteArray::number(uint(ch)) + ';';
}

std::optional<QByteArray> encodeWindows1252(QByteArrayView utf8, UnencodableCharacters policy)
{
    QByteArray out;
    out.reserve(utf8.size());
    // Decoded in pieces that end after a line break: an ASCII byte ends any character, so the
    // pieces decode exactly as the whole would, without a full copy of a large page.
    for (qsizetype from = 0; from < utf8.size();) {
        const qsizetype lineEnd = from + kPieceSize < utf8.size() ? utf8.indexOf('\n', from + kPieceSize) : -1;
        const qsizetype to = lineEnd < 0 ? utf8.size() : lineEnd + 1;
        const QString text = QString::fromUtf8(utf8.sliced(from, to - from));
        for (char32_t ch : QStringView(text).toUcs4()) {
            const int b = windows1252Byte(ch);
            if (b >= 0)
                out.append(char(b));
            else if (policy == UnencodableCharacters::WriteReferences)
                out.append(characterReference(ch));
            else
                return std::nullopt;
        }
        from = to;
    }
    return out;
}

std::optional<QByteArray> encodeNamed(const QString &text, const QByteArray &name,
                                      UnencodableCharacters policy)
{
    QStringEncoder encoder(name.constData(), QStringConverter::Flag::Stateless);
    QByteArray whole = encoder.encode(text);
    if (!encoder.hasError())
        return whole;
    if (policy == UnencodableCharacters::Refuse)
        return std::nullopt;
    // Encode character by character so that only the characters that fail become references.
    QByteArray out;
    for (char32_t ch : QStringView(text).toUcs4()) {
        QStringEncoder single(name.constData(), QStringConverter::Flag::Stateless);
        const QString piece = QString::fromUcs4(&ch, 1);
        QByteArray bytes = single.encode(piece);
        out.append(single.hasError() ? characterReference(ch) : bytes);
    }
    return out;
}

bool isWindows1252Alias(const QByteArray &name)
{
    static const QByteArray aliases[] = {"windows-1252", "cp1252", "iso-8859-1", "iso8859-1",
                                         "latin1", "latin-1", "us-ascii", "ascii", "x-cp1252"};
    const QByteArray lower = name.toLower();
    for (const QByteArray &alias : aliases) {
        if (lower == alias)
            return true;
    }
    return false;
}

// Only the first bytes are looked at for a charset declaration or for signs of a binary file.
constexpr qsizetype kHeadSize = 65536;

// The charset a <meta charset=...> or http-equiv Content-Type tag names near the top of a page.
QByteArray declaredCharset(QByteArrayView bytes)
{
    const std::optional<CharsetDeclaration> declaration = findCharsetDeclaration(bytes);
    return declaration ? bytes.sliced(declaration->offset, declaration->length).toByteArray() : QByteArray();
}

bool isAscii(QByteArrayView bytes)
{
    // Eight bytes at a time: the compiler turns this into vector instructions.
    const char *p = bytes.data();
    const char *end = p + bytes.size();
    quint64 high = 0;
    for (; end - p >= 8; p += 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        high |= word;
    }
    for (; p < end; ++p)
        high |= static_cast<unsigned char>(*p);
    return (high & 0x8080808080808080ULL) == 0;
}

// Bytes that Windows-1252 leaves undefined, or control characters that text does not hold.
bool hasOddBytes(QByteArrayView bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D
            || (b < 0x20 && b != '\t' && b != '\n' && b != '\v' && b != '\f' && b != '\r' && b != 0x1B);
    });
}

bool startsWithUtf16Mark(QByteArrayView bytes)
{
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

// How many bytes the UTF-8 sequence that this byte starts has (1 for anything else).
int sequenceLength(char lead)
{
    const auto b = static_cast<unsigned char>(lead);
    return b >= 0xF0 && b < 0xF8 ? 4 : b >= 0xE0 && b < 0xF0 ? 3 : b >= 0xC0 && b < 0xE0 ? 2 : 1;
}

// The text of the bytes in the charset, when Qt reads and writes them in it exactly.
std::optional<QString> readExactly(const QByteArray &charset, QByteArrayView bytes)
{
    QStringDecoder decoder(charset.constData(), QStringConverter::Flag::Stateless);
    QStringEncoder encoder(charset.constData(), QStringConverter::Flag::Stateless);
    if (!decoder.isValid() || !encoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(bytes);
    if (decoder.hasError() || QByteArray(encoder.encode(text)) != bytes)
        return std::nullopt;
    return text;
}

// The encoding a declared charset stands for, when Qt reads and writes these bytes in it exactly.
std::optional<FileEncoding> declaredEncoding(const QByteArray &charset, QByteArrayView bytes)
{
    if (charset.isEmpty() || charset.toLower() == "utf-8")
        return std::nullopt;
    if (isWindows1252Alias(charset))
        return FileEncoding{FileEncoding::Kind::Windows1252, false, {}};
    if (!readExactly(charset, bytes))
        return std::nullopt;
    return FileEncoding{FileEncoding::Kind::Named, false, charset};
}

// The charset the bytes' statistics suggest, when it reads them exactly and as text. A guess
// that turns bytes into C1 control characters (a Latin charset for the curly quotes and dashes
// that Windows-1252 keeps at 0x80 to 0x9F) is no text: Windows-1252 reads those as meant.
std::optional<FileEncoding> guessedEncoding(QByteArrayView bytes)
{
    const QByteArray charset = guessCharset(bytes);
    if (charset.isEmpty() || charset.toLower() == "utf-8")
        return std::nullopt;
    if (isWindows1252Alias(charset))
        return FileEncoding{FileEncoding::Kind::Windows1252, false, {}};
    const std::optional<QString> text = readExactly(charset, bytes);
    if (!text || std::any_of(text->cbegin(), text->cend(), [](QChar c) { return c.unicode() >= 0x80 && c.unicode() < 0xA0; }))
        return std::nullopt;
    return FileEncoding{FileEncoding::Kind::Named, false, charset};
}

// The encoding of bytes that are not UTF-8: the charset they declare, else, when they declare
// none, the one their statistics suggest.
std::optional<FileEncoding> legacyEncoding(const QByteArray &declared, QByteArrayView bytes)
{
    return declared.isEmpty() ? guessedEncoding(bytes) : declaredEncoding(declared, bytes);
}

const char kUtf8Bom[] = "\xEF\xBB\xBF";

// A UTF-16 byte order mark names the byte order; the text must then read back exactly.
std::optional<FileEncoding> utf16Encoding(QByteArrayView bytes)
{
    QByteArray name;
    if (bytes.startsWith("\xFF\xFE"))
        name = "UTF-16LE";
    else if (bytes.startsWith("\xFE\xFF"))
        name = "UTF-16BE";
    else
        return std::nullopt;
    const QByteArrayView body = bytes.sliced(2);
    if (body.size() % 2 != 0)
        return std::nullopt;
    QStringDecoder decoder(name.constData(), QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(body);
    if (decoder.hasError() || !QStringView(text).isValidUtf16())
        return std::nullopt;
    return FileEncoding{FileEncoding::Kind::Named, true, name};
}

} // namespace

QString FileEncoding::displayName() const
{
    switch (kind) {
    case Kind::Utf8: return QStringLiteral("UTF-8");
    case Kind::Windows1252: return QStringLiteral("Windows-1252");
    case Kind::Named: return QString::fromLatin1(name);
    }
    return QString();
}

QString FileEncoding::statusText() const
{
    return displayName() + QStringLiteral(" \u00b7 ") + (lineEnds == LineEnds::Lf ? QStringLiteral("LF") : QStringLiteral("CRLF"));
}

void LineEndNormalizer::deliver(QByteArrayView text)
{
    m_out.insert(m_out.end(), text.begin(), text.end());
    if (qsizetype(m_out.size()) >= kPieceSize) {
        m_sink(QByteArrayView(m_out.data(), qsizetype(m_out.size())));
        m_out.clear(); // keeps its capacity for the next piece
    }
}

void LineEndNormalizer::finish()
{
    if (!m_out.empty())
        m_sink(QByteArrayView(m_out.data(), qsizetype(m_out.size())));
    m_out.clear();
}

void LineEndNormalizer::feed(QByteArrayView piece)
{
    const char *begin = piece.data();
    const char *end = begin + piece.size();
    const char *p = begin;
    if (piece.isEmpty())
        return;
    // Each is looked for only until it is first seen.
    m_sawCr = m_sawCr || std::memchr(begin, '\r', end - begin);
    m_sawLf = m_sawLf || std::memchr(begin, '\n', end - begin);
    if (p < end && m_partner) {
        if (*p == m_partner)
            ++p;
        m_partner = 0;
    }
    // A piece with no CR needs no change: its LFs are line ends as they stand.
    if (m_out.empty() && !std::memchr(p, '\r', end - p)) {
        if (p < end)
            m_sink(QByteArrayView(p, end - p));
        if (p < end && end[-1] == '\n')
            m_partner = '\r';
        return;
    }
    // Room for what is gathered before a piece is handed on (less than a piece) and for the piece,
    // made once: growing by steps would copy the text again into fresh memory at every step.
    if (m_out.capacity() == 0)
        m_out.reserve(size_t(std::min(piece.size(), kPieceSize) + piece.size()));
    while (p < end) {
        const auto *cr = static_cast<const char *>(std::memchr(p, '\r', end - p));
        if (!cr) {
            deliver(QByteArrayView(p, end - p));
            if (end[-1] == '\n')
                m_partner = '\r';
            return;
        }
        // Up to the CR every LF ends a line; one right before the CR takes it as its partner.
        deliver(QByteArrayView(p, cr - p));
        if (cr > p && cr[-1] == '\n') {
            p = cr + 1;
            continue;
        }
        deliver("\n");
        p = cr + 1;
        if (p == end)
            m_partner = '\n';
        else if (*p == '\n')
            ++p;
    }
}

QByteArray normalizeFileLineEnds(QByteArrayView bytes)
{
    QByteArray out;
    const TextSink sink = [&out](QByteArrayView piece) { out.append(piece); };
    LineEndNormalizer normalizer(sink);
    normalizer.feed(bytes);
    normalizer.finish();
    return out;
}

FileEncoding decodeFile(QByteArrayView bytes, const TextSink &sink)
{
    LineEndNormalizer normalizer(sink);
    auto finish = [&normalizer](FileEncoding encoding) {
        normalizer.finish();
        encoding.lineEnds = normalizer.lineEnds();
        return encoding;
    };
    if (const std::optional<FileEncoding> utf16 = utf16Encoding(bytes)) {
        QStringDecoder decoder(utf16->name.constData(), QStringConverter::Flag::Stateless);
        normalizer.feed(QString(decoder.decode(bytes.sliced(2))).toUtf8());
        return finish(*utf16);
    }
    FileEncoding encoding;
    if (bytes.startsWith(QByteArrayView(kUtf8Bom, 3))) {
        encoding.byteOrderMark = true;
        bytes = bytes.sliced(3);
    }
    const QByteArray charset = encoding.byteOrderMark ? QByteArray() : declaredCharset(bytes);
    std::optional<FileEncoding> legacy;
    if (encoding.byteOrderMark || bytes.isValidUtf8()) {
        // ASCII reads the same in most charsets: a page that declares one is in it, so that
        // characters typed later are saved as the declaration says.
        if (!charset.isEmpty() && isAscii(bytes))
            legacy = declaredEncoding(charset, bytes);
        if (!legacy) {
            normalizer.feed(bytes);
            return finish(encoding);
        }
    } else {
        legacy = legacyEncoding(charset, bytes);
    }
    if (legacy && legacy->kind == FileEncoding::Kind::Named) {
        QStringDecoder decoder(legacy->name.constData(), QStringConverter::Flag::Stateless);
        normalizer.feed(QString(decoder.decode(bytes)).toUtf8());
        return finish(*legacy);
    }
    encoding.kind = FileEncoding::Kind::Windows1252;
    decodeWindows1252(bytes, normalizer);
    return finish(encoding);
}

std::optional<CharsetDeclaration> findCharsetDeclaration(QByteArrayView bytes)
{
    static const QRegularExpression meta(
        QStringLiteral("<meta[^>]*charset\\s*=\\s*[\"']?([A-Za-z0-9_:.\\-]+)"),
        QRegularExpression::CaseInsensitiveOption);
    // Latin-1 keeps one character per byte, so offsets in the text are offsets in the bytes.
    const QString head = QString::fromLatin1(bytes.first(std::min(bytes.size(), kHeadSize)));
    const QRegularExpressionMatch match = meta.match(head);
    if (!match.hasMatch())
        return std::nullopt;
    return CharsetDeclaration{match.capturedStart(1), match.capturedLength(1)};
}

bool looksLikeBinary(QByteArrayView bytes)
{
    // Text in UTF-16 is full of NUL bytes; its byte order mark and exact reading say it is text.
    if (utf16Encoding(bytes))
        return false;
    const QByteArrayView head = bytes.first(std::min(bytes.size(), kHeadSize));
    if (head.contains('\0'))
        return true;
    // Bytes that Windows-1252 leaves undefined, or control characters that text does not hold,
    // unless the file reads as UTF-8 or in the charset it declares: then no encoding reads it.
    if (!hasOddBytes(head) || bytes.startsWith(QByteArrayView(kUtf8Bom, 3)) || bytes.isValidUtf8())
        return false;
    const std::optional<FileEncoding> legacy = legacyEncoding(declaredCharset(bytes), bytes);
    return !legacy || legacy->kind != FileEncoding::Kind::Named;
}

bool PieceDecoder::canDecode(QByteArrayView head)
{
    return !startsWithUtf16Mark(head) && !head.contains('\0') && !hasOddBytes(head);
}

PieceDecoder::PieceDecoder(QByteArrayView head, const TextSink &sink)
    : m_head(head.toByteArray()), m_normalizer(sink)
{
    m_encoding.byteOrderMark = head.startsWith(QByteArrayView(kUtf8Bom, 3));
    if (!m_encoding.byteOrderMark) {
        m_charset = declaredCharset(head);
        if (m_charset.toLower() == "utf-8")
            m_charset.clear();
    }
}

bool PieceDecoder::checkUtf8(QByteArrayView piece)
{
    // A sequence cut by the last piece's end is completed first.
    if (!m_partial.isEmpty()) {
        const qsizetype missing = sequenceLength(m_partial[0]) - m_partial.size();
        if (piece.size() < missing) {
            m_partial.append(piece);
            return true;
        }
        m_partial.append(piece.first(missing));
        if (!QByteArrayView(m_partial).isValidUtf8())
            return false;
        m_partial.clear();
        piece = piece.sliced(missing);
    }
    // A sequence that this piece's end cuts waits for the next piece.
    qsizetype whole = piece.size();
    for (qsizetype i = piece.size() - 1; i >= 0 && i >= piece.size() - 4; --i) {
        if ((static_cast<unsigned char>(piece[i]) & 0xC0) != 0x80) {
            if (i + sequenceLength(piece[i]) > piece.size())
                whole = i;
            break;
        }
    }
    m_partial = piece.sliced(whole).toByteArray();
    return piece.first(whole).isValidUtf8();
}

bool PieceDecoder::feed(QByteArrayView piece)
{
    // The head that decided the encoding must be the file's own start (the file may have changed
    // since it was read).
    if (m_offset < m_head.size()) {
        const qsizetype n = std::min(piece.size(), m_head.size() - m_offset);
        if (piece.first(n) != QByteArrayView(m_head).sliced(m_offset, n))
            return false;
    }
    const qsizetype skip = m_encoding.byteOrderMark ? std::clamp<qsizetype>(3 - m_offset, 0, piece.size()) : 0;
    m_offset += piece.size();
    piece = piece.sliced(skip);
    // With a byte order mark the file is UTF-8 whatever it holds, as decodeFile reads it.
    if (!m_encoding.byteOrderMark && !checkUtf8(piece))
        return false;
    if (!m_charset.isEmpty() && m_ascii)
        m_ascii = isAscii(piece);
    m_normalizer.feed(piece);
    return true;
}

std::optional<FileEncoding> PieceDecoder::finish()
{
    if (m_offset < m_head.size() || !m_partial.isEmpty())
        return std::nullopt;
    // ASCII reads the same in most charsets, and a page that declares one is in it. Only for
    // Windows-1252 is the text known to be the same without reading the file whole.
    if (!m_charset.isEmpty() && m_ascii) {
        if (!isWindows1252Alias(m_charset))
            return std::nullopt;
        m_encoding.kind = FileEncoding::Kind::Windows1252;
    }
    m_normalizer.finish();
    m_encoding.lineEnds = m_normalizer.lineEnds();
    return m_encoding;
}

DecodedText decodeFile(QByteArrayView bytes)
{
    DecodedText result;
    result.encoding = decodeFile(bytes, [&result](QByteArrayView piece) { result.utf8.append(piece); });
    return result;
}

std::optional<QByteArray> encodeFile(QByteArrayView utf8WithLf, const FileEncoding &encoding,
                                     UnencodableCharacters policy)
{
    QByteArray joined;
    joined.reserve(utf8WithLf.size() + utf8WithLf.size() / 16 + 3);
    adviseHugePages(joined.data(), joined.capacity());
    if (encoding.byteOrderMark && encoding.kind == FileEncoding::Kind::Utf8)
        joined.append(kUtf8Bom, 3);
    qsizetype from = 0;
    if (encoding.lineEnds == LineEnds::CrLf) {
        for (qsizetype lf; (lf = utf8WithLf.indexOf('\n', from)) >= 0; from = lf + 1) {
            joined.append(utf8WithLf.sliced(from, lf - from));
            joined.append("\r\n", 2);
        }
    }
    joined.append(utf8WithLf.sliced(from));

    switch (encoding.kind) {
    case FileEncoding::Kind::Utf8:
        return joined;
    case FileEncoding::Kind::Windows1252:
        return encodeWindows1252(joined, policy);
    case FileEncoding::Kind::Named: {
        std::optional<QByteArray> bytes = encodeNamed(QString::fromUtf8(joined), encoding.name, policy);
        // The mark in the file's own encoding (UTF-16's two bytes in their order).
        if (bytes && encoding.byteOrderMark) {
            QStringEncoder mark(encoding.name.constData(), QStringConverter::Flag::Stateless);
            bytes->prepend(QByteArray(mark.encode(QStringView(u"\uFEFF"))));
        }
        return bytes;
    }
    }
    return std::nullopt;
}

} // namespace velbrook
