// The preview plug-in's entry: prepares the engine once and makes preview views.
#include "preview/preview_view.h"
#include "preview_scheme.h"
#include "web_preview_view.h"

#include <QObject>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtGlobal>
#include <unistd.h>

namespace velbrook {

namespace {

// Whether OpenGL here is drawn by the processor (Mesa's llvmpipe, as under Xvfb or in many
// virtual machines) or missing.
bool openGlIsSoftware()
{
    QOpenGLContext context;
    if (!context.create())
        return true;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return true;
    const auto *name = reinterpret_cast<const char *>(context.functions()->glGetString(GL_RENDERER));
    const QByteArray renderer = name ? QByteArray(name) : QByteArray();
    context.doneCurrent();
    return renderer.isEmpty() || renderer.contains("llvmpipe") || renderer.contains("softpipe")
        || renderer.contains("SwiftShader") || renderer.contains("Software Rasterizer");
}

} // namespace

class WebPreviewPlugin : public QObject, public PreviewPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VelbrookPreviewPlugin_iid)
    Q_INTERFACES(velbrook::PreviewPlugin)
public:
    WebPreviewPlugin()
    {
        // The engine's sandbox refuses to run as root; only then is it switched off.
        if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        PreviewScheme::registerScheme();
        // The engine's view is drawn through OpenGL, and with it in the window every repaint of
        // the window, the editor's at each key too, is composed through OpenGL. Drawn by the
        // processor that costs 50 to 200 ms a key; the engine's own software drawing costs a few.
        // So where OpenGL is not in hardware the view draws in software. The usual variable
        // (QT_QUICK_BACKEND) still decides when it is set.
        if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") && openGlIsSoftware())
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }

    PreviewView *createView(QWidget *parent) override { return new WebPreviewView(parent); }
};

} // namespace velbrook

#include "web_preview_plugin.moc"
