#include "preview/preview_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QOpenGLContext>
#include <QPluginLoader>

#ifndef VELBROOK_PLUGIN_INSTALL_DIR
#define VELBROOK_PLUGIN_INSTALL_DIR "../lib/velbrook"
#endif

// Qt's own setter for the context that every graphics context of the program shares; the web
// engine reaches it the same way.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
QT_END_NAMESPACE

namespace velbrook {

namespace {
constexpr char kPluginFile[] = "libvelbrook_webengine_preview.so";

// The web engine draws its pages through a graphics context shared with the window's. Asking Qt
// for that at start (Qt::AA_ShareOpenGLContexts) would load the whole graphics stack into every
// start of the program, preview or not; so it is made here, before the engine is loaded, as the
// engine itself does when it is started after the application. Without it the engine still
// draws, in software.
void shareGraphicsContextWithTheEngine()
{
    if (QOpenGLContext::globalShareContext())
        return;
    auto *context = new QOpenGLContext;
    if (!context->create()) {
        delete context;
        return;
    }
    qt_gl_set_global_share_context(context);
    // Before the application's own clean-up, while the display connection still exists.
    qAddPostRoutine([] {
        QOpenGLContext *shared = QOpenGLContext::globalShareContext();
        qt_gl_set_global_share_context(nullptr);
        delete shared;
    });
}
} // namespace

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
        shareGraphicsContextWithTheEngine();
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
