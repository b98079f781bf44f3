// Velbrook: a desktop editor for hand-written HTML pages and style sheets.
#include "app/command_line.h"
#include "app/form1.h"
#include "app/windows.h"
#include "toolkit/desktop_platform.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velbrook"));
    QApplication::setApplicationVersion(QStringLiteral("1.1"));
    QApplication::setDesktopFileName(QStringLiteral("org.velbrook.Velbrook"));

    const velbrook::CommandLine commandLine = velbrook::parseCommandLine(QApplication::arguments());
    switch (commandLine.action) {
    case velbrook::CommandLine::Action::ShowHelp:
    case velbrook::CommandLine::Action::ShowVersion:
        std::fputs(qPrintable(commandLine.text), stdout);
        return 0;
    case velbrook::CommandLine::Action::Refuse:
        std::fputs(qPrintable(commandLine.text), stderr);
        return 1;
    case velbrook::CommandLine::Action::Run:
        break;
    }

    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/velbrook.svg")));
    velbrook::DesktopPlatform platform;
    velbrook::Windows windows(platform);
    windows.Form1->show();
    windows.Form1->OfferRecovery();
    // After the offer: a recovered page is asked about before a page given here replaces it.
    windows.Form1->OpenGivenFiles(commandLine.files);
    return app.exec();
}
