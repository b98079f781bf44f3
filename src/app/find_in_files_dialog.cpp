/*
 * Collects the settings of a folder search in a modal form and hands them back as a
 * FolderSearchRequest. The constructor makes the controls once and Ask reuses them, so what Ask
 * does not set stays as the user left it. The Find button runs findClicked, which accepts the
 * dialog only when the expression and the folder pass its checks; otherwise showError tells the
 * trouble inside the form. After acceptance Ask reads the controls through request().
 */
#include "app/find_in_files_dialog.h"

#include "toolkit/dialog_controls.h"
#include "toolkit/platform.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>

namespace velbrook {

FindInFilesDialog::FindInFilesDialog(Platform &platform, QWidget *parent) : QDialog(parent), m_platform(platform)
{
    setObjectName(QStringLiteral("FindInFilesDialog"));
    setWindowTitle(tr("Find in files"));
    findLabel = controls::label(tr("&Find:"), "findLabel", this);
    findEdit = controls::lineEdit("findEdit", findLabel, this);
    folderLabel = controls::label(tr("F&older:"), "folderLabel", this);
    folderEdit = controls::lineEdit("folderEdit", folderLabel, this);
    patternsLabel = controls::label(tr("File &patterns:"), "patternsLabel", this);
    patternsEdit = controls::lineEdit("patternsEdit", patternsLabel, this);
    patternsEdit->setText(FolderSearchRequest::defaultPatterns().join(QLatin1Char(' ')));
    patternsEdit->setToolTip(tr("Names of the files to search, such as *.htm *.css; empty for every file"));
    matchCaseBox = controls::checkBox(tr("Match &case"), "matchCaseBox", this);
    wholeWordBox = controls::checkBox(tr("&Whole word"), "wholeWordBox", this);
    regexBox = controls::checkBox(tr("&Regular expression"), "regexBox", this);
    hiddenBox = controls::checkBox(tr("Include &hidden folders"), "hiddenBox", this);
    errorLabel = controls::label(QString(), "errorLabel", this);
    errorLabel->setWordWrap(true);
    // The messages quote typed text, such as a folder name; with the default format a name that
    // looks like HTML would be rendered instead of shown.
    errorLabel->setTextFormat(Qt::PlainText);
    errorLabel->hide();
    findButton = controls::button(tr("Find"), "findButton", this);
    findButton->setDefault(true);
    cancelButton = controls::button(tr("Cancel"), "cancelButton", this);
    connect(findButton, &QPushButton::clicked, this, &FindInFilesDialog::findClicked);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Nothing to find, nothing to start; an error told goes once the text changes.
    connect(findEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        findButton->setEnabled(!text.isEmpty());
        showError(QString());
    });
    // The same text can be invalid as an expression and fine as plain text, for example "(", so an
    // old error may no longer hold after the switch.
    connect(regexBox, &QCheckBox::toggled, this, [this] { showError(QString()); });

    auto *grid = new QGridLayout;
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(findEdit, 0, 1);
    grid->addWidget(folderLabel, 1, 0);
    grid->addWidget(folderEdit, 1, 1);
    grid->addWidget(patternsLabel, 2, 0);
    grid->addWidget(patternsEdit, 2, 1);
    grid->setColumnMinimumWidth(1, 320);
    auto *options = new QGridLayout;
    options->addWidget(matchCaseBox, 0, 0);
    options->addWidget(wholeWordBox, 0, 1);
    options->addWidget(regexBox, 1, 0);
    options->addWidget(hiddenBox, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(findButton);
    buttons->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(options);
    layout->addWidget(errorLabel);
    layout->addLayout(buttons);
    // Keeps the window at its size hint, so it grows when errorLabel appears and shrinks when it
    // goes; the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Top to bottom, left to right, as the dialog reads.
    setTabOrder(findEdit, folderEdit);
    setTabOrder(folderEdit, patternsEdit);
    setTabOrder(patternsEdit, matchCaseBox);
    setTabOrder(matchCaseBox, wholeWordBox);
    setTabOrder(wholeWordBox, regexBox);
    setTabOrder(regexBox, hiddenBox);
    setTabOrder(hiddenBox, findButton);
    setTabOrder(findButton, cancelButton);
}

std::optional<FolderSearchRequest> FindInFilesDialog::Ask(const QString &text, const QString &folder)
{
    if (!text.isEmpty())
        findEdit->setText(text);
    folderEdit->setText(QDir::toNativeSeparators(folder));
    // textChanged fires only on a real change, so a first call with no text would leave the button
    // enabled; its state is set here for that case.
    findButton->setEnabled(!findEdit->text().isEmpty());
    // A search cancelled after an error leaves its message behind, and setting the same text again
    // emits no signal that would clear it.
    showError(QString());
    if (m_platform.showModal(this) != QDialog::Accepted)
        return std::nullopt;
    return request();
}

void FindInFilesDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    findEdit->setFocus();
    findEdit->selectAll();
}

FolderSearchRequest FindInFilesDialog::request() const
{
    FolderSearchRequest request;
    request.text = findEdit->text();
    // On Windows "C:\site " becomes "C:/site". The search text above is not trimmed, because
    // spaces in it are part of what is searched for.
    request.folder = QDir::fromNativeSeparators(folderEdit->text().trimmed());
    request.patterns = FolderSearchRequest::splitPatterns(patternsEdit->text());
    request.options.matchCase = matchCaseBox->isChecked();
    request.options.wholeWord = wholeWordBox->isChecked();
    request.options.regularExpression = regexBox->isChecked();
    request.includeHidden = hiddenBox->isChecked();
    return request;
}

void FindInFilesDialog::showError(const QString &text)
{
    errorLabel->setText(text);
    errorLabel->setVisible(!text.isEmpty());
}

void FindInFilesDialog::findClicked()
{
    const FolderSearchRequest search = request();
    const TextSearch check(search.text, search.options);
    if (!check.errorText().isEmpty()) {
        showError(tr("The regular expression is not valid: %1").arg(check.errorText()));
        findEdit->setFocus();
        return;
    }
    // An empty field, a missing path and a path to a file are all refused here. The message shows
    // the folder as typed, before trimming and conversion.
    if (!QFileInfo(search.folder).isDir()) {
        showError(tr("There is no folder %1.").arg(folderEdit->text()));
        folderEdit->setFocus();
        return;
    }
    accept();
}

} // namespace velbrook
