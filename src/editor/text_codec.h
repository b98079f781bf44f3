// How a page file's bytes become the editor's UTF-8 text with LF line ends, and back again.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>

namespace velbrook {

// The encoding a file was read in; saving writes the same one.
struct FileEncoding {
    enum class Kind { Utf8, Windows1252, Named };
    Kind kind = Kind::Utf8;
    bool byteOrderMark = false;
    QByteArray name; // the charset a Named file declared, as Qt knows it

    QString displayName() const;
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

private:
    void deliver(QByteArrayView text);

    const TextSink &m_sink;
    QByteArray m_out;
    char m_partner = 0; // a first character that pairs with the line end that ended the last piece
};

// CR, LF, CR LF and LF CR each end one line; each becomes one LF.
QByteArray normalizeFileLineEnds(QByteArrayView bytes);
// CR LF, CR and LF each end one line (scanned left to right); each becomes one LF.
QString normalizeInsertedLineEnds(const QString &text);

// Hands a page file's text to the sink and gives the encoding it was read in: UTF-16 (little or
// big end first) when the bytes start with its byte order mark and read exactly; UTF-8 when the
// bytes carry a UTF-8 byte order mark or are valid UTF-8, unless they are all ASCII and a
// <meta> tag declares another charset; else the charset that a <meta> tag names, when Qt
// converts it both ways exactly; else Windows-1252. UTF-16 is a Named encoding with a byte
// order mark.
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

// Lines joined by CR LF, in the given encoding; nothing when a character cannot be held and
// the policy is Refuse.
std::optional<QByteArray> encodeFile(QByteArrayView utf8WithLf, const FileEncoding &encoding,
                                     UnencodableCharacters policy);

} // namespace velbrook
