#include "markup/font_dialog.h"

#include "pickers/colour_picker.h"
#include "toolkit/color_swatch.h"
#include "toolkit/keyboard_focus.h"
#include "toolkit/platform.h"
#include "toolkit/spin_edit.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace velbrook {

QString buildFontTag(const FontChoice &choice)
{
    if (choice.fontMode && choice.faces.isEmpty())
        return QString();
    QString tag = choice.fontMode ? QStringLiteral("<font") : QStringLiteral("<basefont");
    if (!choice.colorText.isEmpty())
        tag += QStringLiteral(" color=") + choice.colorText;
    if (!choice.faces.isEmpty())
        tag += QStringLiteral(" face=\"") + choice.faces + QLatin1Char('"');
    if (!choice.relativeSize)
        tag += QStringLiteral(" size=") + QString::number(choice.size);
    else if (choice.size != 0)
        tag += QStringLiteral(" size=") + (choice.size > 0 ? QStringLiteral("+") : QString()) + QString::number(choice.size);
    return tag + QLatin1Char('>');
}

TForm11::TForm11(Platform &platform, TForm6 *picker, QWidget *parent)
    : QDialog(parent), m_platform(platform), m_picker(picker)
{
    setObjectName(QStringLiteral("Form11"));
    setWindowTitle(tr("Form11"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    Label1 = new QLabel(tr("Color"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Panel1 = new ColorSwatch(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAccessibleName(tr("Color"));
    Button3 = new QPushButton(tr("&Set"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Label1->setBuddy(Button3);
    Label2 = new QLabel(tr("&Font"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    Label2->setBuddy(ComboBox1);
    Button4 = new QPushButton(tr("A&dd to list"), this);
    Button4->setObjectName(QStringLiteral("Button4"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setAccessibleName(tr("Font list"));
    Edit2->setReadOnly(true);
    RadioButton1 = new QRadioButton(tr("A&bsolute size"), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    SpinEdit1 = new SpinEdit(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setAccessibleName(tr("Absolute size"));
    SpinEdit1->setLimits(1, 7);
    SpinEdit1->setValue(1);
    RadioButton2 = new QRadioButton(tr("&Relative size"), this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    SpinEdit2 = new SpinEdit(this);
    SpinEdit2->setObjectName(QStringLiteral("SpinEdit2"));
    SpinEdit2->setAccessibleName(tr("Relative size"));
    SpinEdit2->setLimits(-3, 3);
    SpinEdit2->setValue(0);
    SpinEdit2->setEnabled(false);
    Button1 = new QPushButton(tr("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(tr("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));

    tabToCheckedButton({RadioButton1, RadioButton2});

    connect(Button3, &QPushButton::clicked, this, &TForm11::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm11::Button4Click);
    connect(RadioButton1, &QRadioButton::clicked, this, &TForm11::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &TForm11::RadioButton2Click);
    connect(Button1, &QPushButton::clicked, this, &TForm11::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm11::Button2Click);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(Panel1, 0, 1);
    layout->addWidget(Button3, 0, 2);
    layout->addWidget(Label2, 1, 0);
    layout->addWidget(ComboBox1, 1, 1);
    layout->addWidget(Button4, 1, 2);
    layout->addWidget(Edit2, 2, 0, 1, 3);
    layout->addWidget(RadioButton1, 3, 0);
    layout->addWidget(SpinEdit1, 3, 1, Qt::AlignLeft);
    layout->addWidget(RadioButton2, 4, 0);
    layout->addWidget(SpinEdit2, 4, 1, Qt::AlignLeft);
    layout->addLayout(buttons, 5, 0, 1, 3);
    layout->setColumnStretch(1, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(320);
}

void TForm11::SetMode(Mode mode)
{
    const bool font = mode == Mode::Font;
    setWindowTitle(font ? tr(kFontCaption) : tr("Set Basefont"));
    Label1->setText(font ? tr("Color") : tr("Color (E)"));
    Label2->setText(font ? tr("&Font") : tr("&Font (E)"));
    RadioButton2->setEnabled(font);
    SpinEdit2->setEnabled(font);
}

bool TForm11::FontMode() const
{
    return windowTitle() == tr(kFontCaption);
}

void TForm11::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
    focusFirstInput(this);
}

void TForm11::FormActivate()
{
    FontTag.clear();
    RadioButton1Click();
    Panel1->clearColor();
    Edit2->clear();
    SpinEdit2->setEnabled(false);

    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    ComboBox1->clear();
    ComboBox1->addItems(families);
    // The entry of the dialog's own font is chosen where there is one; else the box stays empty.
    ComboBox1->setCurrentIndex(families.indexOf(ComboBox1->font().family()));
}

void TForm11::Button3Click()
{
    m_picker->setWindowTitle(tr("Font color"));
    PickColorInto(m_platform, *m_picker, *Panel1);
}

void TForm11::Button4Click()
{
    if (Edit2->text().isEmpty())
        Edit2->setText(ComboBox1->currentText());
    else
        Edit2->setText(Edit2->text() + QLatin1Char(',') + ComboBox1->currentText());
}

void TForm11::RadioButton1Click()
{
    RadioButton1->setChecked(true);
    SpinEdit1->setEnabled(true);
    RadioButton2->setChecked(false);
    SpinEdit2->setEnabled(false);
}

void TForm11::RadioButton2Click()
{
    RadioButton2->setChecked(true);
    SpinEdit2->setEnabled(true);
    RadioButton1->setChecked(false);
    SpinEdit1->setEnabled(false);
}

void TForm11::Button1Click()
{
    const bool relative = RadioButton2->isChecked();
    FontTag = buildFontTag({FontMode(), Panel1->colorText(), Edit2->text(), relative,
                            relative ? SpinEdit2->value() : SpinEdit1->value()});
    accept();
}

void TForm11::Button2Click()
{
    reject();
}

void TForm11::reject()
{
    // Cancel, Escape and the close box.
    FontTag.clear();
    QDialog::reject();
}

} // namespace velbrook
