/*
 * Asks for a colour, a list of faces and a size, and turns the answer into a font or basefont tag.
 * ask sets the mode, shows the dialog modally and hands back the tag that acceptFont left in
 * m_fontTag; an empty m_fontTag means no answer. Showing the dialog runs showEvent and
 * FormActivate, which clear the earlier choices. The mode has no field of its own here: FontMode
 * reads it back from the window title.
 */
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
    // A font tag needs at least one face: the empty result makes ask report no answer even after
    // OK. A basefont tag may go without.
    if (choice.fontMode && choice.faces.isEmpty())
        return QString();
    QString tag = choice.fontMode ? QStringLiteral("<font") : QStringLiteral("<basefont");
    if (!choice.colorText.isEmpty())
        tag += QStringLiteral(" color=") + choice.colorText;
    if (!choice.faces.isEmpty())
        tag += QStringLiteral(" face=\"") + choice.faces + QLatin1Char('"');
    // An absolute size is always written, a relative one only when it is not 0. QString::number
    // gives a minus sign but no plus, so 2 gets its "+" here while -2 is complete; without the
    // sign, HTML would read 2 as an absolute size.
    if (!choice.relativeSize)
        tag += QStringLiteral(" size=") + QString::number(choice.size);
    else if (choice.size != 0)
        tag += QStringLiteral(" size=") + (choice.size > 0 ? QStringLiteral("+") : QString()) + QString::number(choice.size);
    return tag + QLatin1Char('>');
}

