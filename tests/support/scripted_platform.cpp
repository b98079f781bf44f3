/*
 * Answers each desktop request from a queue filled by the test and records what the program asked
 * for. Requests are served at once, without waiting for a user, in the order the answers were
 * queued for that kind of dialog. A dialog that finds its queue empty fails the test, and since
 * qFail does not stop the running code, the caller then gets the value of a cancelled dialog.
 */
#include "scripted_platform.h"

#include <QDialog>
#include <QFileInfo>
#include <QPrinter>
#include <QTest>

namespace velbrook {

QStringList ScriptedPlatform::messageTexts() const
{
    QStringList texts;
    for (const ShownMessage &m : messages)
        texts << m.text;
    return texts;
}

bool ScriptedPlatform::drained() const
{
    if (m_modalScripts.isEmpty() && m_answers.isEmpty() && m_openFiles.isEmpty() && m_saveFiles.isEmpty()
        && m_folders.isEmpty() && m_printFiles.isEmpty() && m_fonts.isEmpty())
        return true;
    // Printed because the caller's check sees only false; the counts tell which kind of dialog was
    // never shown.
    qWarning("unused scripts: %lld modal, %lld answers, %lld open names, %lld save names, %lld folders, "
             "%lld print files, %lld fonts",
             m_modalScripts.size(), m_answers.size(), m_openFiles.size(), m_saveFiles.size(), m_folders.size(),
             m_printFiles.size(), m_fonts.size());
    return false;
}

int ScriptedPlatform::showModal(QDialog *dialog)
{
    if (m_modalScripts.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("dialog \"%1\" shown with no script").arg(dialog->windowTitle())),
                     __FILE__, __LINE__);
        return QDialog::Rejected;
    }
    // The same dialog object can be shown repeatedly, so the result of an earlier showing must not
    // linger.
    dialog->setResult(0);
    dialog->show();
    // The script leaves the queue before it runs, so if it opens a further dialog, that one takes
    // the next script.
    m_modalScripts.dequeue()(dialog);
    if (dialog->isVisible()) {
        QTest::qFail(qPrintable(QStringLiteral("script left dialog \"%1\" open").arg(dialog->windowTitle())),
                     __FILE__, __LINE__);
        dialog->reject();
    }
    return dialog->result();
}

MessageAnswer ScriptedPlatform::message(QWidget *parent, MessageKind kind, const QString &title,
                                        const QString &text, MessageButtons buttons,
                                        std::optional<MessageAnswer> defaultAnswer)
{
    // Recorded ahead of any answer, so a message that fails the test below is still in the list.
    messages.append({kind, title, text, defaultAnswer, parent ? parent->window()->windowTitle() : QString()});
    // A queued answer goes to the next message of any kind, even a plain notice; only with none
    // queued does a notice answer itself with Ok.
    if (!m_answers.isEmpty())
        return m_answers.dequeue();
    if (buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    QTest::qFail(qPrintable(QStringLiteral("question \"%1\" asked with no answer queued").arg(text)), __FILE__, __LINE__);
    return MessageAnswer::Cancel;
}

QString ScriptedPlatform::folderName(QWidget *, const QString &)
{
    if (m_folders.isEmpty()) {
        QTest::qFail("folder dialog shown with no folder queued", __FILE__, __LINE__);
        return QString();
    }
    return m_folders.dequeue();
}

QString ScriptedPlatform::openFileName(QWidget *, const QString &filter)
{
    openFilters << filter;
    if (m_openFiles.isEmpty()) {
        QTest::qFail("open dialog shown with no file queued", __FILE__, __LINE__);
        return QString();
    }
    const QString path = m_openFiles.dequeue();
    // A cancelled dialog leaves the remembered folder alone. Picking "/somewhere/Css/Site.css"
    // sets it to "/somewhere/Css".
    if (!path.isEmpty())
        fileDialogFolder = QFileInfo(path).absolutePath();
    return path;
}

QString ScriptedPlatform::saveFileName(QWidget *, const QString &, const QString &startPath)
{
    saveStartPaths << startPath;
    if (m_saveFiles.isEmpty()) {
        QTest::qFail("save dialog shown with no file queued", __FILE__, __LINE__);
        return QString();
    }
    const QString path = m_saveFiles.dequeue();
    if (!path.isEmpty())
        fileDialogFolder = QFileInfo(path).absolutePath();
    return path;
}

bool ScriptedPlatform::choosePrinter(QWidget *, QPrinter &printer)
{
    if (m_printFiles.isEmpty()) {
        QTest::qFail("print dialog shown with no answer queued", __FILE__, __LINE__);
        return false;
    }
    const QString path = m_printFiles.dequeue();
    // Returns before the printer is touched, so cancelling leaves its settings as they were.
    if (path.isEmpty())
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return true;
}

bool ScriptedPlatform::openInAssociatedProgram(QWidget *, const QString &path)
{
    // Recorded even when the test pretends that no program was found.
    openedFiles.append(path);
    return associatedProgramFound;
}

std::optional<QFont> ScriptedPlatform::chooseFont(QWidget *, const QFont &)
{
    // An empty queue is a failure, while a queued nullopt is a deliberate Cancel; both return
    // nullopt.
    if (m_fonts.isEmpty()) {
        QTest::qFail("font dialog shown with no answer queued", __FILE__, __LINE__);
        return std::nullopt;
    }
    return m_fonts.dequeue();
}

void ScriptedPlatform::openLink(QWidget *, const QUrl &url)
{
    openedLinks.append(url);
}

} // namespace velbrook
