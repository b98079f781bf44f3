// Reading files the user did not pick as the page (linked pages, pictures): never waiting on a
// pipe or a device, never reading without end.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <optional>

namespace velbrook {

enum class FileProblem {
    Missing,
    NotAFile,   // a folder, a pipe, a device or a socket
    TooLarge,
    Unreadable, // no permission, an input/output error
};

struct FileBytes {
    QByteArray bytes;
    std::optional<FileProblem> problem;

    explicit operator bool() const { return !problem; }
};

// The bytes of the regular file at path, a link followed. Anything else is NotAFile and is
// neither waited on nor read. A file that holds more than maxBytes, whatever size it claims, is
// TooLarge; its first maxBytes are kept in bytes (enough for a header).
FileBytes readRegularFile(const QString &path, qint64 maxBytes);

// The width and height of the picture at path, read from the file's own bytes without decoding
// the picture; an invalid size when the file cannot be read or is no picture.
QSize pictureSize(const QString &path);

} // namespace velbrook