FontDialog::FontDialog(Platform &platform, ColourPicker *picker, QWidget *parent)
    : QDialog(parent), m_platform(platform), m_picker(picker)
{
    setObjectName(QStringLiteral("fontDialog"));
    // Stands only until SetMode gives the dialog its title, and with it its mode.
    setWindowTitle(tr("Form11"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    colourLabel = new QLabel(tr("Color"), this);
    colourLabel->setObjectName(QStringLiteral("colourLabel"));
    colourSwatch = new ColorSwatch(this);
    colourSwatch->setObjectName(QStringLiteral("colourSwatch"));
    colourSwatch->setAccessibleName(tr("Color"));
    setColourButton = new QPushButton(tr("&Set"), this);
    setColourButton->setObjectName(QStringLiteral("setColourButton"));
    colourLabel->setBuddy(setColourButton);
    faceLabel = new QLabel(tr("&Font"), this);
    faceLabel->setObjectName(QStringLiteral("faceLabel"));
    faceBox = new QComboBox(this);
    faceBox->setObjectName(QStringLiteral("faceBox"));
    faceBox->setEditable(true);
    // A face typed by hand can go into the face list without becoming an entry of the box.
    faceBox->setInsertPolicy(QComboBox::NoInsert);
    faceLabel->setBuddy(faceBox);
    addFaceButton = new QPushButton(tr("A&dd to list"), this);
    addFaceButton->setObjectName(QStringLiteral("addFaceButton"));
    facesEdit = new QLineEdit(this);
    facesEdit->setObjectName(QStringLiteral("facesEdit"));
    facesEdit->setAccessibleName(tr("Font list"));
    facesEdit->setReadOnly(true);
    absoluteSizeButton = new QRadioButton(tr("A&bsolute size"), this);
    absoluteSizeButton->setObjectName(QStringLiteral("absoluteSizeButton"));
    absoluteSizeEdit = new SpinEdit(this);
    absoluteSizeEdit->setObjectName(QStringLiteral("absoluteSizeEdit"));
    absoluteSizeEdit->setAccessibleName(tr("Absolute size"));
    // HTML font sizes run from 1 to 7.
    absoluteSizeEdit->setLimits(1, 7);
    absoluteSizeEdit->setValue(1);
    relativeSizeButton = new QRadioButton(tr("&Relative size"), this);
    relativeSizeButton->setObjectName(QStringLiteral("relativeSizeButton"));
    relativeSizeEdit = new SpinEdit(this);
    relativeSizeEdit->setObjectName(QStringLiteral("relativeSizeEdit"));
    relativeSizeEdit->setAccessibleName(tr("Relative size"));
    relativeSizeEdit->setLimits(-3, 3);
    relativeSizeEdit->setValue(0);
    relativeSizeEdit->setEnabled(false);
    okButton = new QPushButton(tr("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setDefault(true);
    cancelButton = new QPushButton(tr("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));

    tabToCheckedButton({absoluteSizeButton, relativeSizeButton});

    connect(setColourButton, &QPushButton::clicked, this, &FontDialog::pickColour);
    connect(addFaceButton, &QPushButton::clicked, this, &FontDialog::addFace);
    // clicked is not emitted by setChecked, so the choose methods can set both buttons without
    // being called again.
    connect(absoluteSizeButton, &QRadioButton::clicked, this, &FontDialog::chooseAbsoluteSize);
    connect(relativeSizeButton, &QRadioButton::clicked, this, &FontDialog::chooseRelativeSize);
    connect(okButton, &QPushButton::clicked, this, &FontDialog::acceptFont);
    connect(cancelButton, &QPushButton::clicked, this, &FontDialog::cancel);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto *layout = new QGridLayout(this);
    layout->addWidget(colourLabel, 0, 0);
    layout->addWidget(colourSwatch, 0, 1);
    layout->addWidget(setColourButton, 0, 2);
    layout->addWidget(faceLabel, 1, 0);
    layout->addWidget(faceBox, 1, 1);
    layout->addWidget(addFaceButton, 1, 2);
    layout->addWidget(facesEdit, 2, 0, 1, 3);
    layout->addWidget(absoluteSizeButton, 3, 0);
    layout->addWidget(absoluteSizeEdit, 3, 1, Qt::AlignLeft);
    layout->addWidget(relativeSizeButton, 4, 0);
    layout->addWidget(relativeSizeEdit, 4, 1, Qt::AlignLeft);
    layout->addLayout(buttons, 5, 0, 1, 3);
    layout->setColumnStretch(1, 1);
    // Holds the dialog at the layout's size hint, so it follows the label texts that SetMode
    // changes and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(320);
}

// Basefont mode shuts off the relative size, which leaves the absolute one. For a font, the
// relative number box enabled here is disabled again by FormActivate on showing, until its radio
// button is clicked.
void FontDialog::SetMode(Mode mode)
{
    const bool font = mode == Mode::Font;
    setWindowTitle(font ? tr(kFontCaption) : tr("Set Basefont"));
    colourLabel->setText(font ? tr("Color") : tr("Color (E)"));
    faceLabel->setText(font ? tr("&Font") : tr("&Font (E)"));
    relativeSizeButton->setEnabled(font);
    relativeSizeEdit->setEnabled(font);
}

// Since the title is the stored mode, changing it between SetMode and acceptFont would change the
// kind of tag built. The two captions must also differ in each translation, or a basefont would be
// taken for a font.
bool FontDialog::FontMode() const
{
    return windowTitle() == tr(kFontCaption);
}

void FontDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
    focusFirstInput(this);
}

// Puts the dialog back to an absolute size with no colour and no faces. The numbers in the two
// size boxes are not reset.
void FontDialog::FormActivate()
{
    m_fontTag.clear();
    chooseAbsoluteSize();
    colourSwatch->clearColor();
    facesEdit->clear();
    relativeSizeEdit->setEnabled(false);

    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    // Without this, each showing would append the families once more.
    faceBox->clear();
    faceBox->addItems(families);
    // The entry of the dialog's own font is chosen where there is one; else the box stays empty.
    faceBox->setCurrentIndex(families.indexOf(faceBox->font().family()));
}

// The picker is handed in from outside and must not be null here. Its title is set at each use, so
// that one set elsewhere does not show.
void FontDialog::pickColour()
{
    m_picker->setWindowTitle(tr("Font color"));
    PickColorInto(*m_picker, *colourSwatch);
}

// Takes the box's text, chosen or typed, and appends it after a comma without a blank: "Arial",
// then "Verdana", gives "Arial,Verdana". A face added twice stands twice.
void FontDialog::addFace()
{
    if (facesEdit->text().isEmpty())
        facesEdit->setText(faceBox->currentText());
    else
        facesEdit->setText(facesEdit->text() + QLatin1Char(',') + faceBox->currentText());
}

void FontDialog::chooseAbsoluteSize()
{
    // The chosen button is checked first: Qt does not let the checked button of an auto-exclusive
    // group be unchecked directly, only by checking another.
    absoluteSizeButton->setChecked(true);
    absoluteSizeEdit->setEnabled(true);
    relativeSizeButton->setChecked(false);
    relativeSizeEdit->setEnabled(false);
}

// Mirrors chooseAbsoluteSize, in the same order.
void FontDialog::chooseRelativeSize()
{
    relativeSizeButton->setChecked(true);
    relativeSizeEdit->setEnabled(true);
    absoluteSizeButton->setChecked(false);
    absoluteSizeEdit->setEnabled(false);
}

void FontDialog::acceptFont()
{
    const bool relative = relativeSizeButton->isChecked();
    // Only the number belonging to the checked button is passed on. The values go by position, so
    // their order must match FontChoice.
    m_fontTag = buildFontTag({FontMode(), colourSwatch->colorText(), facesEdit->text(), relative,
                            relative ? relativeSizeEdit->value() : absoluteSizeEdit->value()});
    // Closes the dialog even when the tag came out empty; ask turns that into no answer.
    accept();
}

void FontDialog::cancel()
{
    reject();
}

// cancel ends here too, so the tag is dropped in one place however the dialog is dismissed.
void FontDialog::reject()
{
    // Cancel, Escape and the close box.
    m_fontTag.clear();
    QDialog::reject();
}

std::optional<QString> FontDialog::ask(Mode mode)
{
    // Must come before showing: FormActivate then disables the relative number box that SetMode
    // enables for a font. The other way round, it would be open while the absolute size is chosen.
    SetMode(mode);
    if (m_platform.showModal(this) != QDialog::Accepted || m_fontTag.isEmpty())
        return std::nullopt;
    return m_fontTag;
}

} // namespace velbrook
