// The real desktop services: Qt's modal loop, QMessageBox, QFileDialog, QPrintDialog,
// QDesktopServices and the keyboard's lock indicators.
#pragma once

#include "toolkit/platform.h"

namespace velbrook {

class DesktopPlatform : public Platform {
public:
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
    LockKeys lockKeys() override;
    std::optional<QFont> chooseFont(QWidget *parent, const QFont &initial) override;
    QString settingsFile() override;
};

// Turns "Name|pattern|Name|pattern" into Qt's "Name (pattern);;Name (pattern)".
QString qtFileFilter(const QString &filter);

} // namespace velbrook
