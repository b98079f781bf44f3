/*
 * Lets the user collect characters from a grid and returns them as one string of numeric
 * references. A double-click, the Add button, or Enter or Space in the grid all end in
 * addCharacter, which reads the grid's current cell and extends m_entities and the preview
 * together. Showing the dialog empties both through FormActivate, and reject empties m_entities,
 * so ask can return the string as it stands after an accepted showing. The grid's contents and the
 * references come from the same cell-to-code function, which keeps what is seen and what is
 * inserted in step.
 */
#include "markup/special_characters.h"

#include "toolkit/platform.h"

#include "toolkit/keyboard_focus.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velbrook {

// Column 3 of row 7 gives 160 + 70 + 3 = 233. The plain formula reaches 255 at column 5 of row 9,
// so the four cells left over hold the reserved characters, column 6 being the double quote.
int characterCodeOfCell(int column, int row)
{
    static constexpr int reserved[] = {'"', '&', '<', '>'};
    if (row == 9 && column >= 6)
        return reserved[column - 6];
    return 160 + 10 * row + column;
}

QString numericReference(int code)
{
    return QStringLiteral("&#%1;").arg(code);
}

SpecialCharacterDialog::SpecialCharacterDialog(Platform &platform, QWidget *parent)
    : QDialog(parent), m_platform(platform)
{
    setObjectName(QStringLiteral("specialCharacterDialog"));
    setWindowTitle(tr("Special char"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    characterGrid = new QTableWidget(kRows, kColumns, this);
    characterGrid->setObjectName(QStringLiteral("characterGrid"));
    characterGrid->setAccessibleName(tr("Characters"));
    characterGrid->horizontalHeader()->hide();
    characterGrid->verticalHeader()->hide();
    characterGrid->horizontalHeader()->setDefaultSectionSize(40);
    characterGrid->verticalHeader()->setDefaultSectionSize(18);
    // A style's own minimum section size can exceed 18 pixels and would override the row height
    // set above; lowering it keeps the cells at the size the fixed grid size below is computed
    // from.
    characterGrid->horizontalHeader()->setMinimumSectionSize(1);
    characterGrid->verticalHeader()->setMinimumSectionSize(1);
    characterGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    characterGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    characterGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    characterGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int frame = 2 * characterGrid->frameWidth();
    // Fits the cells exactly, 400 by 180 pixels plus the frame on both sides. The scroll bars are
    // off, so a smaller size would hide cells.
    characterGrid->setFixedSize(kColumns * 40 + frame, kRows * 18 + frame);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            auto *cell = new QTableWidgetItem(QString(QChar(characterCodeOfCell(column, row))));
            cell->setTextAlignment(Qt::AlignCenter);
            characterGrid->setItem(row, column, cell);
        }
    }
    // Gives addCharacter a cell to work with even if the user presses Add before touching the
    // grid.
    characterGrid->setCurrentCell(0, 0);
    // Tab leaves the grid for the buttons; the arrow keys move between the cells.
    characterGrid->setTabKeyNavigation(false);
    // The grid has the focus while cells are chosen, so its keys must be caught here before it
    // handles them; otherwise Enter could go on to the default OK button.
    characterGrid->installEventFilter(this);

    previewEdit = new QLineEdit(this);
    previewEdit->setObjectName(QStringLiteral("previewEdit"));
    previewEdit->setAccessibleName(tr("Preview"));
    previewEdit->setReadOnly(true);
    QFont preview = previewEdit->font();
    preview.setPointSizeF(preview.pointSizeF() * 1.5);
    previewEdit->setFont(preview);
    addButton = new QPushButton(tr("&Add"), this);
    addButton->setObjectName(QStringLiteral("addButton"));
    okButton = new QPushButton(tr("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setDefault(true);
    cancelButton = new QPushButton(tr("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));

    // The signal's row and column are dropped; addCharacter reads the current cell, which the
    // double-click has already moved.
    connect(characterGrid, &QTableWidget::cellDoubleClicked, this, &SpecialCharacterDialog::addCharacter);
    connect(addButton, &QPushButton::clicked, this, &SpecialCharacterDialog::addCharacter);
    connect(okButton, &QPushButton::clicked, this, &SpecialCharacterDialog::acceptCharacters);
    connect(cancelButton, &QPushButton::clicked, this, &SpecialCharacterDialog::cancel);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(addButton);
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto *layout = new QGridLayout(this);
    layout->addWidget(characterGrid, 0, 0);
    layout->addLayout(buttons, 0, 1, 2, 1);
    layout->addWidget(previewEdit, 1, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool SpecialCharacterDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Enter or Space on a cell picks it as a double-click does; the dialog stays open.
    if (watched == characterGrid && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Return is the main key and Enter the one on the keypad; both count.
        const bool picks = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
        // Shift is not in the mask, so Shift with Enter still picks, while Ctrl, Alt and Meta
        // combinations pass through.
        if (picks && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            addCharacter();
            // Stops the key here, so that one press does not also act on the grid or the dialog.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SpecialCharacterDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
    focusFirstInput(this);
}

void SpecialCharacterDialog::FormActivate()
{
    // Picks never carry over; the current cell stays where the user left it.
    m_entities.clear();
    previewEdit->clear();
}

void SpecialCharacterDialog::addCharacter()
{
    const int column = characterGrid->currentColumn();
    const int row = characterGrid->currentRow();
    // Without a current cell the grid reports -1, which would otherwise be turned into a wrong
    // code.
    if (column < 0 || row < 0)
        return;
    const int code = characterCodeOfCell(column, row);
    m_entities += numericReference(code);
    // One character is added for each reference, so the preview shows the picks in the order they
    // will be inserted. Picking the same cell twice adds it twice.
    previewEdit->setText(previewEdit->text() + QChar(code));
}

void SpecialCharacterDialog::acceptCharacters()
{
    accept();
}

void SpecialCharacterDialog::cancel()
{
    reject();
}

void SpecialCharacterDialog::reject()
{
    // Cancel, Escape and the close box.
    m_entities.clear();
    QDialog::reject();
}

std::optional<QString> SpecialCharacterDialog::ask()
{
    // OK without a pick counts as no result, so the caller never gets an empty string to insert.
    if (m_platform.showModal(this) != QDialog::Accepted || m_entities.isEmpty())
        return std::nullopt;
    return m_entities;
}

} // namespace velbrook
