#include "pickers/colour_picker.h"

#include "toolkit/color_swatch.h"
#include "toolkit/dialog_controls.h"
#include "toolkit/keyboard_focus.h"
#include "toolkit/platform.h"

#include <QEvent>
#include <QFocusFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

namespace velbrook {

using namespace controls;

QString hexComponent(int value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

QString quotedColor(int red, int green, int blue)
{
    return QStringLiteral("\"#%1%2%3\"").arg(hexComponent(red), hexComponent(green), hexComponent(blue));
}

namespace {

QScrollBar *componentBar(const char *name, QWidget *parent)
{
    auto *bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setRange(0, 255);
    bar->setSingleStep(1);
    bar->setPageStep(16);
    bar->setValue(255);
    bar->setMinimumWidth(200);
    bar->setFocusPolicy(Qt::StrongFocus);
    // Qt's scroll bars step the other way round by default; a colour bar grows to the right.
    bar->setInvertedControls(false);
    return bar;
}

} // namespace

TForm6::TForm6(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(tr("Color"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    Label1 = label(tr("&R"), "Label1", this);
    Label2 = label(tr("&G"), "Label2", this);
    Label3 = label(tr("&B"), "Label3", this);
    ScrollBar1 = componentBar("ScrollBar1", this);
    ScrollBar2 = componentBar("ScrollBar2", this);
    ScrollBar3 = componentBar("ScrollBar3", this);
    Label1->setBuddy(ScrollBar1);
    Label2->setBuddy(ScrollBar2);
    Label3->setBuddy(ScrollBar3);
    Label4 = label(QString(), "Label4", this);
    Label5 = label(QString(), "Label5", this);
    Label6 = label(QString(), "Label6", this);
    Panel1 = new ColorSwatch(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAccessibleName(tr("Color"));
    Panel1->setMinimumSize(64, 64);
    Button1 = button(tr("OK"), "Button1", this);
    Button1->setDefault(true);
    Button2 = button(tr("Cancel"), "Button2", this);

    // The style draws no focus on a scroll bar, so a keyboard user would not see which colour the
    // arrow keys change; a frame follows the focused bar.
    BarFocus = new QFocusFrame(this);
    BarFocus->setObjectName(QStringLiteral("BarFocus"));
    for (QScrollBar *bar : {ScrollBar1, ScrollBar2, ScrollBar3}) {
        connect(bar, &QScrollBar::valueChanged, this, &TForm6::ScrollBar1Change);
        bar->installEventFilter(this);
    }
    connect(Button1, &QPushButton::clicked, this, &TForm6::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm6::Button2Click);

    auto *layout = new QGridLayout(this);
    QLabel *names[] = {Label1, Label2, Label3};
    QScrollBar *bars[] = {ScrollBar1, ScrollBar2, ScrollBar3};
    QLabel *values[] = {Label4, Label5, Label6};
    for (int row = 0; row < 3; ++row) {
        layout->addWidget(names[row], row, 0);
        layout->addWidget(bars[row], row, 1);
        values[row]->setAccessibleDescription(names[row]->text().remove(QLatin1Char('&')) + tr(" value"));
        values[row]->setMinimumWidth(values[row]->fontMetrics().horizontalAdvance(QStringLiteral("WW")));
        layout->addWidget(values[row], row, 2);
    }
    layout->addWidget(Panel1, 0, 3, 3, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons, 3, 0, 1, 4);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ScrollBar1Change();
}

bool TForm6::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        BarFocus->setWidget(static_cast<QWidget *>(watched));
    else if (event->type() == QEvent::FocusOut && BarFocus->widget() == watched)
        BarFocus->setWidget(nullptr);
    return QDialog::eventFilter(watched, event);
}

void TForm6::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
    focusFirstInput(this);
}

void TForm6::FormActivate()
{
    // Every showing starts at white, whatever was picked before, unless the caller that shows
    // it asked for a colour to start at.
    const QColor start = StartColor.value_or(QColor(255, 255, 255));
    StartColor.reset();
    ScrollBar1->setValue(start.red());
    ScrollBar2->setValue(start.green());
    ScrollBar3->setValue(start.blue());
    ScrollBar1Change();
}

void TForm6::ScrollBar1Change()
{
    Panel1->setColor(QColor(ScrollBar1->value(), ScrollBar2->value(), ScrollBar3->value()));
    QLabel *values[] = {Label4, Label5, Label6};
    QScrollBar *bars[] = {ScrollBar1, ScrollBar2, ScrollBar3};
    for (int n = 0; n < 3; ++n) {
        values[n]->setText(hexComponent(bars[n]->value()));
        // A screen reader reads the value beside the bar as the bar's own description.
        bars[n]->setAccessibleDescription(values[n]->text());
    }
}

void TForm6::Button1Click()
{
    PickedRed = ScrollBar1->value();
    PickedGreen = ScrollBar2->value();
    PickedBlue = ScrollBar3->value();
    PickedColor = quotedColor(PickedRed, PickedGreen, PickedBlue);
    accept();
}

void TForm6::Button2Click()
{
    reject();
}

void TForm6::reject()
{
    // Cancel, Escape and the close box: no colour this time; the numbers keep the last OK.
    PickedColor.clear();
    QDialog::reject();
}

bool PickColorInto(Platform &platform, TForm6 &picker, ColorSwatch &swatch)
{
    platform.showModal(&picker);
    if (picker.PickedColor.isEmpty())
        return false;
    swatch.setColor(QColor(picker.PickedRed, picker.PickedGreen, picker.PickedBlue), picker.PickedColor);
    return true;
}

} // namespace velbrook
