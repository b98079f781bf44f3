/*
 * Asks for one line of text in a modal prompt. InputBox() runs the dialog through the platform's
 * showModal() and reads the field once it has closed. SetCompletions() adds an optional word list,
 * whose key presses pass through eventFilter() so that one Return both picks an entry and accepts
 * the dialog.
 */
#include "toolkit/input_box.h"

#include "toolkit/dialog_controls.h"
#include "toolkit/keyboard_focus.h"
#include "toolkit/platform.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace velbrook {

InputBoxDialog::InputBoxDialog(const QString &caption, const QString &prompt, const QString &text,
                               QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("InputBox"));
    setWindowTitle(caption);

    Prompt = new QLabel(prompt, this);
    Prompt->setObjectName(QStringLiteral("Prompt"));
    Edit = new QLineEdit(text, this);
    Edit->setObjectName(QStringLiteral("Edit"));
    // A longer initial text is cut to this length here. Cutting drops any selection, so
    // selectAll() has to come after it.
    Edit->setMaxLength(kMaxLength);
    Edit->selectAll();
    Edit->setMinimumWidth(240);
    Prompt->setBuddy(Edit);

    OKButton = new QPushButton(tr("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(tr("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    controls::layOutPrompt(this, Prompt, Edit, OKButton, CancelButton);
}

// A spontaneous show event comes from the window system, as when a minimised window returns; the
// focus then stays where the user left it.
void InputBoxDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Typing goes into the field at every showing, whichever button had the focus before.
    if (!event->spontaneous())
        focusFirstInput(this);
}

void InputBoxDialog::SetCompletions(const QStringList &words)
{
    auto *completer = new QCompleter(words, this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    Edit->setCompleter(completer);
    // While the list is up it has the keys, and the completer takes Return there only to close
    // it: the user would have to press it again. This filter, installed after the completer's
    // own, sees the key first.
    completer->popup()->installEventFilter(this);
}

bool InputBoxDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The field has no completer until SetCompletions() has run.
    const QCompleter *completer = Edit->completer();
    if (completer && watched == completer->popup() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QAbstractItemView *list = completer->popup();
            // With "ta" typed and "table" highlighted, the field becomes "table"; with nothing
            // highlighted it keeps "ta". The completion role gives the text the completer itself
            // would insert.
            if (const QModelIndex picked = list->currentIndex(); picked.isValid())
                Edit->setText(picked.data(completer->completionRole()).toString());
            list->hide();
            accept();
            // Stops the key here, so that the completer's own filter does not handle it as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString InputBox(Platform &platform, QWidget *parent, const QString &caption, const QString &prompt,
                 const QString &text)
{
    InputBoxDialog dialog(caption, prompt, text, parent);
    if (platform.showModal(&dialog) == QDialog::Accepted)
        return dialog.Edit->text();
    // Cancel returns the caller's text itself, at its full length even where the field had cut it.
    return text;
}

} // namespace velbrook
