/*
 * Builds the text of an image or spacer tag from what the user enters in one dialog with two
 * modes. Both ways of asking go through askInLastMode, which empties the result, shows the dialog
 * modally and returns what acceptImage left there; reject empties it again. The check box holds
 * the mode, and applyMode fits the fields, title and labels to it when the box changes and at each
 * new showing. The tags are composed by two free functions that read plain structs and no widgets.
 */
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
    // A negative number is left out just like 0. The blank put in front of a written attribute
    // lets callers append the results one after another without separators.
    if (value <= 0)
        return QString();
    // The number takes the place of %1: a height of 50 gives height=50 with the plain format and
    // height="50%" with the percent one, whose last percent sign stays as it is.
    return QLatin1Char(' ') + QLatin1String(name) + QLatin1Char('=') + QString::fromLatin1(format).arg(value);
}

} // namespace

// Texts that are empty leave their attribute out. With image a.gif, border 0, height 10 and
// nothing else set, the attributes come out as src=a.gif border=0 height=10.
QString buildImageTag(const ImageChoice &choice)
{
    // The two image addresses get no quotes here, because a picked name that needs them already
    // carries them; adding a pair would double them. The alternative text and the alignment get
    // theirs below.
    QString tag = QStringLiteral("<img src=") + choice.image;
    if (!choice.lowResImage.isEmpty())
        tag += QStringLiteral(" lowsrc=") + choice.lowResImage;
    if (!choice.alternativeText.isEmpty())
        tag += QStringLiteral(" alt=\"") + choice.alternativeText + QLatin1Char('"');
    if (!choice.alignment.isEmpty())
        tag += QStringLiteral(" align=\"") + choice.alignment + QLatin1Char('"');
    // A border of 0 has a meaning of its own: without the attribute a browser may frame an image
    // that stands inside a link. So this number does not go through positive().
    tag += QStringLiteral(" border=") + QString::number(choice.border);
    tag += positive("height", choice.height);
    tag += positive("width", choice.width);
    tag += positive("hspace", choice.horizontalSpace);
    tag += positive("vspace", choice.verticalSpace);
    return tag + QLatin1Char('>');
}

// With percents set, height 50 and both size and width 0, the one number written is height="50%".
QString buildSpacerTag(const SpacerChoice &choice)
{
    QString tag = QStringLiteral("<spacer");
    if (!choice.alignment.isEmpty())
        tag += QStringLiteral(" align=") + choice.alignment;
    if (!choice.type.isEmpty())
        tag += QStringLiteral(" type=") + choice.type;
    tag += positive("size", choice.size);
    // Height and width share one format, so they cannot differ in unit. The size above is written
    // as a plain number whatever the unit.
    const char *format = choice.percents ? "\"%1%\"" : "%1";
    tag += positive("height", choice.height, format);
    tag += positive("width", choice.width, format);
    return tag + QLatin1Char('>');
}

