// Velbrook: a desktop editor for hand-written HTML pages and style sheets.
#include "app/command_line.h"
#include "app/form1.h"
#include "app/instance_channel.h"
#include "app/windows.h"
#include "toolkit/desktop_platform.h"
#include "velbrook_version.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <optional>

namespace {

void nameTheProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("Velbrook"));
    QCoreApplication::setApplicationVersion(QLatin1String(velbrook::kVersion));
}

// Prints what the command line asked for instead of a window, and gives the exit code.
std::optional<int> answerWithText(const velbrook::CommandLine &commandLine, bool refuse)
{
    switch (commandLine.action) {
    case velbrook::CommandLine::Action::ShowHelp:
    case velbrook::CommandLine::Action::ShowVersion:
        std::fputs(qPrintable(commandLine.text), stdout);
        return 0;
    case velbrook::CommandLine::Action::Refuse:
        if (!refuse)
            return std::nullopt;
        std::fputs(qPrintable(commandLine.text), stderr);
        return 1;
    case velbrook::CommandLine::Action::Run:
        break;
    }
    return std::nullopt;
}

// The pages a later start hands over open here, and the window comes to the front.
void serveLaterStarts(velbrook::InstanceChannel &channel, velbrook::TForm1 *window)
{
    if (!channel.listen())
        return;
    QObject::connect(&channel, &velbrook::InstanceChannel::filesRequested, window, &velbrook::TForm1::OpenHandedPages);
}

} // namespace

int main(int argc, char *argv[])
{
    // --help and --version work without a display. An option unknown here may still be one of
    // Qt's own (-platform, -display), which only the application object below takes away.
    {
        QCoreApplication textOnly(argc, argv);
        nameTheProgram();
        if (const std::optional<int> code = answerWithText(velbrook::parseCommandLine(QCoreApplication::arguments()), false))
            return *code;
    }

    QApplication app(argc, argv);
    nameTheProgram();
    QApplication::setDesktopFileName(QStringLiteral("org.velbrook.Velbrook"));
    const velbrook::CommandLine commandLine = velbrook::parseCommandLine(QApplication::arguments());
    if (const std::optional<int> code = answerWithText(commandLine, true))
        return *code;

    // One program per desktop session: the one already running opens the pages.
    velbrook::InstanceChannel channel;
    if (!commandLine.newWindow && channel.forward(commandLine.files))
        return 0;

    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/velbrook.svg")));
    velbrook::DesktopPlatform platform;
    velbrook::Windows windows(platform);
    // The last session is not written over while the start's questions are answered.
    windows.Form1->HoldSession(true);
    windows.Form1->show();
    windows.Form1->OfferInterruptedSaves();
    windows.Form1->OfferRecovery();
    // After the offer: a recovered page keeps its tab, and a page given here opens beside it.
    if (commandLine.files.isEmpty())
        windows.Form1->RestoreSession();
    windows.Form1->OpenGivenFiles(commandLine.files);
    windows.Form1->HoldSession(false);
    // Only once the start's own questions are answered, so that no handed page comes between.
    if (!commandLine.newWindow)
        serveLaterStarts(channel, windows.Form1);
    return app.exec();
}
