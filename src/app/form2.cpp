#include "app/form2.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

namespace velbrook {

AboutBox::AboutBox(const QString &appTitle, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("aboutBox"));
    setWindowTitle(tr("About "));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    iconLabel = new QLabel(this);
    iconLabel->setObjectName(QStringLiteral("iconLabel"));
    iconLabel->setFixedSize(64, 64); // the picture is drawn at the first showing
    iconLabel->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    titleLabel = new QLabel(appTitle, this);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    QFont titleFont(QStringLiteral("Times New Roman"));
    titleFont.setPixelSize(21);
    titleLabel->setFont(titleFont);
    titleLabel->setStyleSheet(QStringLiteral("color: black"));

    aboutText = new QPlainTextEdit(this);
    aboutText->setObjectName(QStringLiteral("aboutText"));
    aboutText->setReadOnly(true);
    aboutText->setPlainText(QStringLiteral("\n"));
    aboutText->setFixedSize(217, 65);
    aboutText->setAccessibleName(tr("About"));

    okButton = new QPushButton(tr("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &AboutBox::closeAbout);

    auto *layout = new QGridLayout(this);
    layout->addWidget(iconLabel, 0, 0, 3, 1);
    layout->addWidget(titleLabel, 0, 1);
    layout->addWidget(aboutText, 1, 1);
    layout->addWidget(okButton, 2, 1, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The box is made at start-up with every window, and most runs never show it: its icon and the
// button's picture (looked up in the desktop's icon theme) are drawn only when it is first shown.
void AboutBox::showEvent(QShowEvent *event)
{
    if (!m_picturesDrawn) {
        m_picturesDrawn = true;
        iconLabel->setPixmap(QIcon(QStringLiteral(":/icons/velbrook.svg")).pixmap(64, 64));
        okButton->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    }
    QDialog::showEvent(event);
}

void AboutBox::closeAbout()
{
    accept();
}

} // namespace velbrook
