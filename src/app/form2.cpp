#include "app/form2.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

namespace velbrook {

TForm2::TForm2(const QString &appTitle, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(tr("About "));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(64, 64); // the picture is drawn at the first showing
    Image1->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    Label1 = new QLabel(appTitle, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont titleFont(QStringLiteral("Times New Roman"));
    titleFont.setPixelSize(21);
    Label1->setFont(titleFont);
    Label1->setStyleSheet(QStringLiteral("color: black"));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QStringLiteral("\n"));
    Memo1->setFixedSize(217, 65);
    Memo1->setAccessibleName(tr("About"));

    BitBtn1 = new QPushButton(tr("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm2::BitBtn1Click);

    auto *layout = new QGridLayout(this);
    layout->addWidget(Image1, 0, 0, 3, 1);
    layout->addWidget(Label1, 0, 1);
    layout->addWidget(Memo1, 1, 1);
    layout->addWidget(BitBtn1, 2, 1, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The box is made at start-up with every window, and most runs never show it: its icon and the
// button's picture (looked up in the desktop's icon theme) are drawn only when it is first shown.
void TForm2::showEvent(QShowEvent *event)
{
    if (!m_picturesDrawn) {
        m_picturesDrawn = true;
        Image1->setPixmap(QIcon(QStringLiteral(":/icons/velbrook.svg")).pixmap(64, 64));
        BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    }
    QDialog::showEvent(event);
}

void TForm2::BitBtn1Click()
{
    accept();
}

} // namespace velbrook
