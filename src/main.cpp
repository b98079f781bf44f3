// Velbrook: a desktop editor for hand-written HTML pages and style sheets.
#include "app/form1.h"
#include "app/windows.h"
#include "toolkit/desktop_platform.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    // The live preview's web engine, loaded later as a plug-in, shares the window's graphics
    // context; this has to be said before the application starts.
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velbrook"));
    QApplication::setDesktopFileName(QStringLiteral("org.velbrook.Velbrook"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/velbrook.svg")));
    velbrook::DesktopPlatform platform;
    velbrook::Windows windows(platform);
    windows.Form1->show();
    windows.Form1->OfferInterruptedSaves();
    windows.Form1->OfferRecovery();
    return app.exec();
}
