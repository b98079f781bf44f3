// How a page file's bytes become the editor's UTF-8 text with LF line ends, and back again.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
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

struct DecodedText {
    QByteArray utf8; // line ends are single LF characters
    FileEncoding encoding;
};

// What saving does with a character that the file's encoding cannot hold.
enum class UnencodableCharacters { Refuse, WriteReferences };

// CR, LF, CR LF and LF CR each end one line; each becomes one LF.
QByteArray normalizeFileLineEnds(QByteArrayView bytes);
// CR LF, CR and LF each end one line (scanned left to right); each becomes one LF.
QString normalizeInsertedLineEnds(const QString &text);

// UTF-8 when the bytes carry a UTF-8 byte order mark or are valid UTF-8; else the charset that a
// <meta> tag names, when Qt converts it both ways exactly; else Windows-1252.
DecodedText decodeFile(QByteArrayView bytes);

// Lines joined by CR LF, in the given encoding; nothing when a character cannot be held and
// the policy is Refuse.
std::optional<QByteArray> encodeFile(QByteArrayView utf8WithLf, const FileEncoding &encoding,
                                     UnencodableCharacters policy);

} // namespace velbrook
