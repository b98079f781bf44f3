// How a page file's bytes become the text the editor holds (UTF-8 with LF line ends), and back
// again: the page document's codec.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace velbrook {

// How saving ends the lines: CR LF, for a new page and for a file read with CR LF, CR or mixed
// line ends; or LF, for a file whose every line ended with LF alone, so that saving it does not
// rewrite every line.
enum class LineEnds { CrLf, Lf };

// The encoding a file was read in and its line ends; saving writes the same.
struct FileEncoding {
    enum class Kind { Utf8, Windows1252, Named };
    Kind kind = Kind::Utf8;
    bool byteOrderMark = false;
    QByteArray name; // the charset a Named file declared or was guessed in, as Qt knows it
    LineEnds lineEnds = LineEnds::CrLf;

    bool operator==(const FileEncoding &) const = default;
    QString displayName() const;
    // "UTF-8 · LF", "Windows-1252 · CRLF"
    QString statusText() const;
};

// Receives the editor text of a file, UTF-8 with LF line ends, a piece at a time.
using TextSink = std::function<void(QByteArrayView utf8)>;

// What saving does with a character that the file's encoding cannot hold.
enum class UnencodableCharacters { Refuse, WriteReferences };

// Turns CR, LF, CR LF and LF CR into one LF each, for text that comes a piece at a time: a pair
// split between two pieces still ends one line. Text goes to the sink in pieces of about a
// megabyte; a piece that needs no change goes on as it is, uncopied.
class LineEndNormalizer {
public:
    explicit LineEndNormalizer(const TextSink &sink) : m_sink(sink) {}
    void feed(QByteArrayView piece);
    // Hands on what is still held back; call once after the last piece.
    void finish();
    // LF when the text fed so far held an LF and no CR at all; otherwise CR LF.
    LineEnds lineEnds() const { return m_sawLf && !m_sawCr ? LineEnds::Lf : LineEnds::CrLf; }

private:
    void deliver(QByteArrayView text);

    const TextSink &m_sink;
    std::vector<char> m_out; // from operator new: on huge pages once it grows to a megabyte
    char m_partner = 0; // a first character that pairs with the line end that ended the last piece
    bool m_sawCr = false;
    bool m_sawLf = false;
};

// Decodes a page file a piece at a time, exactly as decodeFile would decode it whole, for the
// files where that can be known on the way: the file's first bytes (`head`) show neither UTF-16
// nor anything of a binary file, and the file turns out to be UTF-8 (or ASCII declared as
// Windows-1252). For any other file feed() or finish() gives up, and decodeFile must be given
// the whole file; the text handed to the sink until then is to be thrown away.
class PieceDecoder {
public:
    // How much of the file's start `head` must hold (less in a smaller file).
    static constexpr qsizetype kHeadSize = 65536;
    static bool canDecode(QByteArrayView head);
    PieceDecoder(QByteArrayView head, const TextSink &sink);
    // The file's next bytes; false: the file cannot be decoded a piece at a time.
    bool feed(QByteArrayView piece);
    // After the last piece: the encoding the file was read in, or nothing as above.
    std::optional<FileEncoding> finish();

private:
    bool checkUtf8(QByteArrayView piece);

    QByteArray m_head;
    qsizetype m_offset = 0; // bytes fed so far
    LineEndNormalizer m_normalizer;
    FileEncoding m_encoding;
    QByteArray m_charset;  // declared in the head, unless it says UTF-8
    bool m_ascii = true;   // looked at only when a charset is declared
    QByteArray m_partial;  // a UTF-8 sequence cut by the end of the last piece
};

// CR, LF, CR LF and LF CR each end one line; each becomes one LF.
QByteArray normalizeFileLineEnds(QByteArrayView bytes);

// Hands a page file's text to the sink and gives the encoding it was read in: UTF-16 (little or
// big end first) when the bytes start with its byte order mark and read exactly; UTF-8 when the
// bytes carry a UTF-8 byte order mark or are valid UTF-8, unless they are all ASCII and a
// <meta> tag declares another charset; else the charset that a <meta> tag names, when Qt
// converts it both ways exactly; else, for a page that declares none, the charset that the
// bytes' statistics suggest, on the same condition; else Windows-1252. UTF-16 is a Named
// encoding with a byte order mark. The line ends are as LineEndNormalizer::lineEnds says.
FileEncoding decodeFile(QByteArrayView bytes, const TextSink &sink);

// The same, with the text whole, for files small enough to hold twice.
struct DecodedText {
    QByteArray utf8; // line ends are single LF characters
    FileEncoding encoding;
};
DecodedText decodeFile(QByteArrayView bytes);

// Where the charset name of a page's <meta> charset declaration lies in its bytes.
struct CharsetDeclaration {
    qsizetype offset = 0;
    qsizetype length = 0;
};
std::optional<CharsetDeclaration> findCharsetDeclaration(QByteArrayView bytes);

// Whether a file looks like a binary file rather than text: NUL bytes near its start (unless it
// is UTF-16 text), or bytes that no encoding reads as text.
bool looksLikeBinary(QByteArrayView bytes);

// Lines joined by the encoding's line ends, in its charset; nothing when a character cannot be
// held and the policy is Refuse.
std::optional<QByteArray> encodeFile(QByteArrayView utf8WithLf, const FileEncoding &encoding,
                                     UnencodableCharacters policy);

} // namespace velbrook
