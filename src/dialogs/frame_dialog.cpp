#include "dialogs/frame_dialog.h"

#include "pickers/colour_picker.h"
#include "toolkit/color_swatch.h"
#include "toolkit/dialog_controls.h"
#include "toolkit/file_names.h"
#include "toolkit/keyboard_focus.h"
#include "toolkit/platform.h"
#include "toolkit/radio_group.h"
#include "toolkit/spin_edit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velbrook {

using namespace controls;

namespace {

constexpr int kScrollingAuto = 2;

} // namespace

QString buildFrameTag(const FrameChoice &choice)
{
    static const char *const scrollingValues[] = {"yes", "no", "auto"};
    if (choice.file.isEmpty())
        return QString();
    QString tag = QStringLiteral("<frame");
    if (!choice.colorText.isEmpty())
        tag += QStringLiteral(" bordercolor=") + choice.colorText;
    if (choice.frameBorder)
        tag += QStringLiteral(" frameborder=\"yes\"");
    const int scrolling = choice.scrolling >= 0 && choice.scrolling <= 2 ? choice.scrolling : kScrollingAuto;
    tag += QStringLiteral(" scrolling=\"%1\"").arg(QLatin1String(scrollingValues[scrolling]));
    tag += QStringLiteral(" src=\"") + choice.file + QLatin1Char('"');
    if (choice.marginWidth > 0)
        tag += QStringLiteral(" marginwidth=\"%1\"").arg(choice.marginWidth);
    if (choice.marginHeight > 0)
        tag += QStringLiteral(" marginheight=\"%1\"").arg(choice.marginHeight);
    if (choice.noResize)
        tag += QStringLiteral(" noresize");
    if (!choice.name.isEmpty())
        tag += QStringLiteral(" name=\"") + choice.name + QLatin1Char('"');
    return tag + QLatin1Char('>');
}

TForm14::TForm14(Platform &platform, TForm6 *picker, QWidget *parent)
    : QDialog(parent), m_platform(platform), m_picker(picker)
{
    setObjectName(QStringLiteral("Form14"));
    setWindowTitle(tr("Add frame"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    Label1 = label(tr("Border &color (N)"), "Label1", this);
    Panel1 = new ColorSwatch(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAccessibleName(tr("Border color"));
    Button3 = button(tr("&Set"), "Button3", this);
    Label1->setBuddy(Button3);
    Label2 = label(tr("&HTML file"), "Label2", this);
    // Filled only through its "Set" button.
    Edit2 = lineEdit("Edit2", Label2, this);
    Edit2->setReadOnly(true);
    Button4 = button(tr("S&et"), "Button4", this);
    Label6 = label(tr("&Name"), "Label6", this);
    Edit3 = lineEdit("Edit3", Label6, this);
    // Made after the fields on its left, so Tab reaches it after them.
    RadioGroup1 = new RadioGroup(tr("Scr&olling"),
                                 {tr("Yes"), tr("No"), tr("Auto")}, this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    Label3 = label(tr("Margin"), "Label3", this);
    CheckBox1 = new QCheckBox(tr("&Frameborder"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Label4 = label(tr("&Width"), "Label4", this);
    SpinEdit1 = spinEdit("SpinEdit1", Label4, this);
    CheckBox2 = new QCheckBox(tr("No &resizing"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    Label5 = label(tr("Hei&ght"), "Label5", this);
    SpinEdit2 = spinEdit("SpinEdit2", Label5, this);
    Button2 = button(tr("Cancel"), "Button2", this);
    Button1 = button(tr("OK"), "Button1", this);
    Button1->setDefault(true);

    connect(Button3, &QPushButton::clicked, this, &TForm14::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm14::Button4Click);
    connect(Button1, &QPushButton::clicked, this, &TForm14::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm14::Button2Click);

    // Left: colour, file and name over the margins; right: the scrolling group.
    auto *colour = new QHBoxLayout;
    colour->addWidget(Panel1);
    colour->addWidget(Button3);
    colour->addStretch();
    auto *fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0);
    fields->addLayout(colour, 0, 1, 1, 2);
    fields->addWidget(Label2, 1, 0);
    fields->addWidget(Edit2, 1, 1);
    fields->addWidget(Button4, 1, 2);
    fields->addWidget(Label6, 2, 0);
    fields->addWidget(Edit3, 2, 1, 1, 2);
    fields->setColumnStretch(1, 1);
    auto *top = new QHBoxLayout;
    top->addLayout(fields, 1);
    top->addWidget(RadioGroup1);

    auto *margins = new QGridLayout;
    margins->addWidget(Label3, 0, 0, 1, 2);
    margins->addWidget(CheckBox1, 0, 2);
    margins->addWidget(Label4, 1, 0);
    margins->addWidget(SpinEdit1, 1, 1, Qt::AlignLeft);
    margins->addWidget(CheckBox2, 1, 2);
    margins->addWidget(Label5, 2, 0);
    margins->addWidget(SpinEdit2, 2, 1, Qt::AlignLeft);
    // The check boxes sit beside the short number fields, the room is left on the right.
    margins->setColumnStretch(3, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(margins);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(340);
}

void TForm14::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
    focusFirstInput(this);
}

void TForm14::FormActivate()
{
    // The frame border, "No resizing" and the margins stay as the last showing left them.
    Panel1->clearColor();
    Edit2->clear();
    Edit3->clear();
    RadioGroup1->setItemIndex(kScrollingAuto);
}

void TForm14::Button3Click()
{
    m_picker->setWindowTitle(tr("Bordercolor"));
    PickColorInto(m_platform, *m_picker, *Panel1);
}

void TForm14::Button4Click()
{
    const QString picked = m_platform.openFileName(this, tr(kFileFilter));
    if (!picked.isEmpty())
        Edit2->setText(localReference(picked, DocumentPath()));
}

void TForm14::Button1Click()
{
    const QString tag = buildFrameTag({Panel1->colorText(), CheckBox1->isChecked(), RadioGroup1->itemIndex(),
                                       Edit2->text(), SpinEdit1->value(), SpinEdit2->value(),
                                       CheckBox2->isChecked(), Edit3->text()});
    if (tag.isEmpty()) {
        m_platform.message(this, MessageKind::Information, windowTitle(),
                           tr(kMissingFile), MessageButtons::Ok);
        return;
    }
    FrameTag = tag;
    accept();
}

void TForm14::Button2Click()
{
    reject();
}

void TForm14::reject()
{
    // Cancel, Escape and the close box.
    FrameTag.clear();
    QDialog::reject();
}

} // namespace velbrook
