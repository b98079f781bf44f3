#include "dialogs/cell_dialog.h"

#include "pickers/colour_picker.h"
#include "pickers/image_picker.h"
#include "toolkit/keyboard_focus.h"
#include "toolkit/color_swatch.h"
#include "toolkit/dialog_controls.h"
#include "toolkit/platform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

namespace velbrook {

using namespace controls;

namespace {

QString attribute(const char *name, const QString &value)
{
    return QLatin1Char(' ') + QLatin1String(name) + QLatin1Char('=') + value;
}

} // namespace

QString buildCellAttributes(const CellChoice &choice)
{
    QString attributes;
    if (choice.colspan > 1)
        attributes += attribute("colspan", QString::number(choice.colspan));
    if (choice.rowspan > 1)
        attributes += attribute("rowspan", QString::number(choice.rowspan));
    if (choice.width > 0)
        attributes += attribute("width", QString::number(choice.width));
    if (choice.height > 0)
        attributes += attribute("height", QString::number(choice.height));
    if (!choice.verticalAlignment.isEmpty())
        attributes += attribute("valign", choice.verticalAlignment);
    if (!choice.horizontalAlignment.isEmpty())
        attributes += attribute("align", choice.horizontalAlignment);
    if (!choice.colorText.isEmpty())
        attributes += attribute("bgcolor", choice.colorText);
    if (!choice.image.isEmpty())
        attributes += attribute("background", choice.image);
    return attributes + QLatin1Char('>');
}

TForm9::TForm9(Platform &platform, TForm4 *imageDialog, TForm6 *picker, QWidget *parent)
    : QDialog(parent), m_platform(platform), m_imageDialog(imageDialog), m_picker(picker)
{
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(tr(kDataCell.caption));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    // Made in the order of the rows, which is also the tab order.
    Label1 = label(tr("&Colspan"), "Label1", this);
    SpinEdit1 = spinEdit("SpinEdit1", Label1, this);
    Label4 = label(tr("Color"), "Label4", this);
    Panel1 = new ColorSwatch(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAccessibleName(tr("Color"));
    Button4 = button(tr("&Set"), "Button4", this);
    Button4->setAccessibleName(tr("Set color"));
    Label4->setBuddy(Button4);
    Label2 = label(tr("&Rowspan"), "Label2", this);
    SpinEdit2 = spinEdit("SpinEdit2", Label2, this);
    Label5 = label(tr("&Image"), "Label5", this);
    Edit2 = lineEdit("Edit2", Label5, this);
    Button5 = button(tr("S&et"), "Button5", this);
    Button5->setAccessibleName(tr("Set image"));
    Bevel1 = rule("Bevel1", this);
    Label8 = label(tr("Cell &width"), "Label8", this);
    SpinEdit3 = spinEdit("SpinEdit3", Label8, this);
    Label9 = label(tr("Cell &height"), "Label9", this);
    SpinEdit4 = spinEdit("SpinEdit4", Label9, this);
    Bevel2 = rule("Bevel2", this);
    Label7 = label(tr("Text alignment"), "Label7", this);
    Label3 = label(tr("&Vertical"), "Label3", this);
    ComboBox1 = comboBox("ComboBox1", {QStringLiteral("top"), QStringLiteral("center"), QStringLiteral("bottom")},
                         Label3, this);
    Label6 = label(tr("H&orizontal"), "Label6", this);
    ComboBox2 = comboBox("ComboBox2", {QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right")},
                         Label6, this);
    Button3 = button(tr("Add &default"), "Button3", this);
    Button2 = button(tr("Cancel"), "Button2", this);
    Button1 = button(tr("&Add"), "Button1", this);
    Button1->setDefault(true);

    connect(Button4, &QPushButton::clicked, this, &TForm9::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm9::Button5Click);
    connect(Button3, &QPushButton::clicked, this, &TForm9::Button3Click);
    connect(Button2, &QPushButton::clicked, this, &TForm9::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &TForm9::Button1Click);

    // Spans on the left, colour and image on the right; then the size row and the alignment rows.
    auto *fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(SpinEdit1, 0, 1, Qt::AlignLeft);
    fields->addWidget(Label4, 0, 2);
    fields->addWidget(Panel1, 0, 3);
    fields->addWidget(Button4, 0, 4);
    fields->addWidget(Label2, 1, 0);
    fields->addWidget(SpinEdit2, 1, 1, Qt::AlignLeft);
    fields->addWidget(Label5, 1, 2);
    fields->addWidget(Edit2, 1, 3);
    fields->addWidget(Button5, 1, 4);
    fields->addWidget(Bevel1, 2, 0, 1, 5);
    fields->addWidget(Label8, 3, 0);
    fields->addWidget(SpinEdit3, 3, 1, Qt::AlignLeft);
    fields->addWidget(Label9, 3, 2);
    fields->addWidget(SpinEdit4, 3, 3, Qt::AlignLeft);
    fields->addWidget(Bevel2, 4, 0, 1, 5);
    fields->addWidget(Label7, 5, 0, 1, 5);
    fields->addWidget(Label3, 6, 0);
    fields->addWidget(ComboBox1, 6, 1);
    fields->addWidget(Label6, 6, 2);
    fields->addWidget(ComboBox2, 6, 3);
    fields->setColumnStretch(3, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button3);
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm9::Prepare(const TableElement &element)
{
    CellOpenTag = QLatin1String(element.start);
    setWindowTitle(tr(element.caption));
    // Their labels stay enabled.
    for (SpinEdit *field : {SpinEdit1, SpinEdit2, SpinEdit3, SpinEdit4})
        field->setEnabled(element.spansAndSizes);
}

void TForm9::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window restored from its icon is not a new showing and keeps what was entered.
    if (!event->spontaneous()) {
        FormActivate();
        focusFirstInput(this);
    }
}

void TForm9::FormActivate()
{
    // The start of the tag is the command's; every field starts afresh.
    SpinEdit1->setValue(1);
    SpinEdit2->setValue(1);
    SpinEdit3->setValue(0);
    SpinEdit4->setValue(0);
    clearText(ComboBox1);
    clearText(ComboBox2);
    Edit2->clear();
    Panel1->clearColor();
}

void TForm9::Button1Click()
{
    CellOpenTag += buildCellAttributes({SpinEdit1->value(), SpinEdit2->value(), SpinEdit3->value(), SpinEdit4->value(),
                                        ComboBox1->currentText(), ComboBox2->currentText(), Panel1->colorText(),
                                        Edit2->text()});
    accept();
}

void TForm9::Button3Click()
{
    CellOpenTag += QLatin1Char('>');
    accept();
}

void TForm9::Button2Click()
{
    reject();
}

void TForm9::reject()
{
    // Cancel, Escape and the close box: no element.
    CellOpenTag.clear();
    QDialog::reject();
}

void TForm9::Button4Click()
{
    PickColorInto(m_platform, *m_picker, *Panel1);
}

void TForm9::Button5Click()
{
    PickImageInto(m_platform, m_imageDialog, Edit2);
}

} // namespace velbrook
