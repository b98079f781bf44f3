#include "dialogs/hyperlink_dialog.h"

#include "pickers/image_dialog.h"
#include "toolkit/keyboard_focus.h"
#include "toolkit/dialog_controls.h"
#include "toolkit/file_names.h"
#include "toolkit/platform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

namespace velbrook {

using namespace controls;

QString buildLinkTag(const LinkChoice &choice)
{
    QString tag = QStringLiteral("<a href=\"") + choice.protocol + choice.address + QLatin1Char('"');
    if (!choice.target.isEmpty())
        tag += QStringLiteral(" target=\"") + choice.target + QLatin1Char('"');
    return tag + QLatin1Char('>') + choice.text + QStringLiteral("</a>");
}

TForm3::TForm3(Platform &platform, QWidget *parent) : QDialog(parent), m_platform(platform)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(tr(kCaption));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    // Made in the order of the rows, which is also the tab order.
    Label1 = label(tr("&URL"), "Label1", this);
    ComboBox2 = comboBox("ComboBox2",
                         {QStringLiteral("http://"), QStringLiteral("mailto:"), QStringLiteral("ftp://"),
                          QStringLiteral("gopher://"), QStringLiteral("file://"), QStringLiteral("news:"),
                          QStringLiteral("#")},
                         Label1, this);
    ComboBox2->setCurrentIndex(0);
    Edit1 = lineEdit("Edit1", nullptr, this);
    Edit1->setAccessibleName(tr("Address"));
    Button4 = button(tr("&Local page"), "Button4", this);
    Label2 = label(tr("&Text"), "Label2", this);
    Edit2 = lineEdit("Edit2", Label2, this);
    Button3 = button(tr("&Image as link"), "Button3", this);
    Label3 = label(tr("Tar&get"), "Label3", this);
    ComboBox1 = comboBox("ComboBox1",
                         {QStringLiteral("_self"), QStringLiteral("_parent"), QStringLiteral("_blank"),
                          QStringLiteral("_top")},
                         Label3, this);
    Button2 = button(tr("Cancel"), "Button2", this);
    Button1 = button(tr("OK"), "Button1", this);
    Button1->setDefault(true);

    connect(Button4, &QPushButton::clicked, this, &TForm3::Button4Click);
    connect(Button3, &QPushButton::clicked, this, &TForm3::Button3Click);
    connect(Button2, &QPushButton::clicked, this, &TForm3::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);

    auto *fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(ComboBox2, 0, 1);
    fields->addWidget(Edit1, 0, 2);
    fields->addWidget(Button4, 0, 3);
    fields->addWidget(Label2, 1, 0);
    fields->addWidget(Edit2, 1, 1, 1, 2);
    fields->addWidget(Button3, 1, 3);
    fields->addWidget(Label3, 2, 0);
    fields->addWidget(ComboBox1, 2, 1);
    fields->setColumnStretch(2, 1);
    Edit1->setMinimumWidth(260);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm3::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window restored from its icon is not a new showing and keeps what was entered.
    if (!event->spontaneous()) {
        FormActivate();
        focusFirstInput(this);
    }
}

void TForm3::SetLinkText(const QString &text)
{
    Edit2->setText(text);
}

QString TForm3::LinkText() const
{
    return Edit2->text();
}

void TForm3::FormActivate()
{
    // The link text is the command's to set, and the target is kept for the next link.
    Edit1->clear();
    ComboBox2->setCurrentIndex(0);
    ComboBox2->setEditText(ComboBox2->itemText(0));
}

void TForm3::Button1Click()
{
    QLineEdit *missing = Edit1->text().isEmpty() ? Edit1 : Edit2->text().isEmpty() ? Edit2 : nullptr;
    if (missing) {
        m_platform.message(this, MessageKind::Information, windowTitle(), tr(kFieldsMissingMessage),
                           MessageButtons::Ok);
        missing->setFocus();
        return;
    }
    LinkTag = buildLinkTag({ComboBox2->currentText(), Edit1->text(), Edit2->text(), ComboBox1->currentText()});
    accept();
}

void TForm3::Button2Click()
{
    reject();
}

void TForm3::reject()
{
    // Cancel, Escape and the close box: no link.
    LinkTag.clear();
    QDialog::reject();
}

void TForm3::Button3Click()
{
    // The image dialog opens in the mode it was last left in; its whole tag becomes the link text.
    Form4->SetCaptionForNextShowing(tr(kImageDialogCaption));
    m_platform.showModal(Form4);
    if (!Form4->ImageTag.isEmpty())
        Edit2->setText(Form4->ImageTag);
}

void TForm3::Button4Click()
{
    const QString path = m_platform.openFileName(this, tr(kPageFilter));
    if (path.isEmpty())
        return;
    Edit1->setText(localReference(path, DocumentPath()));
    // A page of one's own is linked relatively, without a protocol.
    clearText(ComboBox2);
}

} // namespace velbrook
