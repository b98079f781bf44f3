/*
 * Builds the Preferences dialog and passes the user's choices through it as one PreferenceChoices
 * value. Ask fills the controls from the current choices, runs the dialog through the platform,
 * and reads the controls back only when it was accepted. Nothing is applied or saved here; that is
 * left to the caller. The chosen font is the one value not held by a control: it lives in m_font,
 * with a label showing it.
 */
#include "app/preferences_dialog.h"

#include "editor/plus_memo.h"
#include "toolkit/dialog_controls.h"
#include "toolkit/platform.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>

namespace velbrook {

// The controls are created without the user's values; showChoices must fill them before the dialog
// is shown, as Ask does. Each control is a child of its group or of the dialog and is deleted with
// it.
PreferencesDialog::PreferencesDialog(Platform &platform, QWidget *parent) : QDialog(parent), m_platform(platform)
{
    setObjectName(QStringLiteral("PreferencesDialog"));
    setWindowTitle(tr("Preferences"));

    auto *pages = new QGroupBox(tr("Pages"), this);
    pages->setObjectName(QStringLiteral("pagesGroup"));
    stampBox = controls::checkBox(tr("&Stamp pages on save"), "stampBox", pages);
    keepPlaceBox = controls::checkBox(tr("After the stamp, &keep my place"), "keepPlaceBox", pages);
    lineEndsLabel = controls::label(tr("&Line ends of new pages:"), "lineEndsLabel", pages);
    lineEndsBox = new QComboBox(pages);
    lineEndsBox->setObjectName(QStringLiteral("lineEndsBox"));
    // The order matters: showChoices and choices() take index 0 as CR LF and index 1 as LF.
    lineEndsBox->addItems({tr("CR LF"), tr("LF")});
    // Makes the label's Alt+L shortcut move the focus to the box.
    lineEndsLabel->setBuddy(lineEndsBox);
    reopenBox = controls::checkBox(tr("&Reopen the last pages at start"), "reopenBox", pages);
    auto *pagesLayout = new QGridLayout(pages);
    pagesLayout->addWidget(stampBox, 0, 0, 1, 2);
    pagesLayout->addWidget(keepPlaceBox, 1, 0, 1, 2);
    pagesLayout->addWidget(lineEndsLabel, 2, 0);
    pagesLayout->addWidget(lineEndsBox, 2, 1, Qt::AlignLeft);
    pagesLayout->addWidget(reopenBox, 3, 0, 1, 2);
    // Keeping the place is a way of stamping: without the stamp there is nothing to keep it from.
    connect(stampBox, &QCheckBox::toggled, keepPlaceBox, &QWidget::setEnabled);

    auto *editor = new QGroupBox(tr("Editor"), this);
    editor->setObjectName(QStringLiteral("editorGroup"));
    fontNameLabel = controls::label(QString(), "fontNameLabel", editor);
    fontButton = controls::nonAutoDefaultButton(tr("Editor &font..."), "fontButton", editor);
    connect(fontButton, &QPushButton::clicked, this, &PreferencesDialog::chooseFont);
    tabWidthLabel = controls::label(tr("&Tab width:"), "tabWidthLabel", editor);
    tabWidthEdit = controls::spinEdit("tabWidthEdit", tabWidthLabel, editor);
    // The same limits to which Preferences clamps the stored width, so a width chosen here is read
    // back unchanged at the next start.
    tabWidthEdit->setLimits(TPlusMemo::kLeastTabWidth, TPlusMemo::kMostTabWidth);
    checkAsYouTypeBox = controls::checkBox(tr("&Check the page as you type"), "checkAsYouTypeBox", editor);
    spellingBox = controls::checkBox(tr("Check s&pelling"), "spellingBox", editor);
    auto *editorLayout = new QGridLayout(editor);
    editorLayout->addWidget(fontNameLabel, 0, 0);
    editorLayout->addWidget(fontButton, 0, 1, Qt::AlignLeft);
    editorLayout->addWidget(tabWidthLabel, 1, 0);
    editorLayout->addWidget(tabWidthEdit, 1, 1, Qt::AlignLeft);
    editorLayout->addWidget(checkAsYouTypeBox, 2, 0, 1, 2);
    editorLayout->addWidget(spellingBox, 3, 0, 1, 2);

    okButton = controls::button(tr("OK"), "okButton", this);
    okButton->setDefault(true);
    cancelButton = controls::button(tr("Cancel"), "cancelButton", this);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addWidget(editor);
    layout->addLayout(buttons);
    // Ties the dialog to its layout's size: the user cannot resize it, and it grows or shrinks
    // when a new font name changes the label's width.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Can be called again on the same dialog, since the controls are filled anew each time and edits
// left by a cancelled round are overwritten. An empty result means the choices stay as they were.
std::optional<PreferenceChoices> PreferencesDialog::Ask(const PreferenceChoices &current)
{
    showChoices(current);
    if (m_platform.showModal(this) != QDialog::Accepted)
        return std::nullopt;
    return choices();
}

void PreferencesDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Done at each showing, because a dialog used again would otherwise keep the focus where the
    // user last left it.
    stampBox->setFocus();
}

void PreferencesDialog::showChoices(const PreferenceChoices &choices)
{
    stampBox->setChecked(choices.stampPages);
    keepPlaceBox->setChecked(choices.keepPlaceAfterStamp);
    // toggled is emitted only when the state changes. On a new dialog the stamp box is already
    // unticked, so setting it to false sends no signal and the box below it would stay enabled
    // without this line.
    keepPlaceBox->setEnabled(choices.stampPages);
    lineEndsBox->setCurrentIndex(choices.newPageLineEnds == LineEnds::Lf ? 1 : 0);
    reopenBox->setChecked(choices.reopenLastPages);
    showFont(choices.editorFont);
    tabWidthEdit->setValue(choices.tabWidth);
    checkAsYouTypeBox->setChecked(choices.checkAsYouType);
    spellingBox->setChecked(choices.checkSpelling);
}

PreferenceChoices PreferencesDialog::choices() const
{
    PreferenceChoices choices;
    choices.stampPages = stampBox->isChecked();
    // Read even while the box is disabled, so turning the stamp off does not lose this choice for
    // when it is turned on again.
    choices.keepPlaceAfterStamp = keepPlaceBox->isChecked();
    choices.newPageLineEnds = lineEndsBox->currentIndex() == 1 ? LineEnds::Lf : LineEnds::CrLf;
    choices.reopenLastPages = reopenBox->isChecked();
    // Taken from m_font, as the label shows only family and size and would lose weight or slant.
    choices.editorFont = m_font;
    choices.tabWidth = tabWidthEdit->value();
    choices.checkAsYouType = checkAsYouTypeBox->isChecked();
    choices.checkSpelling = spellingBox->isChecked();
    return choices;
}

void PreferencesDialog::chooseFont()
{
    // The font shown now is handed over with the request. An empty answer leaves it alone, and a
    // new one still counts only if the whole dialog is accepted.
    if (const std::optional<QFont> font = m_platform.chooseFont(this, m_font))
        showFont(*font);
}

// Sets the font and its label together, so that what choices() returns is what the user sees, such
// as "Courier, 10.5 pt". Change m_font through here.
void PreferencesDialog::showFont(const QFont &font)
{
    m_font = font;
    fontNameLabel->setText(tr("%1, %2 pt").arg(font.family()).arg(font.pointSizeF()));
}

} // namespace velbrook
