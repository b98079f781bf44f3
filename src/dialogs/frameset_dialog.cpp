/*
 * Composes a frameset element from the dialog's controls and insists on a division and its sizes.
 * The text is made by buildFramesetTag, whose empty result tells acceptFrameset to show a message
 * and keep the dialog open. A valid element goes into m_framesetTag first and the dialog is
 * accepted second, so that ask() finds it when the modal showing returns. Some fields are reset at
 * each show event, others carry over to the next frameset.
 */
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

// A border of 2, no spacing, division 0 and the sizes "25%,*" give <frameset border="2"
// cols="25%,*"> </frameset>. The sizes are copied as typed and are not checked beyond being
// present.
QString buildFramesetTag(const FramesetChoice &choice)
{
    // Any division other than 0 or 1 is refused, which covers the -1 a combo box reports while
    // nothing is selected.
    if (choice.sizes.isEmpty() || (choice.division != 0 && choice.division != 1))
        return QString();
    QString tag = QStringLiteral("<frameset");
    if (!choice.colorText.isEmpty())
        tag += QStringLiteral(" bordercolor=") + choice.colorText;
    // Zero means "leave it out" for both the border and the spacing, so neither is ever written as
    // 0.
    if (choice.border > 0)
        tag += QStringLiteral(" border=\"%1\"").arg(choice.border);
    if (choice.spacing > 0)
        tag += QStringLiteral(" framespacing=\"%1\"").arg(choice.spacing);
    if (choice.frameBorder)
        tag += QStringLiteral(" frameborder=\"yes\"");
    // The opened quote is closed by the return line, right behind the sizes.
    tag += choice.division == 0 ? QStringLiteral(" cols=\"") : QStringLiteral(" rows=\"");
    return tag + choice.sizes + QStringLiteral("\"> </frameset>");
}

