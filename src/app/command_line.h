// The program's command line: "velbrook [--new-window] [FILE...]" (a folder among the files opens as
// the site), with --help and --version.
#pragma once

#include <QString>
#include <QStringList>

namespace velbrook {

struct CommandLine {
    enum class Action { Run, ShowHelp, ShowVersion, Refuse };
    Action action = Action::Run;
    // Run: the pages to open, as full paths (a relative one is taken from the current folder).
    QStringList files;
    // Run: start a program of its own rather than hand the pages to the one already running.
    bool newWindow = false;
    // ShowHelp, ShowVersion: what to print; Refuse: the complaint followed by the usage.
    QString text;
};

// `arguments` starts with the program's own name, as QCoreApplication::arguments() does.
CommandLine parseCommandLine(const QStringList &arguments);

} // namespace velbrook
