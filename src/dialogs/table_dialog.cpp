/*
 * Lets the user describe a table in a modal dialog and composes start tag, caption line and end
 * tag as one string. The show event empties the form; OK collects the fields into a TableChoice
 * for buildTableTag, while the default button takes a ready constant. Both leave the text in
 * m_tableTag and close with accept, and ask returns it only for an accepted dialog. The constrain
 * box governs height and width twice: followConstrainSize enables their fields, and buildTableTag
 * writes them only while it is set.
 */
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

// An attribute appears only when it has a value, and height and width only with constrainSize as
// well. Border 1, constrainSize set, height 0 and width 600 give border=1 width=600; without
// constrainSize the width goes too. A choice with nothing set yields exactly kDefaultTable.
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
    // Closes the start tag, so a new attribute has to be added above this line.
    tag += QStringLiteral(">\r");
    if (!choice.caption.isEmpty())
        tag += QStringLiteral("<caption>") + choice.caption + QStringLiteral("</caption>\r");
    return tag + QStringLiteral("</table>");
}

// Platform, image dialog and picker are borrowed: the dialog keeps them without deleting them, so
// they must live as long as it does.
TableDialog::TableDialog(Platform &platform, ImageDialog *imageDialog, ColourPicker *picker, QWidget *parent)
    : QDialog(parent), m_platform(platform), m_imageDialog(imageDialog), m_picker(picker)
{
    setObjectName(QStringLiteral("tableDialog"));
    setWindowTitle(tr(kCaption));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    // Made in the order of the rows, which is also the tab order.
    captionLabel = label(tr("&Caption"), "captionLabel", this);
    captionEdit = lineEdit("captionEdit", captionLabel, this);
    constrainSizeBox = new QCheckBox(tr("C&onstrain size"), this);
    constrainSizeBox->setObjectName(QStringLiteral("constrainSizeBox"));
    colourLabel = label(tr("Color"), "colourLabel", this);
    colourSwatch = new ColorSwatch(this);
    colourSwatch->setObjectName(QStringLiteral("colourSwatch"));
    colourSwatch->setAccessibleName(tr("Color"));
    setColourButton = button(tr("&Set"), "setColourButton", this);
    setColourButton->setAccessibleName(tr("Set color"));
    colourLabel->setBuddy(setColourButton);
    heightLabel = label(tr("&Height"), "heightLabel", this);
    heightEdit = spinEdit("heightEdit", heightLabel, this);
    // Height and width are given limits of 0 to 1000. The border gets none here, and buildTableTag
    // drops a border of 0 or less.
    heightEdit->setLimits(0, 1000);
    imageLabel = label(tr("&Image"), "imageLabel", this);
    imageEdit = lineEdit("imageEdit", imageLabel, this);
    setImageButton = button(tr("S&et"), "setImageButton", this);
    setImageButton->setAccessibleName(tr("Set image"));
    widthLabel = label(tr("&Width"), "widthLabel", this);
    widthEdit = spinEdit("widthEdit", widthLabel, this);
    widthEdit->setLimits(0, 1000);
    borderLabel = label(tr("&Border"), "borderLabel", this);
    borderEdit = spinEdit("borderEdit", borderLabel, this);
    defaultTableButton = button(tr("&Default Table"), "defaultTableButton", this);
    cancelButton = button(tr("Cancel"), "cancelButton", this);
    okButton = button(tr("OK"), "okButton", this);
    okButton->setDefault(true);

    // Set by the opening as much as by a click, so the fields follow the box either way.
    connect(constrainSizeBox, &QCheckBox::toggled, this, &TableDialog::followConstrainSize);
    connect(setColourButton, &QPushButton::clicked, this, &TableDialog::pickColour);
    connect(setImageButton, &QPushButton::clicked, this, &TableDialog::pickImage);
    connect(defaultTableButton, &QPushButton::clicked, this, &TableDialog::acceptDefaultTable);
    connect(cancelButton, &QPushButton::clicked, this, &TableDialog::cancel);
    connect(okButton, &QPushButton::clicked, this, &TableDialog::acceptTable);

    // The looks of the table on the left, its size on the right.
    auto *fields = new QGridLayout;
    fields->addWidget(captionLabel, 0, 0);
    fields->addWidget(captionEdit, 0, 1, 1, 5);
    fields->addWidget(constrainSizeBox, 1, 4, 1, 2);
    fields->addWidget(colourLabel, 2, 0);
    fields->addWidget(colourSwatch, 2, 1);
    fields->addWidget(setColourButton, 2, 2);
    fields->addWidget(heightLabel, 2, 4);
    fields->addWidget(heightEdit, 2, 5, Qt::AlignLeft);
    fields->addWidget(imageLabel, 3, 0);
    fields->addWidget(imageEdit, 3, 1);
    fields->addWidget(setImageButton, 3, 2);
    fields->addWidget(widthLabel, 3, 4);
    fields->addWidget(widthEdit, 3, 5, Qt::AlignLeft);
    fields->addWidget(borderLabel, 4, 0);
    fields->addWidget(borderEdit, 4, 1, Qt::AlignLeft);
    fields->setColumnStretch(1, 1);
    // Column 3 holds no control of its own; its 12 pixels keep the two halves apart.
    fields->setColumnMinimumWidth(3, 12);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(defaultTableButton);
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(okButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // A new check box is unchecked and has sent no signal yet, so the size fields are disabled by
    // a direct call.
    followConstrainSize();
}

void TableDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window restored from its icon is not a new showing and keeps what was entered.
    if (!event->spontaneous()) {
        FormActivate();
        focusFirstInput(this);
    }
}

