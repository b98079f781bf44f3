/*
 * Composes a single frame tag from the dialog's controls and refuses to close with OK until a file
 * is given. buildFrameTag does the text work and signals a missing file with an empty string,
 * which acceptFrame turns into a message while the dialog stays open. A finished tag is stored in
 * m_frameTag before the dialog is accepted, because ask() reads it once the modal showing is over.
 * Each show event first resets part of the fields through FormActivate and then places the focus.
 */
#include "dialogs/frame_dialog.h"

#include "pickers/colour_picker.h"
#include "toolkit/color_swatch.h"
#include "toolkit/dialog_controls.h"
#include "toolkit/file_names.h"
#include "toolkit/keyboard_focus.h"
#include "toolkit/platform.h"
#include "toolkit/radio_group.h"
#include "toolkit/spin_edit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velbrook {

using namespace controls;

namespace {

// The place of "auto" both in scrollingValues and in the radio group's items. It is the starting
// choice and also the fallback for an index out of range.
constexpr int kScrollingAuto = 2;

} // namespace

// A file "a.html" with scrolling 1 and a margin width of 5, all else at its defaults, gives <frame
// scrolling="no" src="a.html" marginwidth="5">. Scrolling and src are written for every frame; the
// other attributes appear when they are set.
QString buildFrameTag(const FrameChoice &choice)
{
    // Indexed by FrameChoice::scrolling, so the order must match the Yes, No, Auto items of the
    // radio group.
    static const char *const scrollingValues[] = {"yes", "no", "auto"};
    if (choice.file.isEmpty())
        return QString();
    QString tag = QStringLiteral("<frame");
    // No quotes are added here, as the colour text carries its own; the file and the name below
    // get theirs from this function.
    if (!choice.colorText.isEmpty())
        tag += QStringLiteral(" bordercolor=") + choice.colorText;
    if (choice.frameBorder)
        tag += QStringLiteral(" frameborder=\"yes\"");
    // Keeps the array access in range: -1 or 3 ends up as 2, "auto".
    const int scrolling = choice.scrolling >= 0 && choice.scrolling <= 2 ? choice.scrolling : kScrollingAuto;
    tag += QStringLiteral(" scrolling=\"%1\"").arg(QLatin1String(scrollingValues[scrolling]));
    tag += QStringLiteral(" src=\"") + choice.file + QLatin1Char('"');
    // Zero counts as "not given", so a margin of 0 leaves the attribute out and the browser's
    // default applies.
    if (choice.marginWidth > 0)
        tag += QStringLiteral(" marginwidth=\"%1\"").arg(choice.marginWidth);
    if (choice.marginHeight > 0)
        tag += QStringLiteral(" marginheight=\"%1\"").arg(choice.marginHeight);
    // A boolean attribute in HTML: its presence alone is enough, so it takes no value.
    if (choice.noResize)
        tag += QStringLiteral(" noresize");
    if (!choice.name.isEmpty())
        tag += QStringLiteral(" name=\"") + choice.name + QLatin1Char('"');
    return tag + QLatin1Char('>');
}

