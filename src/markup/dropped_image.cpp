#include "markup/dropped_image.h"

#include "check/regular_file.h"
#include "toolkit/file_names.h"

#include <QFileInfo>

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
    // A pipe or a device named like a picture gets no size and never holds the window up.
    const QSize size = pictureSize(picturePath);
    if (size.isValid())
        tag += QStringLiteral(" width=%1 height=%2").arg(size.width()).arg(size.height());
    return tag + QStringLiteral(" alt=\"\">");
}

} // namespace velbrook
