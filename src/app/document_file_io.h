// Reading a page file whole, and replacing one without ever destroying the old copy.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace velbrook {

// The bytes of a regular file that can be opened for reading and writing; nothing otherwise.
std::optional<QByteArray> readDocumentFile(const QString &path);

enum class WriteResult { Written, CannotCreate, WriteFailed };

// Writes a temporary file beside the target, flushes it and renames it over the target, so a
// failure at any point leaves the old file whole and no temporary file behind.
WriteResult writeDocumentFile(const QString &path, const QByteArray &bytes);

} // namespace velbrook
