/*
 * Asks for a line number and checks it on OK. LineCount and Line must be set before the dialog is
 * shown, because FormActivate() fills the prompt and the field from them at each showing.
 * OKButtonClick() passes the text to Complaint(), and only a text without a complaint reaches Line
 * and closes the dialog.
 */
#include "toolkit/go_to_line_dialog.h"

#include "toolkit/dialog_controls.h"
#include "toolkit/platform.h"


namespace velbrook {

GoToLineDialog::GoToLineDialog(Platform &platform, QWidget *parent) : QDialog(parent), m_platform(platform)
{
    setObjectName(QStringLiteral("GoToLineDialog"));
    setWindowTitle(tr("Go to line"));
    Label1 = controls::label(QString(), "Label1", this);
    Edit1 = controls::lineEdit("Edit1", Label1, this);
    Edit1->setMinimumWidth(200);
    OKButton = controls::button(tr("OK"), "OKButton", this);
    OKButton->setDefault(true);
    CancelButton = controls::button(tr("Cancel"), "CancelButton", this);
    connect(OKButton, &QPushButton::clicked, this, &GoToLineDialog::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    controls::layOutPrompt(this, Label1, Edit1, OKButton, CancelButton);
}

void GoToLineDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void GoToLineDialog::FormActivate()
{
    Label1->setText(tr("&Line number (1 - %1):").arg(LineCount));
    Edit1->setText(QString::number(Line));
    Edit1->selectAll();
    Edit1->setFocus();
}

QString GoToLineDialog::Complaint(const QString &text, int lineCount)
{
    const QString range = tr("Please enter a whole number from 1 to %1.").arg(lineCount);
    if (text.trimmed().isEmpty())
        return range;
    bool ok = false;
    // Wider than int, so that 3000000000 is reported as a line the page lacks and not as text that
    // is no number.
    const qlonglong line = text.trimmed().toLongLong(&ok);
    // Both texts go into one arg() call, so a "%2" typed by the user is shown as typed and not
    // replaced by the range.
    if (!ok)
        return tr("\"%1\" is not a line number. %2").arg(text, range);
    if (line < 1 || line > lineCount)
        return tr("The page has no line %1. %2").arg(line).arg(range);
    return QString();
}

void GoToLineDialog::OKButtonClick()
{
    const QString complaint = Complaint(Edit1->text(), LineCount);
    if (!complaint.isEmpty()) {
        m_platform.message(this, MessageKind::Information, tr("Go to line"), complaint,
                           MessageButtons::Ok);
        Edit1->selectAll();
        Edit1->setFocus();
        return;
    }
    // This fits an int, as Complaint() has held the number to LineCount.
    Line = Edit1->text().trimmed().toInt();
    accept();
}

} // namespace velbrook
