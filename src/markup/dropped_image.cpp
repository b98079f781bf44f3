#include "markup/dropped_image.h"

#include "toolkit/file_names.h"

#include <QFileInfo>
#include <QImageReader>

namespace velbrook {

bool isPictureFile(const QString &path)
{
    static const QStringList kSuffixes{QStringLiteral("gif"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                       QStringLiteral("png"), QStringLiteral("webp"), QStringLiteral("svg")};
    return kSuffixes.contains(QFileInfo(path).suffix().toLower());
}

QString droppedImageTag(const QString &picturePath, const QString &documentPath)
{
    QString tag = QStringLiteral("<img src=") + localAddressValue(picturePath, documentPath);
    // size() reads the header only; the picture itself is never decoded.
    const QSize size = QImageReader(picturePath).size();
    if (size.isValid())
        tag += QStringLiteral(" width=%1 height=%2").arg(size.width()).arg(size.height());
    return tag + QStringLiteral(" alt=\"\">");
}

} // namespace velbrook
