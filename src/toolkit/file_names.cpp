#include "toolkit/file_names.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace velbrook {

namespace {

// Characters of a file name that an address does not hold as they stand: controls, the blank,
// the quotes, those that end or escape a part of it ("#", "?", "%", "&"), the backslash (which
// browsers read as "/"), and those an unquoted attribute value cannot hold ("<", ">", "`").
bool needsPercentEncoding(char32_t c)
{
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0))
        return true;
    return c < 0x80 && QByteArrayView(" \"#%&'<>?\\`{}").contains(char(c));
}

// The reference as an address; "/" stays the folder separator.
QString addressOf(const QString &reference)
{
    QString address;
    for (const char32_t c : reference.toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        if (!needsPercentEncoding(c)) {
            address += character;
            continue;
        }
        for (const char byte : character.toUtf8())
            address += QLatin1Char('%') + QString::number(uchar(byte), 16).toUpper().rightJustified(2, QLatin1Char('0'));
    }
    return address;
}

// The value as written after its "=": in double quotes when an unquoted value cannot hold it.
QString attributeValueText(const QString &value)
{
    const bool quoted = value.isEmpty() || std::any_of(value.begin(), value.end(), [](QChar c) {
        return QStringView(u" \t\n\f\r\"'=<>`").contains(c);
    });
    return quoted ? QLatin1Char('"') + value + QLatin1Char('"') : value;
}

} // namespace

QString localReference(const QString &pickedPath, const QString &documentPath)
{
    const QFileInfo picked(pickedPath);
    const QFileInfo document(documentPath);
    // Only a full path names a folder; "Untitled" and an empty text do not.
    if (documentPath.isEmpty() || !document.isAbsolute())
        return picked.fileName();
    return document.absoluteDir().relativeFilePath(picked.absoluteFilePath());
}

QString localAddressValue(const QString &pickedPath, const QString &documentPath)
{
    return attributeValueText(addressOf(localReference(pickedPath, documentPath)));
}

} // namespace velbrook
