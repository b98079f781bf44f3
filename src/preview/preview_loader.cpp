#include "preview/preview_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

#ifndef VELBROOK_PLUGIN_INSTALL_DIR
#define VELBROOK_PLUGIN_INSTALL_DIR "../lib/velbrook"
#endif

namespace velbrook {

namespace {
constexpr char kPluginFile[] = "libvelbrook_webengine_preview.so";
}

QStringList PreviewLoader::defaultFolders()
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    return {programDir.filePath(QStringLiteral("plugins")),
            QDir::cleanPath(programDir.filePath(QStringLiteral(VELBROOK_PLUGIN_INSTALL_DIR)))};
}

PreviewPlugin *PreviewLoader::plugin()
{
    if (m_plugin)
        return m_plugin;
    m_error.clear();
    for (const QString &folder : m_folders) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(kPluginFile));
        if (!QFileInfo::exists(path))
            continue;
        QPluginLoader loader(path);
        m_plugin = qobject_cast<PreviewPlugin *>(loader.instance());
        if (m_plugin)
            return m_plugin;
        m_error = QCoreApplication::translate("PreviewLoader", "The preview cannot start: %1")
                      .arg(loader.errorString());
        return nullptr;
    }
    m_error = QCoreApplication::translate("PreviewLoader",
                                          "The preview is not installed (%1 was not found in %2).")
                  .arg(QString::fromLatin1(kPluginFile), m_folders.join(QStringLiteral(", ")));
    return nullptr;
}

} // namespace velbrook
