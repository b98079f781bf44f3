#include "pickers/image_dialog.h"

#include "check/address.h"
#include "check/regular_file.h"
#include "toolkit/dialog_controls.h"
#include "toolkit/file_names.h"
#include "toolkit/keyboard_focus.h"
#include "toolkit/platform.h"
#include "toolkit/radio_group.h"
#include "toolkit/spin_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace velbrook {

using namespace controls;

namespace {

// " name=value" for a number above 0, written as the format gives it; nothing otherwise.
QString positive(const char *name, int value, const char *format = "%1")
{
    if (value <= 0)
        return QString();
    return QLatin1Char(' ') + QLatin1String(name) + QLatin1Char('=') + QString::fromLatin1(format).arg(value);
}

} // namespace

QString buildImageTag(const ImageChoice &choice)
{
    QString tag = QStringLiteral("<img src=") + choice.image;
    if (!choice.lowResImage.isEmpty())
        tag += QStringLiteral(" lowsrc=") + choice.lowResImage;
    if (!choice.alternativeText.isEmpty())
        tag += QStringLiteral(" alt=\"") + choice.alternativeText + QLatin1Char('"');
    if (!choice.alignment.isEmpty())
        tag += QStringLiteral(" align=\"") + choice.alignment + QLatin1Char('"');
    tag += QStringLiteral(" border=") + QString::number(choice.border);
    tag += positive("height", choice.height);
    tag += positive("width", choice.width);
    tag += positive("hspace", choice.horizontalSpace);
    tag += positive("vspace", choice.verticalSpace);
    return tag + QLatin1Char('>');
}

QString buildSpacerTag(const SpacerChoice &choice)
{
    QString tag = QStringLiteral("<spacer");
    if (!choice.alignment.isEmpty())
        tag += QStringLiteral(" align=") + choice.alignment;
    if (!choice.type.isEmpty())
        tag += QStringLiteral(" type=") + choice.type;
    tag += positive("size", choice.size);
    const char *format = choice.percents ? "\"%1%\"" : "%1";
    tag += positive("height", choice.height, format);
    tag += positive("width", choice.width, format);
    return tag + QLatin1Char('>');
}

