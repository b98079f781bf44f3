// A stand-in for the desktop services that tests script: each modal dialog, message box, print
// dialog, file and folder dialog takes the next queued answer; messages shown and files opened in
// their associated program are recorded.
#pragma once

#include "toolkit/platform.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>

namespace velbrook {

class ScriptedPlatform : public Platform {
public:
    // Gets the shown dialog (its activation has run), fills controls and presses a button.
    using ModalScript = std::function<void(QDialog *)>;

    struct ShownMessage {
        MessageKind kind;
        QString title;
        QString text;
        std::optional<MessageAnswer> defaultAnswer;
        QString windowTitle; // the caption of the window asking, as it stood then
    };

    void queueModal(ModalScript script) { m_modalScripts.enqueue(std::move(script)); }
    void queueAnswer(MessageAnswer answer) { m_answers.enqueue(answer); }
    // An empty name stands for a cancelled dialog.
    void queueOpenFile(const QString &path) { m_openFiles.enqueue(path); }
    void queueSaveFile(const QString &path) { m_saveFiles.enqueue(path); }
    void queueFolder(const QString &path) { m_folders.enqueue(path); }
    // The print dialog's answer: print into this PDF file; an empty name cancels the dialog.
    void queuePrintFile(const QString &pdfPath) { m_printFiles.enqueue(pdfPath); }
    // The font dialog's answer; nothing stands for Cancel.
    void queueFont(std::optional<QFont> font) { m_fonts.enqueue(std::move(font)); }

    // The filter each open dialog offered, in order.
    QStringList openFilters;
    // Where each save dialog started, in order.
    QStringList saveStartPaths;
    // Files handed to the associated program, in order.
    QStringList openedFiles;
    // Addresses handed to the browser, in order.
    QList<QUrl> openedLinks;
    // Whether a program to open them is found.
    bool associatedProgramFound = true;
    // What the lock keys report.
    LockKeys lockKeyState;

    QList<ShownMessage> messages;
    QStringList messageTexts() const;
    // True when every queued answer was used; reports what was left over.
    bool drained() const;

    int showModal(QDialog *dialog) override;
    MessageAnswer message(QWidget *parent, MessageKind kind, const QString &title,
                          const QString &text, MessageButtons buttons,
                          std::optional<MessageAnswer> defaultAnswer = std::nullopt) override;
    QString openFileName(QWidget *parent, const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &filter, const QString &startPath) override;
    QString folderName(QWidget *parent, const QString &startFolder) override;
    bool choosePrinter(QWidget *parent, QPrinter &printer) override;
    bool openInAssociatedProgram(QWidget *parent, const QString &path) override;
    void openLink(QWidget *parent, const QUrl &url) override;
    LockKeys lockKeys() override { return lockKeyState; }
    std::optional<QFont> chooseFont(QWidget *parent, const QFont &initial) override;
    // A fresh settings file in a temporary folder of this platform's own, never the user's.
    QString settingsFile() override
    {
        return settingsPath.isEmpty() ? m_settingsFolder.filePath(QStringLiteral("velbrook.conf")) : settingsPath;
    }
    // Where settingsFile points instead, when set.
    QString settingsPath;

private:
    QQueue<ModalScript> m_modalScripts;
    QQueue<MessageAnswer> m_answers;
    QQueue<QString> m_openFiles;
    QQueue<QString> m_saveFiles;
    QQueue<QString> m_folders;
    QQueue<QString> m_printFiles;
    QQueue<std::optional<QFont>> m_fonts;
    QTemporaryDir m_settingsFolder;
};

} // namespace velbrook
