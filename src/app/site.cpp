/*
 * Holds the opened folder as an absolute, cleaned path and decides what lies in it by comparing
 * names.
 */
#include "app/site.h"

#include <QDir>
#include <QFileInfo>

namespace velbrook {

void Site::open(const QString &folder)
{
    m_folder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

QString Site::folderFor(const QString &pagePath) const
{
    if (!m_folder.isEmpty())
        return m_folder;
    return pagePath.isEmpty() ? QString() : QFileInfo(pagePath).absolutePath();
}

bool Site::holds(const QString &path) const
{
    return !m_folder.isEmpty() && isSameOrInside(QFileInfo(path).absoluteFilePath(), m_folder);
}

bool isSameOrInside(const QString &path, const QString &folder)
{
    const QString p = QDir::cleanPath(path);
    const QString f = QDir::cleanPath(folder);
    if (p == f)
        return true;
    // The slash keeps a sibling out: /site-old/a.html does not start with /site/. A root such as /
    // already ends in one.
    return p.startsWith(f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/'));
}

} // namespace velbrook
