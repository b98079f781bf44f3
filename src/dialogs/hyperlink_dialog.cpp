/*
 * Asks for the parts of a hyperlink in a modal dialog and hands them back as a LinkChoice;
 * buildLinkTag turns such a choice into the tag in a separate step. ask puts the link text in
 * before the window opens, the show event then resets address and protocol, and OK stores the
 * result in m_choice only when address and text are both filled. Cancelling ends in reject, which
 * empties m_choice. Two buttons fill fields from elsewhere: the image dialog supplies a link text,
 * the file dialog an address.
 */
#include "dialogs/hyperlink_dialog.h"

#include "pickers/image_dialog.h"
#include "toolkit/keyboard_focus.h"
#include "toolkit/dialog_controls.h"
#include "toolkit/file_names.h"
#include "toolkit/platform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

namespace velbrook {

using namespace controls;

// Protocol and address are joined with nothing between them: # and top give href="#top". A target
// of _blank adds target="_blank" after it, and an empty one adds nothing.
QString buildLinkTag(const LinkChoice &choice)
{
    QString tag = QStringLiteral("<a href=\"") + choice.protocol + choice.address + QLatin1Char('"');
    if (!choice.target.isEmpty())
        tag += QStringLiteral(" target=\"") + choice.target + QLatin1Char('"');
    return tag + QLatin1Char('>') + choice.text + QStringLiteral("</a>");
}

HyperlinkDialog::HyperlinkDialog(Platform &platform, QWidget *parent) : QDialog(parent), m_platform(platform)
{
    setObjectName(QStringLiteral("hyperlinkDialog"));
    setWindowTitle(tr(kCaption));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    // Made in the order of the rows, which is also the tab order.
    urlLabel = label(tr("&URL"), "urlLabel", this);
    protocolBox = comboBox("protocolBox",
                           {QStringLiteral("http://"), QStringLiteral("mailto:"), QStringLiteral("ftp://"),
                            QStringLiteral("gopher://"), QStringLiteral("file://"), QStringLiteral("news:"),
                            QStringLiteral("#")},
                           urlLabel, this);
    protocolBox->setCurrentIndex(0);
    addressEdit = lineEdit("addressEdit", nullptr, this);
    addressEdit->setAccessibleName(tr("Address"));
    localPageButton = button(tr("&Local page"), "localPageButton", this);
    textLabel = label(tr("&Text"), "textLabel", this);
    linkTextEdit = lineEdit("linkTextEdit", textLabel, this);
    imageAsLinkButton = button(tr("&Image as link"), "imageAsLinkButton", this);
    targetLabel = label(tr("Tar&get"), "targetLabel", this);
    targetBox = comboBox(
        "targetBox",
        {QStringLiteral("_self"), QStringLiteral("_parent"), QStringLiteral("_blank"), QStringLiteral("_top")},
        targetLabel, this);
    cancelButton = button(tr("Cancel"), "cancelButton", this);
    okButton = button(tr("OK"), "okButton", this);
    okButton->setDefault(true);

    connect(localPageButton, &QPushButton::clicked, this, &HyperlinkDialog::pickLocalPage);
    connect(imageAsLinkButton, &QPushButton::clicked, this, &HyperlinkDialog::pickImageAsLink);
    connect(cancelButton, &QPushButton::clicked, this, &HyperlinkDialog::cancel);
    connect(okButton, &QPushButton::clicked, this, &HyperlinkDialog::acceptLink);

    auto *fields = new QGridLayout;
    fields->addWidget(urlLabel, 0, 0);
    fields->addWidget(protocolBox, 0, 1);
    fields->addWidget(addressEdit, 0, 2);
    fields->addWidget(localPageButton, 0, 3);
    fields->addWidget(textLabel, 1, 0);
    fields->addWidget(linkTextEdit, 1, 1, 1, 2);
    fields->addWidget(imageAsLinkButton, 1, 3);
    fields->addWidget(targetLabel, 2, 0);
    fields->addWidget(targetBox, 2, 1);
    fields->setColumnStretch(2, 1);
    addressEdit->setMinimumWidth(260);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(okButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void HyperlinkDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window restored from its icon is not a new showing and keeps what was entered.
    if (!event->spontaneous()) {
        FormActivate();
        focusFirstInput(this);
    }
}

// The text can go in before the window shows because FormActivate leaves it alone. m_choice is
// emptied first, since an accepted choice from the last call is still in it. The modal result is
// not needed, as only acceptLink fills m_choice.
std::optional<LinkChoice> HyperlinkDialog::ask(const QString &linkText)
{
    linkTextEdit->setText(linkText);
    m_choice.reset();
    m_platform.showModal(this);
    return m_choice;
}

void HyperlinkDialog::FormActivate()
{
    // The link text is the command's to set, and the target is kept for the next link.
    addressEdit->clear();
    protocolBox->setCurrentIndex(0);
    protocolBox->setEditText(protocolBox->itemText(0));
}

void HyperlinkDialog::acceptLink()
{
    // The address is tested first, so with both fields empty the focus goes there. Only emptiness
    // counts; a single space passes.
    QLineEdit *missing = addressEdit->text().isEmpty() ? addressEdit
        : linkTextEdit->text().isEmpty()               ? linkTextEdit
                                                       : nullptr;
    if (missing) {
        m_platform.message(this, MessageKind::Information, windowTitle(), tr(kFieldsMissingMessage),
                           MessageButtons::Ok);
        missing->setFocus();
        // Leaves without accept, so the dialog stays open with its entries and m_choice stays
        // empty.
        return;
    }
    m_choice = LinkChoice{protocolBox->currentText(), addressEdit->text(), linkTextEdit->text(),
                          targetBox->currentText()};
    accept();
}

void HyperlinkDialog::cancel()
{
    reject();
}

void HyperlinkDialog::reject()
{
    // Cancel, Escape and the close box: no link.
    m_choice.reset();
    QDialog::reject();
}

// imageDialog starts out null and is dereferenced here, so it must be set before this button can
// be clicked. When no image comes back, the link text stays as it was.
void HyperlinkDialog::pickImageAsLink()
{
    // The image dialog opens in the mode it was last left in; its whole tag becomes the link text.
    if (const std::optional<PickedImage> image = imageDialog->askInLastMode(tr(kImageDialogCaption)))
        linkTextEdit->setText(image->tag);
}

// A cancelled file choice leaves both fields alone. Otherwise the protocol has to be emptied along
// with the new address, because buildLinkTag puts it in front: with mailto: left in the box,
// page.htm would be written as mailto:page.htm.
void HyperlinkDialog::pickLocalPage()
{
    const QString path = m_platform.openFileName(this, tr(kPageFilter));
    if (path.isEmpty())
        return;
    addressEdit->setText(localReference(path, DocumentPath()));
    // A page of one's own is linked relatively, without a protocol.
    clearText(protocolBox);
}

} // namespace velbrook
