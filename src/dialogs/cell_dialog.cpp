/*
 * Turns the fields of a table cell, header or row dialog into the rest of a start tag. ask() puts
 * the bare start, such as "<td", into m_openTag through Prepare, then shows the dialog modally.
 * Showing it resets the fields, and one of the two accepting slots appends to that same string
 * before ask() hands it back. Prepare therefore has to run before the showing, and the reset must
 * leave m_openTag alone. Leaving by any other way empties the string and yields no value.
 */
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

// The leading space lets the pieces be joined straight behind the tag's start or behind each
// other: "colspan" and "2" give " colspan=2". No quotes are added, so the picked colour, which
// brings its own, is not quoted twice.
QString attribute(const char *name, const QString &value)
{
    return QLatin1Char(' ') + QLatin1String(name) + QLatin1Char('=') + value;
}

} // namespace

// Appends in a fixed order and skips whatever is at its neutral value. Colspan 2, rowspan 1, width
// 0, height 30 and "top" give " colspan=2 height=30 valign=top>". A choice left at its defaults
// gives just ">", the same ending acceptDefaultCell writes.
QString buildCellAttributes(const CellChoice &choice)
{
    QString attributes;
    // A span of 1 is what HTML assumes anyway, so leaving it out changes nothing; 0 and negative
    // numbers are dropped too.
    if (choice.colspan > 1)
        attributes += attribute("colspan", QString::number(choice.colspan));
    if (choice.rowspan > 1)
        attributes += attribute("rowspan", QString::number(choice.rowspan));
    // Zero, the value FormActivate puts into the size fields, stands for "not given".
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
    // The bracket closes a tag the caller has begun, so the result belongs behind an open start
    // such as "<td".
    return attributes + QLatin1Char('>');
}