// The platform and the picker stay the caller's and must outlive their use here; pickBorderColour
// needs a picker that is not null.
FrameDialog::FrameDialog(Platform &platform, ColourPicker *picker, QWidget *parent)
    : QDialog(parent), m_platform(platform), m_picker(picker)
{
    setObjectName(QStringLiteral("frameDialog"));
    setWindowTitle(tr("Add frame"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    borderColourLabel = label(tr("Border &color (N)"), "borderColourLabel", this);
    borderColourSwatch = new ColorSwatch(this);
    borderColourSwatch->setObjectName(QStringLiteral("borderColourSwatch"));
    borderColourSwatch->setAccessibleName(tr("Border color"));
    setBorderColourButton = button(tr("&Set"), "setBorderColourButton", this);
    // The swatch has no mnemonic of its own, so the label's Alt+C moves the focus to the button
    // that opens the picker.
    borderColourLabel->setBuddy(setBorderColourButton);
    fileLabel = label(tr("&HTML file"), "fileLabel", this);
    // Filled only through its "Set" button.
    fileEdit = lineEdit("fileEdit", fileLabel, this);
    fileEdit->setReadOnly(true);
    setFileButton = button(tr("S&et"), "setFileButton", this);
    nameLabel = label(tr("&Name"), "nameLabel", this);
    nameEdit = lineEdit("nameEdit", nameLabel, this);
    // Made after the fields on its left, so Tab reaches it after them.
    scrollingGroup = new RadioGroup(tr("Scr&olling"), {tr("Yes"), tr("No"), tr("Auto")}, this);
    scrollingGroup->setObjectName(QStringLiteral("scrollingGroup"));
    marginLabel = label(tr("Margin"), "marginLabel", this);
    frameBorderBox = new QCheckBox(tr("&Frameborder"), this);
    frameBorderBox->setObjectName(QStringLiteral("frameBorderBox"));
    marginWidthLabel = label(tr("&Width"), "marginWidthLabel", this);
    marginWidthEdit = spinEdit("marginWidthEdit", marginWidthLabel, this);
    noResizeBox = new QCheckBox(tr("No &resizing"), this);
    noResizeBox->setObjectName(QStringLiteral("noResizeBox"));
    // The mnemonic is on the "g" because Alt+H already belongs to the HTML file label.
    marginHeightLabel = label(tr("Hei&ght"), "marginHeightLabel", this);
    marginHeightEdit = spinEdit("marginHeightEdit", marginHeightLabel, this);
    cancelButton = button(tr("Cancel"), "cancelButton", this);
    okButton = button(tr("OK"), "okButton", this);
    okButton->setDefault(true);

    connect(setBorderColourButton, &QPushButton::clicked, this, &FrameDialog::pickBorderColour);
    connect(setFileButton, &QPushButton::clicked, this, &FrameDialog::pickFile);
    connect(okButton, &QPushButton::clicked, this, &FrameDialog::acceptFrame);
    connect(cancelButton, &QPushButton::clicked, this, &FrameDialog::cancel);

    // Left: colour, file and name over the margins; right: the scrolling group.
    auto *colour = new QHBoxLayout;
    colour->addWidget(borderColourSwatch);
    colour->addWidget(setBorderColourButton);
    colour->addStretch();
    auto *fields = new QGridLayout;
    fields->addWidget(borderColourLabel, 0, 0);
    fields->addLayout(colour, 0, 1, 1, 2);
    fields->addWidget(fileLabel, 1, 0);
    fields->addWidget(fileEdit, 1, 1);
    fields->addWidget(setFileButton, 1, 2);
    fields->addWidget(nameLabel, 2, 0);
    fields->addWidget(nameEdit, 2, 1, 1, 2);
    fields->setColumnStretch(1, 1);
    auto *top = new QHBoxLayout;
    // The fields take the extra width, while the scrolling group keeps to its own.
    top->addLayout(fields, 1);
    top->addWidget(scrollingGroup);

    auto *margins = new QGridLayout;
    margins->addWidget(marginLabel, 0, 0, 1, 2);
    margins->addWidget(frameBorderBox, 0, 2);
    margins->addWidget(marginWidthLabel, 1, 0);
    margins->addWidget(marginWidthEdit, 1, 1, Qt::AlignLeft);
    margins->addWidget(noResizeBox, 1, 2);
    margins->addWidget(marginHeightLabel, 2, 0);
    margins->addWidget(marginHeightEdit, 2, 1, Qt::AlignLeft);
    // The check boxes sit beside the short number fields, the room is left on the right.
    margins->setColumnStretch(3, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(okButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(margins);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(340);
}

void FrameDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
    focusFirstInput(this);
}

// As the file is emptied, each new frame needs its own pick before OK succeeds, even when the
// margins are carried over.
void FrameDialog::FormActivate()
{
    // The frame border, "No resizing" and the margins stay as the last showing left them.
    borderColourSwatch->clearColor();
    fileEdit->clear();
    nameEdit->clear();
    scrollingGroup->setItemIndex(kScrollingAuto);
}

void FrameDialog::pickBorderColour()
{
    // The picker comes from outside and may show another caption, so this one is set before each
    // use.
    m_picker->setWindowTitle(tr("Bordercolor"));
    PickColorInto(*m_picker, *borderColourSwatch);
}

// An empty answer means nothing was picked and leaves the earlier file in place. DocumentPath is
// called at this moment, not when the dialog is made, so a page saved in the meantime counts with
// its new path. Whoever replaces the function must give one that can be called, as an empty
// std::function throws.
void FrameDialog::pickFile()
{
    const QString picked = m_platform.openFileName(this, tr(kFileFilter));
    if (!picked.isEmpty())
        fileEdit->setText(localReference(picked, DocumentPath()));
}

// FrameChoice is filled by position, so the values have to follow the order of its members; the
// margin width and height are both int and could be swapped unnoticed.
void FrameDialog::acceptFrame()
{
    const QString tag = buildFrameTag({borderColourSwatch->colorText(), frameBorderBox->isChecked(),
                                       scrollingGroup->itemIndex(), fileEdit->text(), marginWidthEdit->value(),
                                       marginHeightEdit->value(), noResizeBox->isChecked(), nameEdit->text()});
    // Returning without accept() keeps the dialog open with everything entered, so the user can
    // pick a file and press OK again.
    if (tag.isEmpty()) {
        m_platform.message(this, MessageKind::Information, windowTitle(),
                           tr(kMissingFile), MessageButtons::Ok);
        return;
    }
    m_frameTag = tag;
    accept();
}

// Takes the same way out as Escape, so the stored tag is cleared in one place.
void FrameDialog::cancel()
{
    reject();
}

void FrameDialog::reject()
{
    // Cancel, Escape and the close box.
    m_frameTag.clear();
    // Named with its class, as an unqualified call would come back to this function.
    QDialog::reject();
}

// No preparation is needed before the showing, since the show event resets the fields. The tag is
// read only after Accepted, which acceptFrame gives once it has stored a tag that is not empty.
std::optional<QString> FrameDialog::ask()
{
    if (m_platform.showModal(this) != QDialog::Accepted)
        return std::nullopt;
    return m_frameTag;
}

} // namespace velbrook
