#include "dialogs/table_dialog.h"

#include "pickers/colour_picker.h"
#include "pickers/image_picker.h"
#include "toolkit/keyboard_focus.h"
#include "toolkit/color_swatch.h"
#include "toolkit/dialog_controls.h"
#include "toolkit/platform.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

namespace velbrook {

using namespace controls;

QString buildTableTag(const TableChoice &choice)
{
    QString tag = QStringLiteral("<table");
    if (choice.border > 0)
        tag += QStringLiteral(" border=") + QString::number(choice.border);
    if (!choice.colorText.isEmpty())
        tag += QStringLiteral(" bgcolor=") + choice.colorText;
    if (!choice.image.isEmpty())
        tag += QStringLiteral(" background=") + choice.image;
    if (choice.constrainSize && choice.height > 0)
        tag += QStringLiteral(" height=") + QString::number(choice.height);
    if (choice.constrainSize && choice.width > 0)
        tag += QStringLiteral(" width=") + QString::number(choice.width);
    tag += QStringLiteral(">\r");
    if (!choice.caption.isEmpty())
        tag += QStringLiteral("<caption>") + choice.caption + QStringLiteral("</caption>\r");
    return tag + QStringLiteral("</table>");
}

TForm8::TForm8(Platform &platform, TForm4 *imageDialog, TForm6 *picker, QWidget *parent)
    : QDialog(parent), m_platform(platform), m_imageDialog(imageDialog), m_picker(picker)
{
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(tr(kCaption));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    // Made in the order of the rows, which is also the tab order.
    Label1 = label(tr("&Caption"), "Label1", this);
    Edit1 = lineEdit("Edit1", Label1, this);
    CheckBox1 = new QCheckBox(tr("C&onstrain size"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Label4 = label(tr("Color"), "Label4", this);
    Panel1 = new ColorSwatch(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAccessibleName(tr("Color"));
    Button3 = button(tr("&Set"), "Button3", this);
    Button3->setAccessibleName(tr("Set color"));
    Label4->setBuddy(Button3);
    Label6 = label(tr("&Height"), "Label6", this);
    SpinEdit2 = spinEdit("SpinEdit2", Label6, this);
    SpinEdit2->setLimits(0, 1000);
    Label5 = label(tr("&Image"), "Label5", this);
    Edit4 = lineEdit("Edit4", Label5, this);
    Button4 = button(tr("S&et"), "Button4", this);
    Button4->setAccessibleName(tr("Set image"));
    Label7 = label(tr("&Width"), "Label7", this);
    SpinEdit3 = spinEdit("SpinEdit3", Label7, this);
    SpinEdit3->setLimits(0, 1000);
    Label3 = label(tr("&Border"), "Label3", this);
    SpinEdit1 = spinEdit("SpinEdit1", Label3, this);
    Button5 = button(tr("&Default Table"), "Button5", this);
    Button2 = button(tr("Cancel"), "Button2", this);
    Button1 = button(tr("OK"), "Button1", this);
    Button1->setDefault(true);

    // Set by the opening as much as by a click, so the fields follow the box either way.
    connect(CheckBox1, &QCheckBox::toggled, this, &TForm8::CheckBox1Click);
    connect(Button3, &QPushButton::clicked, this, &TForm8::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm8::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm8::Button5Click);
    connect(Button2, &QPushButton::clicked, this, &TForm8::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &TForm8::Button1Click);

    // The looks of the table on the left, its size on the right.
    auto *fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(Edit1, 0, 1, 1, 5);
    fields->addWidget(CheckBox1, 1, 4, 1, 2);
    fields->addWidget(Label4, 2, 0);
    fields->addWidget(Panel1, 2, 1);
    fields->addWidget(Button3, 2, 2);
    fields->addWidget(Label6, 2, 4);
    fields->addWidget(SpinEdit2, 2, 5, Qt::AlignLeft);
    fields->addWidget(Label5, 3, 0);
    fields->addWidget(Edit4, 3, 1);
    fields->addWidget(Button4, 3, 2);
    fields->addWidget(Label7, 3, 4);
    fields->addWidget(SpinEdit3, 3, 5, Qt::AlignLeft);
    fields->addWidget(Label3, 4, 0);
    fields->addWidget(SpinEdit1, 4, 1, Qt::AlignLeft);
    fields->setColumnStretch(1, 1);
    fields->setColumnMinimumWidth(3, 12);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button5);
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    CheckBox1Click();
}

void TForm8::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window restored from its icon is not a new showing and keeps what was entered.
    if (!event->spontaneous()) {
        FormActivate();
        focusFirstInput(this);
    }
}

void TForm8::FormActivate()
{
    // Nothing carries over from one table to the next.
    TableTag.clear();
    Edit1->clear();
    Edit4->clear();
    Panel1->clearColor();
    SpinEdit1->setValue(0);
    SpinEdit2->setValue(0);
    SpinEdit3->setValue(0);
    CheckBox1->setChecked(false);
    CheckBox1Click();
}

void TForm8::CheckBox1Click()
{
    SpinEdit2->setEnabled(CheckBox1->isChecked());
    SpinEdit3->setEnabled(CheckBox1->isChecked());
}

void TForm8::Button1Click()
{
    TableTag = buildTableTag({Edit1->text(), SpinEdit1->value(), Panel1->colorText(), Edit4->text(),
                              CheckBox1->isChecked(), SpinEdit2->value(), SpinEdit3->value()});
    accept();
}

void TForm8::Button5Click()
{
    TableTag = QLatin1String(kDefaultTable);
    accept();
}

void TForm8::Button2Click()
{
    reject();
}

void TForm8::reject()
{
    // Cancel, Escape and the close box: no table.
    TableTag.clear();
    QDialog::reject();
}

void TForm8::Button3Click()
{
    PickColorInto(m_platform, *m_picker, *Panel1);
}

void TForm8::Button4Click()
{
    PickImageInto(m_platform, m_imageDialog, Edit4);
}

} // namespace velbrook
