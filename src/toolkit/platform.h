// The services a window asks of the desktop: modal showing, message boxes, file and folder dialogs, the
// print dialog, opening a file in its associated program, and the lock keys.
// The program uses DesktopPlatform; tests put a scripted one in its place.
#pragma once

#include <QFont>
#include <QString>
#include <optional>

class QDialog;
class QPrinter;
class QUrl;
class QWidget;

namespace velbrook {

enum class MessageKind { Information, Warning, Error, Question };

// The buttons a message box offers, and the one the user pressed.
enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Yes, No, Cancel };

// The toggle state of the keyboard's lock keys; both off where the platform cannot tell.
struct LockKeys {
    bool capsLock = false;
    bool numLock = false;
};

class Platform {
public:
    virtual ~Platform() = default;

    // Shows the dialog modally and gives back its result (QDialog::Accepted or Rejected).
    virtual int showModal(QDialog *dialog) = 0;

    // `defaultAnswer` is the button that Enter presses; without one the box chooses.
    virtual MessageAnswer message(QWidget *parent, MessageKind kind, const QString &title,
                                  const QString &text, MessageButtons buttons,
                                  std::optional<MessageAnswer> defaultAnswer = std::nullopt) = 0;

    // Gives the full path of the picked file, or an empty text when the dialog was cancelled.
    // The filter list is written "Name|pattern|Name|pattern".
    virtual QString openFileName(QWidget *parent, const QString &filter) = 0;
    // The save dialog starts at startPath: a file's full path (its folder, its name proposed) or
    // a folder.
    virtual QString saveFileName(QWidget *parent, const QString &filter, const QString &startPath) = 0;
    // Gives the full path of the picked folder, or an empty text when the dialog was cancelled.
    virtual QString folderName(QWidget *parent, const QString &startFolder) = 0;

    // Lets the user choose a printer and its settings; false when the dialog was cancelled.
    virtual bool choosePrinter(QWidget *parent, QPrinter &printer) = 0;

    // Opens the file in the program the desktop associates with it (a page in the browser).
    // False when no program could be started for it (no launcher installed); whether the
    // program then shows the file is not known to the caller.
    virtual bool openInAssociatedProgram(QWidget *parent, const QString &path) = 0;

    // Opens an address (a web page, a mail address, a local page) in the user's browser or the
    // program the desktop has for it.
    virtual void openLink(QWidget *parent, const QUrl &url) = 0;

    virtual LockKeys lockKeys() = 0;

    // Lets the user choose a font, starting from `initial`; nothing when the dialog was cancelled.
    virtual std::optional<QFont> chooseFont(QWidget *parent, const QFont &initial) = 0;

    // The file that keeps the user's set-up between runs.
    virtual QString settingsFile() = 0;

    // The folder the file dialogs start in; every picked file moves it to that file's folder.
    QString fileDialogFolder;
};

// Shows an error message box with an OK button.
void showError(Platform &platform, QWidget *parent, const QString &text);

} // namespace velbrook
