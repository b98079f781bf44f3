/*
 * Asks for the stylesheet to import, typed in or picked from disk, and hands it back as text.
 * ask() shows the dialog and then reads m_sheet, which acceptImport() fills and which is emptied
 * on each fresh showing and on every rejection. The caller therefore gets either a non-empty text
 * or nothing.
 */
#include "styles/import_dialog.h"

#include "toolkit/file_names.h"
#include "toolkit/keyboard_focus.h"
#include "toolkit/platform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace velbrook {

ImportStyleSheetDialog::ImportStyleSheetDialog(Platform &platform, QWidget *parent)
    : QDialog(parent), m_platform(platform)
{
    setObjectName(QStringLiteral("importStyleSheetDialog"));
    setWindowTitle(tr("Import Stylesheet"));
    // A fixed frame with a close box only.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    importLabel = new QLabel(tr("&Import:"), this);
    importLabel->setObjectName(QStringLiteral("importLabel"));
    styleSheetEdit = new QLineEdit(this);
    styleSheetEdit->setObjectName(QStringLiteral("styleSheetEdit"));
    styleSheetEdit->setMinimumWidth(260);
    importLabel->setBuddy(styleSheetEdit);
    localFileButton = new QPushButton(tr("&Local file"), this);
    localFileButton->setObjectName(QStringLiteral("localFileButton"));
    cancelButton = new QPushButton(tr("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    okButton = new QPushButton(tr("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    // Enter in the edit presses this button.
    okButton->setDefault(true);

    connect(localFileButton, &QPushButton::clicked, this, &ImportStyleSheetDialog::pickLocalFile);
    connect(cancelButton, &QPushButton::clicked, this, &ImportStyleSheetDialog::cancel);
    connect(okButton, &QPushButton::clicked, this, &ImportStyleSheetDialog::acceptImport);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(okButton);
    auto *layout = new QGridLayout(this);
    layout->addWidget(importLabel, 0, 0);
    layout->addWidget(styleSheetEdit, 0, 1);
    layout->addWidget(localFileButton, 0, 2);
    layout->addLayout(buttons, 1, 0, 1, 3);
    layout->setColumnStretch(1, 1);
    // Holds the dialog at its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void ImportStyleSheetDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored;
    // clearing then would lose what was typed.
    if (!event->spontaneous()) {
        FormActivate();
        focusFirstInput(this);
    }
}

// Lets one dialog object be shown again without offering the previous answer.
void ImportStyleSheetDialog::FormActivate()
{
    styleSheetEdit->clear();
    m_sheet.clear();
}

void ImportStyleSheetDialog::pickLocalFile()
{
    const QString path = m_platform.openFileName(this, tr(kStyleSheetFilter));
    // An empty path means that no file was picked, and the edit keeps its text.
    if (!path.isEmpty())
        styleSheetEdit->setText(localReference(path, DocumentPath()));
}

void ImportStyleSheetDialog::acceptImport()
{
    // Stored before accept(), since ask() reads it once the dialog has closed. The text is taken
    // as typed, without trimming.
    m_sheet = styleSheetEdit->text();
    accept();
}

void ImportStyleSheetDialog::cancel()
{
    // Goes through the override below, so the sheet is cleared in one place for each way of
    // leaving.
    reject();
}

void ImportStyleSheetDialog::reject()
{
    // Cancel, Escape and the close box: nothing to import.
    m_sheet.clear();
    QDialog::reject();
}

std::optional<QString> ImportStyleSheetDialog::ask()
{
    // OK with an empty edit counts as nothing to import, the same as Cancel.
    if (m_platform.showModal(this) != QDialog::Accepted || m_sheet.isEmpty())
        return std::nullopt;
    return m_sheet;
}

} // namespace velbrook