ImageDialog::ImageDialog(Platform &platform, QWidget *parent) : QDialog(parent), m_platform(platform)
{
    setObjectName(QStringLiteral("imageDialog"));
    // This replaces the whole set of flags, so the title, system menu and close box must be named
    // too. The minimize box is the reason showEvent has to tell a restored window from a new
    // showing.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    // Made in the order of the rows, which is also the tab order.
    imageLabel = label(tr("&Image"), "imageLabel", this);
    imageEdit = lineEdit("imageEdit", imageLabel, this);
    localImageButton = button(tr("&Local image"), "localImageButton", this);
    lowResImageLabel = label(tr("L&ow res image (N)"), "lowResImageLabel", this);
    lowResImageEdit = lineEdit("lowResImageEdit", lowResImageLabel, this);
    localLowResImageButton = button(tr("Lo&cal image"), "localLowResImageButton", this);
    alternativeTextLabel = label(tr("&Alternative text"), "alternativeTextLabel", this);
    alternativeTextEdit = lineEdit("alternativeTextEdit", alternativeTextLabel, this);
    alignmentLabel = label(tr("Alig&nment"), "alignmentLabel", this);
    alignmentBox = comboBox("alignmentBox",
                            {QStringLiteral("absbottom"), QStringLiteral("absmiddle"), QStringLiteral("baseline"),
                             QStringLiteral("bottom"), QStringLiteral("left"), QStringLiteral("middle"),
                             QStringLiteral("right"), QStringLiteral("texttop"), QStringLiteral("top")},
                            alignmentLabel, this);
    heightLabel = label(tr("&Height"), "heightLabel", this);
    heightEdit = spinEdit("heightEdit", heightLabel, this);
    // The order of the items matters: applyMode selects index 0 for pixels, and acceptImage takes
    // any other index as percents.
    unitsGroup = new RadioGroup(tr("&Units"), {tr("Pi&xels"), tr("P&ercents")}, this);
    unitsGroup->setObjectName(QStringLiteral("unitsGroup"));
    widthLabel = label(tr("&Width"), "widthLabel", this);
    widthEdit = spinEdit("widthEdit", widthLabel, this);
    horizontalSpaceLabel = label(tr("Hori&zontal space"), "horizontalSpaceLabel", this);
    horizontalSpaceEdit = spinEdit("horizontalSpaceEdit", horizontalSpaceLabel, this);
    borderLabel = label(tr("&Border"), "borderLabel", this);
    borderEdit = spinEdit("borderEdit", borderLabel, this);
    verticalSpaceLabel = label(tr("&Vertical space"), "verticalSpaceLabel", this);
    verticalSpaceEdit = spinEdit("verticalSpaceEdit", verticalSpaceLabel, this);
    sizeFromFileButton = button(tr("Size &from file"), "sizeFromFileButton", this);
    spacerBox = new QCheckBox(tr("S&pacer (N)"), this);
    spacerBox->setObjectName(QStringLiteral("spacerBox"));
    spacerTypeLabel = label(tr("&Type"), "spacerTypeLabel", this);
    spacerTypeBox
        = comboBox("spacerTypeBox", {QStringLiteral("horizontal"), QStringLiteral("vertical"), QStringLiteral("block")},
                   spacerTypeLabel, this);
    cancelButton = button(tr("Cancel"), "cancelButton", this);
    okButton = button(tr("OK"), "okButton", this);
    okButton->setDefault(true);

    connect(localImageButton, &QPushButton::clicked, this, &ImageDialog::pickLocalImage);
    connect(localLowResImageButton, &QPushButton::clicked, this, &ImageDialog::pickLocalLowResImage);
    connect(sizeFromFileButton, &QPushButton::clicked, this, &ImageDialog::takeSizeFromFile);
    // A change made by an opener applies the mode exactly as the user's click does.
    connect(spacerBox, &QCheckBox::toggled, this, &ImageDialog::applyMode);
    connect(cancelButton, &QPushButton::clicked, this, &ImageDialog::cancel);
    connect(okButton, &QPushButton::clicked, this, &ImageDialog::acceptImage);

    // The names of the images above, the numbers and the mode below, each in a grid of its own.
    auto *names = new QGridLayout;
    names->addWidget(imageLabel, 0, 0);
    names->addWidget(imageEdit, 0, 1);
    names->addWidget(localImageButton, 0, 2);
    names->addWidget(lowResImageLabel, 1, 0);
    names->addWidget(lowResImageEdit, 1, 1);
    names->addWidget(localLowResImageButton, 1, 2);
    names->addWidget(alternativeTextLabel, 2, 0);
    names->addWidget(alternativeTextEdit, 2, 1, 1, 2);
    names->addWidget(alignmentLabel, 3, 0);
    names->addWidget(alignmentBox, 3, 1, Qt::AlignLeft);
    names->setColumnStretch(1, 1);
    imageEdit->setMinimumWidth(280);

    auto *numbers = new QGridLayout;
    numbers->addWidget(heightLabel, 0, 0);
    numbers->addWidget(heightEdit, 0, 1, Qt::AlignLeft);
    numbers->addWidget(unitsGroup, 0, 2, 2, 2);
    numbers->addWidget(widthLabel, 1, 0);
    numbers->addWidget(widthEdit, 1, 1, Qt::AlignLeft);
    numbers->addWidget(horizontalSpaceLabel, 2, 0);
    numbers->addWidget(horizontalSpaceEdit, 2, 1, Qt::AlignLeft);
    numbers->addWidget(borderLabel, 2, 2);
    numbers->addWidget(borderEdit, 2, 3, Qt::AlignLeft);
    numbers->addWidget(verticalSpaceLabel, 3, 0);
    numbers->addWidget(verticalSpaceEdit, 3, 1, Qt::AlignLeft);
    numbers->addWidget(sizeFromFileButton, 3, 2, 1, 2, Qt::AlignLeft);
    numbers->addWidget(spacerBox, 4, 0, 1, 2);
    numbers->addWidget(spacerTypeLabel, 4, 2);
    numbers->addWidget(spacerTypeBox, 4, 3);
    numbers->setColumnStretch(1, 1);
    numbers->setColumnStretch(3, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(okButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(names);
    layout->addLayout(numbers);
    layout->addLayout(buttons);
    // Ties the window to the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The check box starts unchecked and has not signalled yet, so image mode must be applied by
    // hand. This comes last because applyMode touches widgets from all over the dialog.
    applyMode();
}

bool ImageDialog::SpacerMode() const
{
    return spacerBox->isChecked();
}

// Sets the mode first and then takes the same path as askInLastMode, passing on the tag without
// the name. If the box already stands as asked, it sends no signal, and the showing itself applies
// the mode.
std::optional<QString> ImageDialog::ask(bool spacer)
{
    // Changing the check box switches the mode at once, as clicking it does.
    spacerBox->setChecked(spacer);
    const std::optional<PickedImage> picked = askInLastMode();
    if (!picked)
        return std::nullopt;
    return picked->tag;
}

std::optional<PickedImage> ImageDialog::askInLastMode(const QString &caption)
{
    // Only kept here; FormActivate puts it in the title once the dialog is being shown.
    m_nextCaption = caption;
    // Without this, the result of an earlier OK could be returned for a showing that ended without
    // one.
    m_picked.reset();
    m_platform.showModal(this);
    return m_picked;
}

void ImageDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window restored from its icon is not a new showing and keeps what was entered.
    if (!event->spontaneous()) {
        // The mode is applied before the focus is placed, since it decides which inputs are
        // enabled.
        FormActivate();
        focusFirstInput(this);
    }
}

void ImageDialog::FormActivate()
{
    // Must run before the caption is set, because it writes the mode's own title. For the same
    // reason, switching the mode during the showing replaces a given caption.
    applyMode();
    if (!m_nextCaption.isEmpty()) {
        setWindowTitle(m_nextCaption);
        // Used up here, so the caption cannot carry over into another showing.
        m_nextCaption.clear();
    }
}

// Empties the texts but leaves the five numbers as they are. Running it again in the same mode is
// allowed: it happens at each showing, so in spacer mode a choice of percents does not last from
// one showing to the next.
void ImageDialog::applyMode()
{
    imageEdit->clear();
    alternativeTextEdit->clear();
    lowResImageEdit->clear();
    clearText(alignmentBox);
    clearText(spacerTypeBox);

    const bool spacer = SpacerMode();
    setWindowTitle(tr(spacer ? kSpacerCaption : kImageCaption));
    // Alignment, height, width and the border field are in neither list, because both modes use
    // them.
    for (QWidget *imageOnly : std::initializer_list<QWidget *>{
             imageEdit, alternativeTextEdit, lowResImageEdit, localImageButton, localLowResImageButton,
             sizeFromFileButton, imageLabel, alternativeTextLabel, horizontalSpaceLabel, verticalSpaceLabel,
             lowResImageLabel, horizontalSpaceEdit, verticalSpaceEdit})
        imageOnly->setEnabled(!spacer);
    for (QWidget *spacerOnly : std::initializer_list<QWidget *>{spacerTypeLabel, spacerTypeBox, unitsGroup})
        spacerOnly->setEnabled(spacer);
    // One field serves as border and as size, and its number survives the switch: a border of 2
    // entered in image mode becomes size=2 in spacer mode.
    borderLabel->setText(spacer ? tr("&Size") : tr("&Border"));
    // Each switch to spacer mode starts in pixels; image mode leaves the choice alone.
    if (spacer)
        unitsGroup->setItemIndex(0);
}

void ImageDialog::pickLocalImage()
{
    PickLocalImageInto(imageEdit);
}

void ImageDialog::pickLocalLowResImage()
{
    PickLocalImageInto(lowResImageEdit);
}

void ImageDialog::takeSizeFromFile()
{
    // The field holds the value as the tag will: a picked name that needs quotes has them.
    QString written = imageEdit->text();
    // A name of nine characters such as "a b.gif" with its quotes becomes the seven between them.
    // The length test keeps a lone quote mark, which is both start and end of its text, from
    // passing as a pair.
    if (written.size() >= 2 && written.startsWith(QLatin1Char('"')) && written.endsWith(QLatin1Char('"')))
        written = written.mid(1, written.size() - 2);
    // The folder is asked for at each click, so a relative name is resolved for the page as it
    // stands now.
    const Address address = resolveAddress(written, PageFolder());
    // Only a local address is measured. Any other kind gets a default QSize, which is invalid, and
    // so ends in the same message as a file whose size cannot be read.
    const QSize size = address.kind == Address::Kind::Local ? pictureSize(address.path) : QSize();
    if (!size.isValid()) {
        // The message quotes the field as typed, quotes included, and the numbers already entered
        // stay unchanged.
        m_platform.message(this, MessageKind::Information, windowTitle(), tr(kNoSizeMessage).arg(imageEdit->text()),
                           MessageButtons::Ok);
        return;
    }
    widthEdit->setValue(size.width());
    heightEdit->setValue(size.height());
}

// Serves both image fields. An empty path means no file was chosen and leaves the field alone;
// otherwise the new value replaces its whole text.
void ImageDialog::PickLocalImageInto(QLineEdit *field)
{
    const QString path = m_platform.openFileName(this, tr(kImageFilter));
    if (!path.isEmpty())
        field->setText(localAddressValue(path, DocumentPath()));
}

void ImageDialog::acceptImage()
{
    // Spacer mode has no required field, so it accepts at once and gives an empty name.
    if (SpacerMode()) {
        // The values are matched to the members of SpacerChoice by position, with the border field
        // standing for the size. A change of order there must be repeated here, as swapped numbers
        // would still compile.
        m_picked = PickedImage{buildSpacerTag({alignmentBox->currentText(), spacerTypeBox->currentText(),
                                               borderEdit->value(), heightEdit->value(), widthEdit->value(),
                                               unitsGroup->itemIndex() != 0}),
                               QString()};
        accept();
        return;
    }
    // Returning without accept() keeps the dialog open with all entries in place and the result
    // still empty.
    if (imageEdit->text().isEmpty()) {
        m_platform.message(this, MessageKind::Information, windowTitle(), tr(kNoImageMessage),
                           MessageButtons::Ok);
        imageEdit->setFocus();
        return;
    }
    // Here too the order must follow the struct, height before width. The result has to be stored
    // before accept() ends the showing, because askInLastMode reads it right after.
    m_picked = PickedImage{buildImageTag({imageEdit->text(), lowResImageEdit->text(), alternativeTextEdit->text(),
                                          alignmentBox->currentText(), borderEdit->value(), heightEdit->value(),
                                          widthEdit->value(), horizontalSpaceEdit->value(),
                                          verticalSpaceEdit->value()}),
                           imageEdit->text()};
    accept();
}

void ImageDialog::cancel()
{
    // Goes to the override below, so the button clears the result in the same way as Escape.
    reject();
}

void ImageDialog::reject()
{
    // Cancel, Escape and the close box: no tag.
    m_picked.reset();
    QDialog::reject();
}

} // namespace velbrook
