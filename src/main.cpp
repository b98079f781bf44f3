// Velbrook: a desktop editor for hand-written HTML pages and style sheets.
#include "app/command_line.h"
#include "app/form1.h"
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

    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/velbrook.svg")));
    velbrook::DesktopPlatform platform;
    velbrook::Windows windows(platform);
    windows.Form1->show();
    windows.Form1->OfferInterruptedSaves();
    windows.Form1->OfferRecovery();
    // After the offer: a recovered page keeps its tab, and a page given here opens beside it.
    if (commandLine.files.isEmpty())
        windows.Form1->RestoreSession();
    windows.Form1->OpenGivenFiles(commandLine.files);
    return app.exec();
}
