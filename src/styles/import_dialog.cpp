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

TForm15::TForm15(Platform &platform, QWidget *parent) : QDialog(parent), m_platform(platform)
{
    setObjectName(QStringLiteral("Form15"));
    setWindowTitle(tr("Import Stylesheet"));
    // A fixed frame with a close box only.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    Label1 = new QLabel(tr("&Import:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(260);
    Label1->setBuddy(Edit1);
    Button1 = new QPushButton(tr("&Local file"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button3 = new QPushButton(tr("Cancel"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button2 = new QPushButton(tr("OK"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setDefault(true);

    connect(Button1, &QPushButton::clicked, this, &TForm15::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &TForm15::Button3Click);
    connect(Button2, &QPushButton::clicked, this, &TForm15::Button2Click);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button3);
    buttons->addWidget(Button2);
    auto *layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(Edit1, 0, 1);
    layout->addWidget(Button1, 0, 2);
    layout->addLayout(buttons, 1, 0, 1, 3);
    layout->setColumnStretch(1, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm15::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        FormActivate();
        focusFirstInput(this);
    }
}

void TForm15::FormActivate()
{
    Edit1->clear();
    ImportSheet.clear();
}

void TForm15::Button1Click()
{
    const QString path = m_platform.openFileName(this, tr(kStyleSheetFilter));
    if (!path.isEmpty())
        Edit1->setText(localReference(path, DocumentPath()));
}

void TForm15::Button2Click()
{
    ImportSheet = Edit1->text();
    accept();
}

void TForm15::Button3Click()
{
    reject();
}

void TForm15::reject()
{
    // Cancel, Escape and the close box: nothing to import.
    ImportSheet.clear();
    QDialog::reject();
}

} // namespace velbrook
