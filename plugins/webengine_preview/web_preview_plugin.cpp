// The preview plug-in's entry: prepares the engine once and makes preview views.
#include "preview/preview_view.h"
#include "preview_scheme.h"
#include "web_preview_view.h"

#include <QObject>
#include <QtGlobal>
#include <unistd.h>

namespace velbrook {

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
    }

    PreviewView *createView(QWidget *parent) override { return new WebPreviewView(parent); }
};

} // namespace velbrook

#include "web_preview_plugin.moc"
