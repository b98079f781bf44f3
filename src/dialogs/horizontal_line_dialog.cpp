/*
 * Collects the settings of a horizontal rule in a modal dialog and turns them into one HTML tag.
 * ask shows the window, whose show event resets the fields; the OK and default buttons each store
 * a tag in m_ruleTag and then close with accept, after which ask hands the string out if the modal
 * result was Accepted. Cancelling goes through reject, which empties the string. buildRuleTag does
 * the composing from its argument alone and knows nothing of the widgets.
 */
#include "dialogs/horizontal_line_dialog.h"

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
#include <QPushButton>

namespace velbrook {

using namespace controls;

namespace {

// Only A to Z are raised, so a typed alignment is otherwise written as it stands.
QString asciiUpper(QString text)
{
    for (QChar &c : text) {
        // Lower and upper case lie 32 apart in ASCII, so 'c' (99) becomes 'C' (67); a letter such
        // as 'é' falls outside the range and is kept.
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    }
    return text;
}

} // namespace

// Adds attributes in a fixed order, each only when it is set. Alignment Center, no colour, size 3,
// width 50 with percent, and noShade give align=CENTER size="3" width="50%" noshade; with nothing
// set the bare tag is left. The colour gets no quotes here because colorText already carries its
// own.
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

// Platform and picker are borrowed, not owned, and must outlive the dialog. pickColour
// dereferences the picker, so it must not be null once Set can be clicked.
HorizontalLineDialog::HorizontalLineDialog(Platform &platform, ColourPicker *picker, QWidget *parent)
    : QDialog(parent), m_platform(platform), m_picker(picker)
{
    setObjectName(QStringLiteral("horizontalLineDialog"));
    setWindowTitle(tr("Horizontal line"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    alignmentLabel = label(tr("&Alignment"), "alignmentLabel", this);
    alignmentBox = comboBoxOnFirstItem("alignmentBox",
                                       {QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")},
                                       alignmentLabel, this);
    colourLabel = label(tr("&Color (E)"), "colourLabel", this);
    colourSwatch = new ColorSwatch(this);
    colourSwatch->setObjectName(QStringLiteral("colourSwatch"));
    colourSwatch->setAccessibleName(tr("Color"));
    setColourButton = button(tr("&Set"), "setColourButton", this);
    colourLabel->setBuddy(setColourButton);
    colourValueLabel = label(QString(), "colourValueLabel", this);
    // Its text, the colour's value, is what a screen reader reads; the role goes in the description.
    colourValueLabel->setAccessibleDescription(tr("Color value"));
    sizeLabel = label(tr("Si&ze"), "sizeLabel", this);
    sizeEdit = spinEdit("sizeEdit", sizeLabel, this);
    widthLabel = label(tr("&Width"), "widthLabel", this);
    widthEdit = spinEdit("widthEdit", widthLabel, this);
    widthUnitBox
        = comboBoxOnFirstItem("widthUnitBox", {QStringLiteral("Pixels"), QStringLiteral("Percent")}, nullptr, this);
    widthUnitBox->setAccessibleName(tr("Width unit"));
    noShadeBox = new QCheckBox(tr("&No shade"), this);
    noShadeBox->setObjectName(QStringLiteral("noShadeBox"));
    defaultLineButton = button(tr("&Default horizontal line"), "defaultLineButton", this);
    cancelButton = button(tr("Cancel"), "cancelButton", this);
    okButton = button(tr("OK"), "okButton", this);
    okButton->setDefault(true);

    // Listens to the text, not the index, because PercentChosen compares text too.
    connect(widthUnitBox, &QComboBox::currentTextChanged, this, &HorizontalLineDialog::followWidthUnit);
    connect(setColourButton, &QPushButton::clicked, this, &HorizontalLineDialog::pickColour);
    connect(okButton, &QPushButton::clicked, this, &HorizontalLineDialog::acceptLine);
    connect(defaultLineButton, &QPushButton::clicked, this, &HorizontalLineDialog::acceptDefaultLine);
    connect(cancelButton, &QPushButton::clicked, this, &HorizontalLineDialog::cancel);

    auto *colour = new QHBoxLayout;
    colour->addWidget(colourSwatch);
    colour->addWidget(setColourButton);
    colour->addWidget(colourValueLabel, 1);
    auto *width = new QHBoxLayout;
    width->addWidget(widthEdit);
    width->addWidget(widthUnitBox);
    width->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(defaultLineButton);
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(okButton);
    auto *layout = new QGridLayout(this);
    layout->addWidget(alignmentLabel, 0, 0);
    layout->addWidget(alignmentBox, 0, 1);
    layout->addWidget(colourLabel, 1, 0);
    layout->addLayout(colour, 1, 1);
    layout->addWidget(sizeLabel, 2, 0);
    layout->addWidget(sizeEdit, 2, 1, Qt::AlignLeft);
    layout->addWidget(widthLabel, 3, 0);
    layout->addLayout(width, 3, 1);
    layout->addWidget(noShadeBox, 4, 1);
    layout->addLayout(buttons, 5, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    // The window keeps to the layout's size hint and cannot be dragged larger; it is sized again
    // when the colour value changes the hint.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void HorizontalLineDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
    focusFirstInput(this);
}

void HorizontalLineDialog::FormActivate()
{
    m_ruleTag.clear();
    colourSwatch->clearColor();
    // This label, not the swatch, is what acceptLine reads for the colour, so it has to be emptied
    // along with the swatch.
    colourValueLabel->clear();
    sizeEdit->setValue(0);
    widthEdit->clearLimits();
    widthEdit->setValue(0);
    alignmentBox->setCurrentIndex(0);
    alignmentBox->setEditText(alignmentBox->itemText(0));
    widthUnitBox->setCurrentIndex(0);
    widthUnitBox->setEditText(widthUnitBox->itemText(0));
    noShadeBox->setChecked(false);
}

// Compares with the second entry's own text, so a typed Percent counts the same as a chosen one;
// other text, percent in lower case included, means pixels.
bool HorizontalLineDialog::PercentChosen() const
{
    return widthUnitBox->currentText() == widthUnitBox->itemText(1);
}

void HorizontalLineDialog::followWidthUnit()
{
    if (PercentChosen())
        widthEdit->setLimits(0, kMaxPercent);
    else
        widthEdit->clearLimits();
}

// The label changes only when PickColorInto reports true; otherwise it keeps the earlier colour,
// and so does the tag.
void HorizontalLineDialog::pickColour()
{
    // The picker keeps whatever caption it was given last; this dialog sets none.
    if (PickColorInto(*m_picker, *colourSwatch))
        colourValueLabel->setText(colourSwatch->colorText());
}

void HorizontalLineDialog::acceptLine()
{
    // Built before accept, because ask reads m_ruleTag once the modal call returns. The values
    // follow the member order of RuleChoice; size and width are both int, so swapping them would
    // still compile.
    m_ruleTag = buildRuleTag({alignmentBox->currentText(), colourValueLabel->text(), sizeEdit->value(),
                            widthEdit->value(), PercentChosen(), noShadeBox->isChecked()});
    accept();
}

void HorizontalLineDialog::acceptDefaultLine()
{
    // Differs from OK on an untouched dialog, where the alignment box reads Left and the tag
    // therefore gets align=LEFT.
    m_ruleTag = QStringLiteral("<hr>");
    accept();
}

void HorizontalLineDialog::cancel()
{
    reject();
}

void HorizontalLineDialog::reject()
{
    // Cancel, Escape and the close box.
    m_ruleTag.clear();
    QDialog::reject();
}

std::optional<QString> HorizontalLineDialog::ask()
{
    if (m_platform.showModal(this) != QDialog::Accepted)
        return std::nullopt;
    return m_ruleTag;
}

} // namespace velbrook
