/*
 * Turns the argument list into a CommandLine value without printing or ending the program, so
 * acting on it is left to the caller. A parse error, help and version each return early with their
 * text; otherwise the action stays Run and each positional argument goes through fullPath.
 */
#include "app/command_line.h"
#include "velbrook_version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

namespace velbrook {

namespace {

// A file manager may hand over "file://" addresses; everything else is a path.
QString fullPath(const QString &argument)
{
    const QUrl url(argument);
    const QString path = argument.startsWith(QLatin1String("file:")) && url.isLocalFile() ? url.toLocalFile() : argument;
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate("CommandLine", "Velbrook, an editor for hand-written HTML pages and style sheets."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption newWindow(QStringLiteral("new-window"),
                                       QCoreApplication::translate("CommandLine", "Start a program with a window of its own "
                                                                                  "instead of handing the pages to the "
                                                                                  "one already running."));
    parser.addOption(newWindow);
    parser.addPositionalArgument(QStringLiteral("files"),
                                 QCoreApplication::translate("CommandLine", "Pages to open, each in a tab of the window; a folder opens as the site."),
                                 QStringLiteral("[FILE...]"));

    CommandLine result;
    // parse() reports an error by its return value, where process() would print it and exit. It is
    // tested first, so --help beside an unknown option is still refused.
    if (!parser.parse(arguments)) {
        result.action = CommandLine::Action::Refuse;
        result.text = parser.errorText() + QLatin1Char('\n') + parser.helpText();
        return result;
    }
    // Tested before version, so help wins when both are given.
    if (parser.isSet(help)) {
        result.action = CommandLine::Action::ShowHelp;
        result.text = parser.helpText();
        return result;
    }
    if (parser.isSet(version)) {
        result.action = CommandLine::Action::ShowVersion;
        result.text = QStringLiteral("Velbrook %1\n").arg(QLatin1String(kVersion));
        return result;
    }
    // Without file arguments the list stays empty and the action is still Run.
    result.newWindow = parser.isSet(newWindow);
    for (const QString &argument : parser.positionalArguments())
        result.files << fullPath(argument);
    return result;
}

} // namespace velbrook