TForm4::TForm4(Platform &platform, QWidget *parent) : QDialog(parent), m_platform(platform)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    // Made in the order of the rows, which is also the tab order.
    Label1 = label(tr("&Image"), "Label1", this);
    Edit1 = lineEdit("Edit1", Label1, this);
    Button1 = button(tr("&Local image"), "Button1", this);
    Label8 = label(tr("L&ow res image (N)"), "Label8", this);
    Edit3 = lineEdit("Edit3", Label8, this);
    Button4 = button(tr("Lo&cal image"), "Button4", this);
    Label2 = label(tr("&Alternative text"), "Label2", this);
    Edit2 = lineEdit("Edit2", Label2, this);
    Alignment = label(tr("Alig&nment"), "Alignment", this);
    ComboBox1 = comboBox("ComboBox1",
                         {QStringLiteral("absbottom"), QStringLiteral("absmiddle"), QStringLiteral("baseline"),
                          QStringLiteral("bottom"), QStringLiteral("left"), QStringLiteral("middle"),
                          QStringLiteral("right"), QStringLiteral("texttop"), QStringLiteral("top")},
                         Alignment, this);
    Label4 = label(tr("&Height"), "Label4", this);
    SpinEdit2 = spinEdit("SpinEdit2", Label4, this);
    RadioGroup1 = new RadioGroup(tr("&Units"), {tr("Pi&xels"), tr("P&ercents")}, this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    Label5 = label(tr("&Width"), "Label5", this);
    SpinEdit3 = spinEdit("SpinEdit3", Label5, this);
    Label6 = label(tr("Hori&zontal space"), "Label6", this);
    SpinEdit4 = spinEdit("SpinEdit4", Label6, this);
    Label3 = label(tr("&Border"), "Label3", this);
    SpinEdit1 = spinEdit("SpinEdit1", Label3, this);
    Label7 = label(tr("&Vertical space"), "Label7", this);
    SpinEdit5 = spinEdit("SpinEdit5", Label7, this);
    Button5 = button(tr("Size &from file"), "Button5", this);
    CheckBox1 = new QCheckBox(tr("S&pacer (N)"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Label9 = label(tr("&Type"), "Label9", this);
    ComboBox2 = comboBox("ComboBox2", {QStringLiteral("horizontal"), QStringLiteral("vertical"), QStringLiteral("block")},
                         Label9, this);
    Button3 = button(tr("Cancel"), "Button3", this);
    Button2 = button(tr("OK"), "Button2", this);
    Button2->setDefault(true);

    connect(Button1, &QPushButton::clicked, this, &TForm4::Button1Click);
    connect(Button4, &QPushButton::clicked, this, &TForm4::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm4::Button5Click);
    // A change made by an opener applies the mode exactly as the user's click does.
    connect(CheckBox1, &QCheckBox::toggled, this, &TForm4::CheckBox1Click);
    connect(Button3, &QPushButton::clicked, this, &TForm4::Button3Click);
    connect(Button2, &QPushButton::clicked, this, &TForm4::Button2Click);

    // The names of the images above, the numbers and the mode below, each in a grid of its own.
    auto *names = new QGridLayout;
    names->addWidget(Label1, 0, 0);
    names->addWidget(Edit1, 0, 1);
    names->addWidget(Button1, 0, 2);
    names->addWidget(Label8, 1, 0);
    names->addWidget(Edit3, 1, 1);
    names->addWidget(Button4, 1, 2);
    names->addWidget(Label2, 2, 0);
    names->addWidget(Edit2, 2, 1, 1, 2);
    names->addWidget(Alignment, 3, 0);
    names->addWidget(ComboBox1, 3, 1, Qt::AlignLeft);
    names->setColumnStretch(1, 1);
    Edit1->setMinimumWidth(280);

    auto *numbers = new QGridLayout;
    numbers->addWidget(Label4, 0, 0);
    numbers->addWidget(SpinEdit2, 0, 1, Qt::AlignLeft);
    numbers->addWidget(RadioGroup1, 0, 2, 2, 2);
    numbers->addWidget(Label5, 1, 0);
    numbers->addWidget(SpinEdit3, 1, 1, Qt::AlignLeft);
    numbers->addWidget(Label6, 2, 0);
    numbers->addWidget(SpinEdit4, 2, 1, Qt::AlignLeft);
    numbers->addWidget(Label3, 2, 2);
    numbers->addWidget(SpinEdit1, 2, 3, Qt::AlignLeft);
    numbers->addWidget(Label7, 3, 0);
    numbers->addWidget(SpinEdit5, 3, 1, Qt::AlignLeft);
    numbers->addWidget(Button5, 3, 2, 1, 2, Qt::AlignLeft);
    numbers->addWidget(CheckBox1, 4, 0, 1, 2);
    numbers->addWidget(Label9, 4, 2);
    numbers->addWidget(ComboBox2, 4, 3);
    numbers->setColumnStretch(1, 1);
    numbers->setColumnStretch(3, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button3);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(names);
    layout->addLayout(numbers);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    CheckBox1Click();
}

bool TForm4::SpacerMode() const
{
    return CheckBox1->isChecked();
}

void TForm4::SetSpacerMode(bool spacer)
{
    // Changing the check box switches the mode at once, as clicking it does.
    CheckBox1->setChecked(spacer);
}

QString TForm4::ImageName() const
{
    return Edit1->text();
}

void TForm4::SetCaptionForNextShowing(const QString &caption)
{
    m_nextCaption = caption;
}

void TForm4::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window restored from its icon is not a new showing and keeps what was entered.
    if (!event->spontaneous()) {
        FormActivate();
        focusFirstInput(this);
    }
}

void TForm4::FormActivate()
{
    CheckBox1Click();
    if (!m_nextCaption.isEmpty()) {
        setWindowTitle(m_nextCaption);
        m_nextCaption.clear();
    }
}

void TForm4::CheckBox1Click()
{
    ImageTag.clear();
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    clearText(ComboBox1);
    clearText(ComboBox2);

    const bool spacer = SpacerMode();
    setWindowTitle(tr(spacer ? kSpacerCaption : kImageCaption));
    for (QWidget *imageOnly : std::initializer_list<QWidget *>{Edit1, Edit2, Edit3, Button1, Button4, Button5, Label1, Label2,
                                                                Label6, Label7, Label8, SpinEdit4, SpinEdit5})
        imageOnly->setEnabled(!spacer);
    for (QWidget *spacerOnly : std::initializer_list<QWidget *>{Label9, ComboBox2, RadioGroup1})
        spacerOnly->setEnabled(spacer);
    Label3->setText(spacer ? tr("&Size") : tr("&Border"));
    // Each switch to spacer mode starts in pixels; image mode leaves the choice alone.
    if (spacer)
        RadioGroup1->setItemIndex(0);
}

void TForm4::Button1Click()
{
    PickLocalImageInto(Edit1);
}

void TForm4::Button4Click()
{
    PickLocalImageInto(Edit3);
}

void TForm4::Button5Click()
{
    // The field holds the value as the tag will: a picked name that needs quotes has them.
    QString written = Edit1->text();
    if (written.size() >= 2 && written.startsWith(QLatin1Char('"')) && written.endsWith(QLatin1Char('"')))
        written = written.mid(1, written.size() - 2);
    const Address address = resolveAddress(written, PageFolder());
    const QSize size = address.kind == Address::Kind::Local ? pictureSize(address.path) : QSize();
    if (!size.isValid()) {
        m_platform.message(this, MessageKind::Information, windowTitle(),
                           tr(kNoSizeMessage).arg(Edit1->text()), MessageButtons::Ok);
        return;
    }
    SpinEdit3->setValue(size.width());
    SpinEdit2->setValue(size.height());
}

void TForm4::PickLocalImageInto(QLineEdit *field)
{
    const QString path = m_platform.openFileName(this, tr(kImageFilter));
    if (!path.isEmpty())
        field->setText(localAddressValue(path, DocumentPath()));
}

void TForm4::Button2Click()
{
    if (SpacerMode()) {
        ImageTag = buildSpacerTag({ComboBox1->currentText(), ComboBox2->currentText(), SpinEdit1->value(),
                                   SpinEdit2->value(), SpinEdit3->value(), RadioGroup1->itemIndex() != 0});
        accept();
        return;
    }
    if (Edit1->text().isEmpty()) {
        m_platform.message(this, MessageKind::Information, windowTitle(), tr(kNoImageMessage),
                           MessageButtons::Ok);
        Edit1->setFocus();
        return;
    }
    ImageTag = buildImageTag({Edit1->text(), Edit3->text(), Edit2->text(), ComboBox1->currentText(),
                              SpinEdit1->value(), SpinEdit2->value(), SpinEdit3->value(), SpinEdit4->value(),
                              SpinEdit5->value()});
    accept();
}

void TForm4::Button3Click()
{
    reject();
}

void TForm4::reject()
{
    // Cancel, Escape and the close box: no tag.
    ImageTag.clear();
    QDialog::reject();
}

} // namespace velbrook
