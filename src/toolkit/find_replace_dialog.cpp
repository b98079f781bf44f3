/*
 * Builds either the Find or the Replace dialog in one constructor and reports its button presses
 * as signals. The kind decides which controls are created, so the methods that both kinds share
 * test the optional pointers before using them. Each showing passes through showEvent() to
 * FormActivate(), which readies the search field, and each change of that field runs
 * UpdateButtons().
 */
#include "toolkit/find_replace_dialog.h"

#include "toolkit/keyboard_focus.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velbrook {

namespace {

// Gives the widget back with its own type, so that creating, naming and storing it fit in one
// expression.
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

FindReplaceDialog::FindReplaceDialog(Kind kind, QWidget *parent) : QDialog(parent)
{
    const bool replace = kind == Kind::Replace;
    setObjectName(replace ? QStringLiteral("ReplaceDialog1") : QStringLiteral("FindDialog1"));
    setWindowTitle(replace ? tr("Replace") : tr("Find"));
    setModal(false);

    // Created in tab order: texts, options, direction, then the buttons.
    auto *texts = new QFormLayout;
    FindEdit = named(new QLineEdit(this), "FindEdit");
    // The accelerators in these texts are all different: N, P, W, C, U, D, F, R and A. If two
    // controls shared a letter, the key would only move the focus between them instead of pressing
    // one.
    auto *findLabel = new QLabel(tr("Fi&nd what:"), this);
    findLabel->setBuddy(FindEdit);
    texts->addRow(findLabel, FindEdit);
    if (replace) {
        ReplaceEdit = named(new QLineEdit(this), "ReplaceEdit");
        auto *replaceLabel = new QLabel(tr("Re&place with:"), this);
        replaceLabel->setBuddy(ReplaceEdit);
        texts->addRow(replaceLabel, ReplaceEdit);
    }
    WholeWordBox = named(new QCheckBox(tr("Match &whole word only"), this), "WholeWordBox");
    MatchCaseBox = named(new QCheckBox(tr("Match &case"), this), "MatchCaseBox");

    auto *options = new QHBoxLayout;
    auto *checks = new QVBoxLayout;
    checks->addWidget(WholeWordBox);
    checks->addWidget(MatchCaseBox);
    checks->addStretch();
    options->addLayout(checks);
    if (!replace) {
        auto *direction = named(new QGroupBox(tr("Direction"), this), "DirectionBox");
        // Both radio buttons have the group box as parent, which makes them exclusive: checking
        // one unchecks the other. With Down checked at the start, Forward() is true until the user
        // chooses Up.
        UpButton = named(new QRadioButton(tr("&Up"), direction), "UpButton");
        DownButton = named(new QRadioButton(tr("&Down"), direction), "DownButton");
        DownButton->setChecked(true);
        tabToCheckedButton({UpButton, DownButton});
        auto *directionLayout = new QHBoxLayout(direction);
        directionLayout->addWidget(UpButton);
        directionLayout->addWidget(DownButton);
        options->addWidget(direction);
    }

    auto *buttons = new QVBoxLayout;
    FindNextButton = named(new QPushButton(tr("&Find Next"), this), "FindNextButton");
    FindNextButton->setDefault(true);
    buttons->addWidget(FindNextButton);
    // The dialog passes itself along, so that the receiver can read the texts and options from it.
    connect(FindNextButton, &QPushButton::clicked, this, [this] { emit Find(this); });
    if (replace) {
        ReplaceButton = named(new QPushButton(tr("&Replace"), this), "ReplaceButton");
        ReplaceAllButton = named(new QPushButton(tr("Replace &All"), this), "ReplaceAllButton");
        buttons->addWidget(ReplaceButton);
        buttons->addWidget(ReplaceAllButton);
        connect(ReplaceButton, &QPushButton::clicked, this, [this] { emit Replace(false); });
        connect(ReplaceAllButton, &QPushButton::clicked, this, [this] { emit Replace(true); });
    }
    CancelButton = named(new QPushButton(tr("Cancel"), this), "CancelButton");
    buttons->addWidget(CancelButton);
    buttons->addStretch();
    // reject() hides the dialog without destroying it, so its texts and options are still there at
    // the next Execute().
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *fields = new QVBoxLayout;
    fields->addLayout(texts);
    fields->addLayout(options);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);

    // textChanged has not fired for the field's initial empty text, so the direct call below is
    // what disables the buttons at the start.
    connect(FindEdit, &QLineEdit::textChanged, this, &FindReplaceDialog::UpdateButtons);
    UpdateButtons();
}

QString FindReplaceDialog::FindText() const
{
    return FindEdit->text();
}

QString FindReplaceDialog::ReplaceText() const
{
    return ReplaceEdit ? ReplaceEdit->text() : QString();
}

bool FindReplaceDialog::MatchCase() const
{
    return MatchCaseBox->isChecked();
}

bool FindReplaceDialog::WholeWord() const
{
    return WholeWordBox->isChecked();
}

// Only a checked Up button means backward; a Replace dialog has no such button and so gives true.
bool FindReplaceDialog::Forward() const
{
    return !UpButton || !UpButton->isChecked();
}

// On a dialog that is already visible show() does nothing, so FormActivate() does not run and the
// user's selection and focus inside it stay. The other two calls are what bring it to the front
// then.
void FindReplaceDialog::Execute()
{
    show();
    raise();
    activateWindow();
}

void FindReplaceDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void FindReplaceDialog::FormActivate()
{
    // The texts of the last showing stay; selected, so typing replaces them.
    FindEdit->selectAll();
    FindEdit->setFocus();
}

// The text is not trimmed, so a single blank counts as something to look for.
void FindReplaceDialog::UpdateButtons()
{
    // Nothing to look for: nothing to press.
    const bool hasText = !FindEdit->text().isEmpty();
    FindNextButton->setEnabled(hasText);
    // The two Replace buttons are created together, so one test covers both.
    if (ReplaceButton) {
        ReplaceButton->setEnabled(hasText);
        ReplaceAllButton->setEnabled(hasText);
    }
}

} // namespace velbrook
