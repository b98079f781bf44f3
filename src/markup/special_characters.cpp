#include "markup/special_characters.h"

#include "toolkit/keyboard_focus.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velbrook {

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

TForm10::TForm10(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(tr("Special char"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    StringGrid1 = new QTableWidget(kRows, kColumns, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setAccessibleName(tr("Characters"));
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setDefaultSectionSize(40);
    StringGrid1->verticalHeader()->setDefaultSectionSize(18);
    StringGrid1->horizontalHeader()->setMinimumSectionSize(1);
    StringGrid1->verticalHeader()->setMinimumSectionSize(1);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int frame = 2 * StringGrid1->frameWidth();
    StringGrid1->setFixedSize(kColumns * 40 + frame, kRows * 18 + frame);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            auto *cell = new QTableWidgetItem(QString(QChar(characterCodeOfCell(column, row))));
            cell->setTextAlignment(Qt::AlignCenter);
            StringGrid1->setItem(row, column, cell);
        }
    }
    StringGrid1->setCurrentCell(0, 0);
    // Tab leaves the grid for the buttons; the arrow keys move between the cells.
    StringGrid1->setTabKeyNavigation(false);
    StringGrid1->installEventFilter(this);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAccessibleName(tr("Preview"));
    Edit1->setReadOnly(true);
    QFont preview = Edit1->font();
    preview.setPointSizeF(preview.pointSizeF() * 1.5);
    Edit1->setFont(preview);
    Add = new QPushButton(tr("&Add"), this);
    Add->setObjectName(QStringLiteral("Add"));
    Button2 = new QPushButton(tr("OK"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setDefault(true);
    Button1 = new QPushButton(tr("Cancel"), this);
    Button1->setObjectName(QStringLiteral("Button1"));

    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, &TForm10::StringGrid1DblClick);
    connect(Add, &QPushButton::clicked, this, &TForm10::StringGrid1DblClick);
    connect(Button2, &QPushButton::clicked, this, &TForm10::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &TForm10::Button1Click);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(Add);
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button1);
    auto *layout = new QGridLayout(this);
    layout->addWidget(StringGrid1, 0, 0);
    layout->addLayout(buttons, 0, 1, 2, 1);
    layout->addWidget(Edit1, 1, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool TForm10::eventFilter(QObject *watched, QEvent *event)
{
    // Enter or Space on a cell picks it as a double-click does; the dialog stays open.
    if (watched == StringGrid1 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool picks = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
        if (picks && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            StringGrid1DblClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TForm10::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
    focusFirstInput(this);
}

void TForm10::FormActivate()
{
    // Picks never carry over; the current cell stays where the user left it.
    EntityText.clear();
    Edit1->clear();
}

void TForm10::StringGrid1DblClick()
{
    const int column = StringGrid1->currentColumn();
    const int row = StringGrid1->currentRow();
    if (column < 0 || row < 0)
        return;
    const int code = characterCodeOfCell(column, row);
    EntityText += numericReference(code);
    Edit1->setText(Edit1->text() + QChar(code));
}

void TForm10::Button2Click()
{
    accept();
}

void TForm10::Button1Click()
{
    reject();
}

void TForm10::reject()
{
    // Cancel, Escape and the close box.
    EntityText.clear();
    QDialog::reject();
}

} // namespace velbrook
