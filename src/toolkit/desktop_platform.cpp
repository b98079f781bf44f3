/*
 * Answers the program's requests for dialogs, messages and desktop services with Qt's own, and
 * turns the results back into the program's types. The dialogs run modally, so a call returns only
 * once the user has answered. The file pickers share fileDialogFolder: openFileName() and
 * saveFileName() can start there and move it to the folder of the file picked, while folderName()
 * only reads it.
 */
#include "toolkit/desktop_platform.h"

#include "toolkit/lock_keys.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

namespace velbrook {

// A free function has no tr(), so the title names its translation context, "Platform", outright.
void showError(Platform &platform, QWidget *parent, const QString &text)
{
    platform.message(parent, MessageKind::Error, QCoreApplication::translate("Platform", "Error"), text, MessageButtons::Ok);
}

int DesktopPlatform::showModal(QDialog *dialog)
{
    return dialog->exec();
}

MessageAnswer DesktopPlatform::message(QWidget *parent, MessageKind kind, const QString &title,
                                       const QString &text, MessageButtons buttons,
                                       std::optional<MessageAnswer> defaultAnswer)
{
    QMessageBox box(parent);
    box.setWindowTitle(title);
    box.setText(text);
    switch (kind) {
    case MessageKind::Information: box.setIcon(QMessageBox::Information); break;
    case MessageKind::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageKind::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageKind::Question: box.setIcon(QMessageBox::Question); break;
    }
    switch (buttons) {
    case MessageButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MessageButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // The standard buttons must be set by now: QMessageBox looks the default up among them and
    // ignores one it does not have.
    if (defaultAnswer) {
        switch (*defaultAnswer) {
        case MessageAnswer::Ok: box.setDefaultButton(QMessageBox::Ok); break;
        case MessageAnswer::Yes: box.setDefaultButton(QMessageBox::Yes); break;
        case MessageAnswer::No: box.setDefaultButton(QMessageBox::No); break;
        case MessageAnswer::Cancel: box.setDefaultButton(QMessageBox::Cancel); break;
        }
    }
    // Escape or closing the window counts as pressing the box's escape button: Cancel where there
    // is one, No in a Yes/No box, Ok where it stands alone.
    switch (box.exec()) {
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Ok: return MessageAnswer::Ok;
    default: return MessageAnswer::Cancel;
    }
}

QString qtFileFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts[i + 1];
        pattern.replace(QStringLiteral("*.*"), QStringLiteral("*")).replace(QLatin1Char(';'), QLatin1Char(' '));
        entries << parts[i] + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

namespace {

// The dialog's result is an argument here, so the dialog has already run with the old folder when
// this moves it. An empty pick means the user cancelled and leaves the folder alone;
// "/site/img/a.png" sets it to "/site/img".
QString followPick(QString &folder, const QString &picked)
{
    if (!picked.isEmpty())
        folder = QFileInfo(picked).absolutePath();
    return picked;
}

} // namespace

QString DesktopPlatform::openFileName(QWidget *parent, const QString &filter)
{
    return followPick(fileDialogFolder, QFileDialog::getOpenFileName(parent, QCoreApplication::translate("Platform", "Open"), fileDialogFolder,
                                                                     qtFileFilter(filter)));
}

QString DesktopPlatform::saveFileName(QWidget *parent, const QString &filter, const QString &startPath)
{
    // The main window asks before an existing file is replaced, with the question its tests see.
    return followPick(fileDialogFolder,
                      QFileDialog::getSaveFileName(parent, QCoreApplication::translate("Platform", "Save As"),
                                                   startPath.isEmpty() ? fileDialogFolder : startPath,
                                                   qtFileFilter(filter), nullptr, QFileDialog::DontConfirmOverwrite));
}

// The folder picked here is not remembered: fileDialogFolder follows picked files only.
QString DesktopPlatform::folderName(QWidget *parent, const QString &startFolder)
{
    return QFileDialog::getExistingDirectory(parent, QCoreApplication::translate("Platform", "Open folder"),
                                             startFolder.isEmpty() ? fileDialogFolder : startFolder);
}

bool DesktopPlatform::choosePrinter(QWidget *parent, QPrinter &printer)
{
    QPrintDialog dialog(&printer, parent);
    // The whole document is printed; a page range would be ignored, so it is not offered.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    return dialog.exec() == QDialog::Accepted;
}

// fromLocalFile() keeps a "#" or "%" in a file name as part of the path. True means that the
// request was handed to the desktop, not that a program has opened the file.
bool DesktopPlatform::openInAssociatedProgram(QWidget *, const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void DesktopPlatform::openLink(QWidget *, const QUrl &url)
{
    QDesktopServices::openUrl(url);
}

LockKeys DesktopPlatform::lockKeys()
{
    return readLockKeys();
}

std::optional<QFont> DesktopPlatform::chooseFont(QWidget *parent, const QFont &initial)
{
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, initial, parent, QCoreApplication::translate("Platform", "Editor font"));
    // On Cancel getFont() gives back the initial font, so only the flag tells a cancelled dialog
    // from the same font chosen again.
    if (!chosen)
        return std::nullopt;
    return font;
}

// This only names the file; writableLocation() does not create the folder, which may not exist
// yet.
QString DesktopPlatform::settingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/velbrook.conf");
}

} // namespace velbrook