void TableDialog::FormActivate()
{
    // Nothing carries over from one table to the next.
    m_tableTag.clear();
    captionEdit->clear();
    imageEdit->clear();
    colourSwatch->clearColor();
    borderEdit->setValue(0);
    heightEdit->setValue(0);
    widthEdit->setValue(0);
    constrainSizeBox->setChecked(false);
    // setChecked(false) signals only if the box was checked; this call brings the fields in line
    // in either case.
    followConstrainSize();
}

// Disabling a field does not empty it. With 300 entered and the box then cleared, acceptTable
// still reads the 300, and buildTableTag leaves it out because constrainSize is false.
void TableDialog::followConstrainSize()
{
    heightEdit->setEnabled(constrainSizeBox->isChecked());
    widthEdit->setEnabled(constrainSizeBox->isChecked());
}

void TableDialog::acceptTable()
{
    // The values must follow the member order of TableChoice: height comes before width, and as
    // both are int a swap would compile unnoticed.
    m_tableTag = buildTableTag({captionEdit->text(), borderEdit->value(), colourSwatch->colorText(), imageEdit->text(),
                              constrainSizeBox->isChecked(), heightEdit->value(), widthEdit->value()});
    accept();
}

void TableDialog::acceptDefaultTable()
{
    m_tableTag = QLatin1String(kDefaultTable);
    accept();
}

void TableDialog::cancel()
{
    reject();
}

void TableDialog::reject()
{
    // Cancel, Escape and the close box: no table.
    m_tableTag.clear();
    QDialog::reject();
}

void TableDialog::pickColour()
{
    // The result can be ignored because there is no label to refresh: acceptTable takes the colour
    // from the swatch itself.
    PickColorInto(*m_picker, *colourSwatch);
}

void TableDialog::pickImage()
{
    // acceptTable reads the field's text later, so a typed image name counts as much as a picked
    // one.
    PickImageInto(m_imageDialog, imageEdit);
}

std::optional<QString> TableDialog::ask()
{
    if (m_platform.showModal(this) != QDialog::Accepted)
        return std::nullopt;
    return m_tableTag;
}

} // namespace velbrook
