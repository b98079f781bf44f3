#include "dialogs/horizontal_line_dialog.h"

#include "pickers/colour_picker.h"
#include "toolkit/color_swatch.h"
#include "toolkit/dialog_controls.h"
#include "toolkit/keyboard_focus.h"
#include "toolkit/spin_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace velbrook {

using namespace controls;

namespace {

// Only A to Z are raised, so a typed alignment is otherwise written as it stands.
QString asciiUpper(QString text)
{
    for (QChar &c : text) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    }
    return text;
}

} // namespace

QString buildRuleTag(const RuleChoice &choice)
{
    QString tag = QStringLiteral("<hr");
    if (!choice.alignment.isEmpty())
        tag += QStringLiteral(" align=") + asciiUpper(choice.alignment);
    if (!choice.colorText.isEmpty())
        tag += QStringLiteral(" color=") + choice.colorText;
    if (choice.size > 0)
        tag += QStringLiteral(" size=\"%1\"").arg(choice.size);
    if (choice.width > 0)
        tag += QStringLiteral(" width=\"%1%2\"").arg(choice.width).arg(choice.percent ? QStringLiteral("%") : QString());
    if (choice.noShade)
        tag += QStringLiteral(" noshade");
    return tag + QLatin1Char('>');
}

TForm7::TForm7(Platform &platform, TForm6 *picker, QWidget *parent)
    : QDialog(parent), m_platform(platform), m_picker(picker)
{
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(tr("Horizontal line"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    Label1 = label(tr("&Alignment"), "Label1", this);
    ComboBox1 = comboBoxOnFirstItem("ComboBox1", {QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")},
                                    Label1, this);
    Label2 = label(tr("&Color (E)"), "Label2", this);
    Panel1 = new ColorSwatch(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAccessibleName(tr("Color"));
    Button4 = button(tr("&Set"), "Button4", this);
    Label2->setBuddy(Button4);
    Label5 = label(QString(), "Label5", this);
    // Its text, the colour's value, is what a screen reader reads; the role goes in the description.
    Label5->setAccessibleDescription(tr("Color value"));
    Label3 = label(tr("Si&ze"), "Label3", this);
    SpinEdit1 = spinEdit("SpinEdit1", Label3, this);
    Label4 = label(tr("&Width"), "Label4", this);
    SpinEdit2 = spinEdit("SpinEdit2", Label4, this);
    ComboBox2 = comboBoxOnFirstItem("ComboBox2", {QStringLiteral("Pixels"), QStringLiteral("Percent")}, nullptr, this);
    ComboBox2->setAccessibleName(tr("Width unit"));
    CheckBox1 = new QCheckBox(tr("&No shade"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Button3 = button(tr("&Default horizontal line"), "Button3", this);
    Button2 = button(tr("Cancel"), "Button2", this);
    Button1 = button(tr("OK"), "Button1", this);
    Button1->setDefault(true);

    connect(ComboBox2, &QComboBox::currentTextChanged, this, &TForm7::ComboBox2Change);
    connect(Button4, &QPushButton::clicked, this, &TForm7::Button4Click);
    connect(Button1, &QPushButton::clicked, this, &TForm7::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &TForm7::Button3Click);
    connect(Button2, &QPushButton::clicked, this, &TForm7::Button2Click);

    auto *colour = new QHBoxLayout;
    colour->addWidget(Panel1);
    colour->addWidget(Button4);
    colour->addWidget(Label5, 1);
    auto *width = new QHBoxLayout;
    width->addWidget(SpinEdit2);
    width->addWidget(ComboBox2);
    width->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button3);
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button1);
    auto *layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(ComboBox1, 0, 1);
    layout->addWidget(Label2, 1, 0);
    layout->addLayout(colour, 1, 1);
    layout->addWidget(Label3, 2, 0);
    layout->addWidget(SpinEdit1, 2, 1, Qt::AlignLeft);
    layout->addWidget(Label4, 3, 0);
    layout->addLayout(width, 3, 1);
    layout->addWidget(CheckBox1, 4, 1);
    layout->addLayout(buttons, 5, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm7::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
    focusFirstInput(this);
}

void TForm7::FormActivate()
{
    RuleTag.clear();
    Panel1->clearColor();
    Label5->clear();
    SpinEdit1->setValue(0);
    SpinEdit2->clearLimits();
    SpinEdit2->setValue(0);
    ComboBox1->setCurrentIndex(0);
    ComboBox1->setEditText(ComboBox1->itemText(0));
    ComboBox2->setCurrentIndex(0);
    ComboBox2->setEditText(ComboBox2->itemText(0));
    CheckBox1->setChecked(false);
}

bool TForm7::PercentChosen() const
{
    return ComboBox2->currentText() == ComboBox2->itemText(1);
}

void TForm7::ComboBox2Change()
{
    if (PercentChosen())
        SpinEdit2->setLimits(0, kMaxPercent);
    else
        SpinEdit2->clearLimits();
}

void TForm7::Button4Click()
{
    // The picker keeps whatever caption it was given last; this dialog sets none.
    if (PickColorInto(m_platform, *m_picker, *Panel1))
        Label5->setText(Panel1->colorText());
}

void TForm7::Button1Click()
{
    RuleTag = buildRuleTag({ComboBox1->currentText(), Label5->text(), SpinEdit1->value(), SpinEdit2->value(),
                            PercentChosen(), CheckBox1->isChecked()});
    accept();
}

void TForm7::Button3Click()
{
    RuleTag = QStringLiteral("<hr>");
    accept();
}

void TForm7::Button2Click()
{
    reject();
}

void TForm7::reject()
{
    // Cancel, Escape and the close box.
    RuleTag.clear();
    QDialog::reject();
}

} // namespace velbrook