// The platform, the image dialog and the picker are kept but not owned: they have to outlive the
// dialog's use. pickColour dereferences the picker without a test, so it must not be null when
// "Set" is clicked.
CellDialog::CellDialog(Platform &platform, ImageDialog *imageDialog, ColourPicker *picker, QWidget *parent)
    : QDialog(parent), m_platform(platform), m_imageDialog(imageDialog), m_picker(picker)
{
    setObjectName(QStringLiteral("cellDialog"));
    // A provisional caption; Prepare replaces it with the element's own at each ask().
    setWindowTitle(tr(kDataCell.caption));
    // setWindowFlags replaces the whole set, so Qt::Dialog has to be named again. No maximize
    // button is asked for, in keeping with the fixed size.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    // Made in the order of the rows, which is also the tab order.
    colspanLabel = label(tr("&Colspan"), "colspanLabel", this);
    colspanEdit = spinEdit("colspanEdit", colspanLabel, this);
    colourLabel = label(tr("Color"), "colourLabel", this);
    colourSwatch = new ColorSwatch(this);
    colourSwatch->setObjectName(QStringLiteral("colourSwatch"));
    colourSwatch->setAccessibleName(tr("Color"));
    setColourButton = button(tr("&Set"), "setColourButton", this);
    // Both picking buttons show the word "Set"; the accessible names tell a screen reader which
    // one is meant.
    setColourButton->setAccessibleName(tr("Set color"));
    colourLabel->setBuddy(setColourButton);
    rowspanLabel = label(tr("&Rowspan"), "rowspanLabel", this);
    rowspanEdit = spinEdit("rowspanEdit", rowspanLabel, this);
    imageLabel = label(tr("&Image"), "imageLabel", this);
    imageEdit = lineEdit("imageEdit", imageLabel, this);
    // The mnemonic is on the "e" because the colour button already uses Alt+S. A new caption needs
    // a letter that is still free in this dialog.
    setImageButton = button(tr("S&et"), "setImageButton", this);
    setImageButton->setAccessibleName(tr("Set image"));
    sizesDivider = rule("sizesDivider", this);
    widthLabel = label(tr("Cell &width"), "widthLabel", this);
    widthEdit = spinEdit("widthEdit", widthLabel, this);
    heightLabel = label(tr("Cell &height"), "heightLabel", this);
    heightEdit = spinEdit("heightEdit", heightLabel, this);
    alignmentDivider = rule("alignmentDivider", this);
    alignmentLabel = label(tr("Text alignment"), "alignmentLabel", this);
    verticalAlignmentLabel = label(tr("&Vertical"), "verticalAlignmentLabel", this);
    verticalAlignmentBox
        = comboBox("verticalAlignmentBox", {QStringLiteral("top"), QStringLiteral("center"), QStringLiteral("bottom")},
                   verticalAlignmentLabel, this);
    horizontalAlignmentLabel = label(tr("H&orizontal"), "horizontalAlignmentLabel", this);
    horizontalAlignmentBox = comboBox("horizontalAlignmentBox",
                                      {QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right")},
                                      horizontalAlignmentLabel, this);
    addDefaultButton = button(tr("Add &default"), "addDefaultButton", this);
    cancelButton = button(tr("Cancel"), "cancelButton", this);
    addButton = button(tr("&Add"), "addButton", this);
    addButton->setDefault(true);

    connect(setColourButton, &QPushButton::clicked, this, &CellDialog::pickColour);
    connect(setImageButton, &QPushButton::clicked, this, &CellDialog::pickImage);
    connect(addDefaultButton, &QPushButton::clicked, this, &CellDialog::acceptDefaultCell);
    connect(cancelButton, &QPushButton::clicked, this, &CellDialog::cancel);
    connect(addButton, &QPushButton::clicked, this, &CellDialog::acceptCell);

    // Spans on the left, colour and image on the right; then the size row and the alignment rows.
    auto *fields = new QGridLayout;
    fields->addWidget(colspanLabel, 0, 0);
    fields->addWidget(colspanEdit, 0, 1, Qt::AlignLeft);
    fields->addWidget(colourLabel, 0, 2);
    fields->addWidget(colourSwatch, 0, 3);
    fields->addWidget(setColourButton, 0, 4);
    fields->addWidget(rowspanLabel, 1, 0);
    fields->addWidget(rowspanEdit, 1, 1, Qt::AlignLeft);
    fields->addWidget(imageLabel, 1, 2);
    fields->addWidget(imageEdit, 1, 3);
    fields->addWidget(setImageButton, 1, 4);
    fields->addWidget(sizesDivider, 2, 0, 1, 5);
    fields->addWidget(widthLabel, 3, 0);
    fields->addWidget(widthEdit, 3, 1, Qt::AlignLeft);
    fields->addWidget(heightLabel, 3, 2);
    fields->addWidget(heightEdit, 3, 3, Qt::AlignLeft);
    fields->addWidget(alignmentDivider, 4, 0, 1, 5);
    fields->addWidget(alignmentLabel, 5, 0, 1, 5);
    fields->addWidget(verticalAlignmentLabel, 6, 0);
    fields->addWidget(verticalAlignmentBox, 6, 1);
    fields->addWidget(horizontalAlignmentLabel, 6, 2);
    fields->addWidget(horizontalAlignmentBox, 6, 3);
    // The column of the swatch and the image field takes the spare width.
    fields->setColumnStretch(3, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(addDefaultButton);
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(addButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    // Ties the window to the layout's size hint, so it follows its contents and cannot be resized
    // by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Disabled fields need no special case later: FormActivate still sets them to 1 and 0, and
// buildCellAttributes leaves those values out, so a row gets no spans or sizes.
void CellDialog::Prepare(const TableElement &element)
{
    // Assigned, not appended: the string may still hold the finished tag of the last call, and
    // "<td>" completed again would become "<td>>".
    m_openTag = QLatin1String(element.start);
    setWindowTitle(tr(element.caption));
    // Their labels stay enabled.
    for (SpinEdit *field : {colspanEdit, rowspanEdit, widthEdit, heightEdit})
        field->setEnabled(element.spansAndSizes);
}

void CellDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window restored from its icon is not a new showing and keeps what was entered.
    if (!event->spontaneous()) {
        // The reset hangs on the showing, not on the constructor, because one dialog object can
        // serve many ask() calls.
        FormActivate();
        focusFirstInput(this);
    }
}

// Runs after Prepare, since ask() prepares first and then shows. Clearing m_openTag here would
// lose the element's name and leave a tag without its start.
void CellDialog::FormActivate()
{
    // The start of the tag is the command's; every field starts afresh.
    colspanEdit->setValue(1);
    rowspanEdit->setValue(1);
    widthEdit->setValue(0);
    heightEdit->setValue(0);
    clearText(verticalAlignmentBox);
    clearText(horizontalAlignmentBox);
    imageEdit->clear();
    colourSwatch->clearColor();
}

void CellDialog::acceptCell()
{
    // The braces fill CellChoice by position, so this order must match its members. The first four
    // are all int, and swapping two of them would still compile. With "<td" prepared and a colspan
    // of 3, the string becomes "<td colspan=3>".
    m_openTag
        += buildCellAttributes({colspanEdit->value(), rowspanEdit->value(), widthEdit->value(), heightEdit->value(),
                                verticalAlignmentBox->currentText(), horizontalAlignmentBox->currentText(),
                                colourSwatch->colorText(), imageEdit->text()});
    // Ends the modal showing with Accepted, so the tag has to be complete by now.
    accept();
}

// Ignores the fields, whatever was entered: "<tr" simply becomes "<tr>".
void CellDialog::acceptDefaultCell()
{
    m_openTag += QLatin1Char('>');
    accept();
}

// Goes through the override of reject(), so the button clears the tag just as Escape does.
void CellDialog::cancel()
{
    reject();
}

void CellDialog::reject()
{
    // Cancel, Escape and the close box: no element.
    m_openTag.clear();
    // The qualified call is needed: a plain reject() would call this override again without end.
    QDialog::reject();
}

// The colour travels by way of the swatch; acceptCell reads it back from there as text.
void CellDialog::pickColour()
{
    PickColorInto(*m_picker, *colourSwatch);
}

void CellDialog::pickImage()
{
    PickImageInto(m_imageDialog, imageEdit);
}

// Any result other than Accepted becomes nullopt, so a caller can tell a cancelled dialog from a
// finished tag without looking at the text.
std::optional<QString> CellDialog::ask(const TableElement &element)
{
    Prepare(element);
    if (m_platform.showModal(this) != QDialog::Accepted)
        return std::nullopt;
    return m_openTag;
}

} // namespace velbrook
