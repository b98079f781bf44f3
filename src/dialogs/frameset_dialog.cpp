#include "dialogs/frameset_dialog.h"

#include "pickers/colour_picker.h"
#include "toolkit/color_swatch.h"
#include "toolkit/dialog_controls.h"
#include "toolkit/keyboard_focus.h"
#include "toolkit/platform.h"
#include "toolkit/spin_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velbrook {

using namespace controls;

QString buildFramesetTag(const FramesetChoice &choice)
{
    if (choice.sizes.isEmpty() || (choice.division != 0 && choice.division != 1))
        return QString();
    QString tag = QStringLiteral("<frameset");
    if (!choice.colorText.isEmpty())
        tag += QStringLiteral(" bordercolor=") + choice.colorText;
    if (choice.border > 0)
        tag += QStringLiteral(" border=\"%1\"").arg(choice.border);
    if (choice.spacing > 0)
        tag += QStringLiteral(" framespacing=\"%1\"").arg(choice.spacing);
    if (choice.frameBorder)
        tag += QStringLiteral(" frameborder=\"yes\"");
    tag += choice.division == 0 ? QStringLiteral(" cols=\"") : QStringLiteral(" rows=\"");
    return tag + choice.sizes + QStringLiteral("\"> </frameset>");
}

TForm13::TForm13(Platform &platform, TForm6 *picker, QWidget *parent)
    : QDialog(parent), m_platform(platform), m_picker(picker)
{
    setObjectName(QStringLiteral("Form13"));
    setWindowTitle(tr("Frameset"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    Label6 = label(tr("NOTE: The html file containing frames must NOT have a <body> tag!"), "Label6", this);
    Label6->setTextFormat(Qt::PlainText);
    // The note stands out a little: 10 points where the dialog's text has 8.
    QFont noteFont = Label6->font();
    noteFont.setPointSizeF(noteFont.pointSizeF() * 10 / 8);
    Label6->setFont(noteFont);
    CheckBox1 = new QCheckBox(tr("&Frameborder"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Label4 = label(tr("Frames&pacing (N)"), "Label4", this);
    SpinEdit2 = spinEdit("SpinEdit2", Label4, this);
    Label5 = label(tr("pixels"), "Label5", this);
    Label3 = label(tr("Border c&olor (N)"), "Label3", this);
    Panel1 = new ColorSwatch(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAccessibleName(tr("Border color"));
    Button1 = button(tr("&Set"), "Button1", this);
    Label3->setBuddy(Button1);
    Label1 = label(tr("&Border (N)"), "Label1", this);
    SpinEdit1 = spinEdit("SpinEdit1", Label1, this);
    Label2 = label(tr("pixels"), "Label2", this);
    // Only a choice from the list counts, so the list takes no typing.
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setAccessibleName(tr("Cols or rows"));
    ComboBox1->addItems({tr("Cols"), tr("Rows")});
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setAccessibleName(tr("Sizes"));
    ButtonCancel = button(tr("Cancel"), "ButtonCancel", this);
    ButtonOK = button(tr("OK"), "ButtonOK", this);
    ButtonOK->setDefault(true);

    connect(Button1, &QPushButton::clicked, this, &TForm13::Button1Click);
    connect(ButtonOK, &QPushButton::clicked, this, &TForm13::ButtonOKClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &TForm13::ButtonCancelClick);

    auto *colour = new QHBoxLayout;
    colour->addWidget(Panel1);
    colour->addWidget(Button1);
    colour->addStretch();
    auto *division = new QHBoxLayout;
    division->addWidget(ComboBox1);
    division->addWidget(Edit2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonCancel);
    buttons->addWidget(ButtonOK);
    auto *layout = new QGridLayout(this);
    layout->addWidget(Label6, 0, 0, 1, 4);
    layout->addWidget(CheckBox1, 1, 0, 1, 4);
    layout->addWidget(Label4, 2, 0);
    layout->addWidget(SpinEdit2, 2, 1, Qt::AlignLeft);
    layout->addWidget(Label5, 2, 2);
    layout->addWidget(Label3, 3, 0);
    layout->addLayout(colour, 3, 1, 1, 3);
    layout->addWidget(Label1, 4, 0);
    layout->addWidget(SpinEdit1, 4, 1, Qt::AlignLeft);
    layout->addWidget(Label2, 4, 2);
    layout->addLayout(division, 5, 0, 1, 4);
    layout->addLayout(buttons, 6, 0, 1, 4);
    // The room to the right of the short fields stays empty; "pixels" follows each number.
    layout->setColumnStretch(3, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm13::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
    focusFirstInput(this);
}

void TForm13::FormActivate()
{
    // The frame border, border and spacing stay as the last showing left them.
    Panel1->clearColor();
    Edit2->clear();
    ComboBox1->setCurrentIndex(-1);
}

void TForm13::Button1Click()
{
    m_picker->setWindowTitle(tr("Bordercolor"));
    PickColorInto(m_platform, *m_picker, *Panel1);
}

void TForm13::ButtonOKClick()
{
    const QString tag = buildFramesetTag({Panel1->colorText(), SpinEdit1->value(), SpinEdit2->value(),
                                          CheckBox1->isChecked(), ComboBox1->currentIndex(), Edit2->text()});
    if (tag.isEmpty()) {
        m_platform.message(this, MessageKind::Information, windowTitle(),
                           tr(kMissingDivision), MessageButtons::Ok);
        return;
    }
    FramesetTag = tag;
    accept();
}

void TForm13::ButtonCancelClick()
{
    reject();
}

void TForm13::reject()
{
    // Cancel, Escape and the close box.
    FramesetTag.clear();
    QDialog::reject();
}

} // namespace velbrook