// Neither the platform nor the picker is owned; both must live as long as the dialog uses them.
FramesetDialog::FramesetDialog(Platform &platform, ColourPicker *picker, QWidget *parent)
    : QDialog(parent), m_platform(platform), m_picker(picker)
{
    setObjectName(QStringLiteral("framesetDialog"));
    setWindowTitle(tr("Frameset"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    noteLabel = label(tr("NOTE: The html file containing frames must NOT have a <body> tag!"), "noteLabel", this);
    // The note contains "<body>". With the label's automatic format Qt could take it for rich text
    // and drop the tag from view.
    noteLabel->setTextFormat(Qt::PlainText);
    // The note stands out a little: 10 points where the dialog's text has 8.
    QFont noteFont = noteLabel->font();
    // Scales whatever size the font has: 8 becomes 10, 9 becomes 11.25. Multiplying first keeps
    // the sum in floating point; 10 / 8 in brackets would be the integer 1 and change nothing.
    noteFont.setPointSizeF(noteFont.pointSizeF() * 10 / 8);
    noteLabel->setFont(noteFont);
    frameBorderBox = new QCheckBox(tr("&Frameborder"), this);
    frameBorderBox->setObjectName(QStringLiteral("frameBorderBox"));
    frameSpacingLabel = label(tr("Frames&pacing (N)"), "frameSpacingLabel", this);
    frameSpacingEdit = spinEdit("frameSpacingEdit", frameSpacingLabel, this);
    frameSpacingUnitLabel = label(tr("pixels"), "frameSpacingUnitLabel", this);
    borderColourLabel = label(tr("Border c&olor (N)"), "borderColourLabel", this);
    borderColourSwatch = new ColorSwatch(this);
    borderColourSwatch->setObjectName(QStringLiteral("borderColourSwatch"));
    borderColourSwatch->setAccessibleName(tr("Border color"));
    setBorderColourButton = button(tr("&Set"), "setBorderColourButton", this);
    borderColourLabel->setBuddy(setBorderColourButton);
    borderLabel = label(tr("&Border (N)"), "borderLabel", this);
    borderEdit = spinEdit("borderEdit", borderLabel, this);
    borderUnitLabel = label(tr("pixels"), "borderUnitLabel", this);
    // Only a choice from the list counts, so the list takes no typing.
    divisionBox = new QComboBox(this);
    divisionBox->setObjectName(QStringLiteral("divisionBox"));
    // The list and the sizes field have no label beside them, so the accessible names are their
    // only description for a screen reader.
    divisionBox->setAccessibleName(tr("Cols or rows"));
    // The position is the meaning: buildFramesetTag reads index 0 as columns and 1 as rows.
    // Translating the captions does no harm, reordering them would.
    divisionBox->addItems({tr("Cols"), tr("Rows")});
    sizesEdit = new QLineEdit(this);
    sizesEdit->setObjectName(QStringLiteral("sizesEdit"));
    sizesEdit->setAccessibleName(tr("Sizes"));
    cancelButton = button(tr("Cancel"), "cancelButton", this);
    okButton = button(tr("OK"), "okButton", this);
    okButton->setDefault(true);

    connect(setBorderColourButton, &QPushButton::clicked, this, &FramesetDialog::pickBorderColour);
    connect(okButton, &QPushButton::clicked, this, &FramesetDialog::acceptFrameset);
    connect(cancelButton, &QPushButton::clicked, this, &FramesetDialog::cancel);

    auto *colour = new QHBoxLayout;
    colour->addWidget(borderColourSwatch);
    colour->addWidget(setBorderColourButton);
    colour->addStretch();
    auto *division = new QHBoxLayout;
    division->addWidget(divisionBox);
    division->addWidget(sizesEdit, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(okButton);
    auto *layout = new QGridLayout(this);
    // The grid has four columns: caption, number, unit and an empty one that stretches. Wide rows
    // span all four.
    layout->addWidget(noteLabel, 0, 0, 1, 4);
    layout->addWidget(frameBorderBox, 1, 0, 1, 4);
    layout->addWidget(frameSpacingLabel, 2, 0);
    layout->addWidget(frameSpacingEdit, 2, 1, Qt::AlignLeft);
    layout->addWidget(frameSpacingUnitLabel, 2, 2);
    layout->addWidget(borderColourLabel, 3, 0);
    layout->addLayout(colour, 3, 1, 1, 3);
    layout->addWidget(borderLabel, 4, 0);
    layout->addWidget(borderEdit, 4, 1, Qt::AlignLeft);
    layout->addWidget(borderUnitLabel, 4, 2);
    layout->addLayout(division, 5, 0, 1, 4);
    layout->addLayout(buttons, 6, 0, 1, 4);
    // The room to the right of the short fields stays empty; "pixels" follows each number.
    layout->setColumnStretch(3, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void FramesetDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The reset comes before the focus is placed, so the user starts in a form that is already in
    // its opening state.
    FormActivate();
    focusFirstInput(this);
}

void FramesetDialog::FormActivate()
{
    // The frame border, border and spacing stay as the last showing left them.
    borderColourSwatch->clearColor();
    sizesEdit->clear();
    // An index of -1 deselects the entry. Columns or rows must then be chosen anew each time, as
    // OK refuses a frameset without a division.
    divisionBox->setCurrentIndex(-1);
}

void FramesetDialog::pickBorderColour()
{
    // Set before each opening, because the picker belongs to the caller and may carry another
    // title.
    m_picker->setWindowTitle(tr("Bordercolor"));
    PickColorInto(*m_picker, *borderColourSwatch);
}

void FramesetDialog::acceptFrameset()
{
    // The values follow the member order of FramesetChoice, with the border before the spacing,
    // though the dialog shows the spacing first. Both are int, so the compiler would not notice a
    // swap.
    const QString tag
        = buildFramesetTag({borderColourSwatch->colorText(), borderEdit->value(), frameSpacingEdit->value(),
                            frameBorderBox->isChecked(), divisionBox->currentIndex(), sizesEdit->text()});
    // The message covers both causes, a missing division and missing sizes; the entries stay for
    // the user to complete.
    if (tag.isEmpty()) {
        m_platform.message(this, MessageKind::Information, windowTitle(),
                           tr(kMissingDivision), MessageButtons::Ok);
        return;
    }
    // Stored before accept(), which ends the modal showing that ask() is waiting on.
    m_framesetTag = tag;
    accept();
}

// Leads to the override below, so the button and Escape share the clearing.
void FramesetDialog::cancel()
{
    reject();
}

void FramesetDialog::reject()
{
    // Cancel, Escape and the close box.
    m_framesetTag.clear();
    // The base class closes the dialog with the Rejected result; without this call it would stay
    // open.
    QDialog::reject();
}

// Gives the whole element, closing tag included, or nullopt for any result but Accepted. The
// member keeps its text until the next OK or cancel.
std::optional<QString> FramesetDialog::ask()
{
    if (m_platform.showModal(this) != QDialog::Accepted)
        return std::nullopt;
    return m_framesetTag;
}

} // namespace velbrook
