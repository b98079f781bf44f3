/*
 * Lets the user mix a colour with three bars and returns it, or nothing when the dialog is
 * dismissed. ask stores the start colour and shows the dialog modally; showEvent then loads that
 * colour into the bars, and each bar change runs showColour to refresh the swatch and the hex
 * values. The bars hold the working colour, and m_picked is written from them when OK is pressed.
 * The two text functions at the top format components and whole colours, and PickColorInto joins
 * picker, text and swatch for callers.
 */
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

// Pads to two digits, so 10 becomes 0A and 255 becomes FF. The value must lie in 0 to 255, as a
// larger one would take more digits and break the six-digit colour.
QString hexComponent(int value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

// The double quotes are part of the result, ready for an attribute value: 255, 128, 0 gives
// "#FF8000".
QString quotedColor(int red, int green, int blue)
{
    return QStringLiteral("\"#%1%2%3\"").arg(hexComponent(red), hexComponent(green), hexComponent(blue));
}

namespace {

QScrollBar *componentBar(const char *name, QWidget *parent)
{
    auto *bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setObjectName(QString::fromLatin1(name));
    // Keeps each component to what QColor accepts and two hex digits can show.
    bar->setRange(0, 255);
    bar->setSingleStep(1);
    bar->setPageStep(16);
    bar->setValue(255);
    bar->setMinimumWidth(200);
    // Scroll bars take no keyboard focus by default; without this neither Tab nor the label
    // shortcuts could bring the arrow keys to a bar.
    bar->setFocusPolicy(Qt::StrongFocus);
    // Qt's scroll bars step the other way round by default; a colour bar grows to the right.
    bar->setInvertedControls(false);
    return bar;
}

} // namespace

ColourPicker::ColourPicker(Platform &platform, QWidget *parent) : QDialog(parent), m_platform(platform)
{
    setObjectName(QStringLiteral("colourPicker"));
    setWindowTitle(tr("Color"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    redLabel = label(tr("&R"), "redLabel", this);
    greenLabel = label(tr("&G"), "greenLabel", this);
    blueLabel = label(tr("&B"), "blueLabel", this);
    redBar = componentBar("redBar", this);
    greenBar = componentBar("greenBar", this);
    blueBar = componentBar("blueBar", this);
    redLabel->setBuddy(redBar);
    greenLabel->setBuddy(greenBar);
    blueLabel->setBuddy(blueBar);
    redValueLabel = label(QString(), "redValueLabel", this);
    greenValueLabel = label(QString(), "greenValueLabel", this);
    blueValueLabel = label(QString(), "blueValueLabel", this);
    colourSwatch = new ColorSwatch(this);
    colourSwatch->setObjectName(QStringLiteral("colourSwatch"));
    colourSwatch->setAccessibleName(tr("Color"));
    colourSwatch->setMinimumSize(64, 64);
    okButton = button(tr("OK"), "okButton", this);
    okButton->setDefault(true);
    cancelButton = button(tr("Cancel"), "cancelButton", this);

    // The style draws no focus on a scroll bar, so a keyboard user would not see which colour the
    // arrow keys change; a frame follows the focused bar.
    BarFocus = new QFocusFrame(this);
    BarFocus->setObjectName(QStringLiteral("BarFocus"));
    for (QScrollBar *bar : {redBar, greenBar, blueBar}) {
        connect(bar, &QScrollBar::valueChanged, this, &ColourPicker::showColour);
        // Feeds the focus changes of the bars to eventFilter, which moves BarFocus.
        bar->installEventFilter(this);
    }
    connect(okButton, &QPushButton::clicked, this, &ColourPicker::acceptColour);
    connect(cancelButton, &QPushButton::clicked, this, &ColourPicker::cancel);

    auto *layout = new QGridLayout(this);
    QLabel *names[] = {redLabel, greenLabel, blueLabel};
    QScrollBar *bars[] = {redBar, greenBar, blueBar};
    QLabel *values[] = {redValueLabel, greenValueLabel, blueValueLabel};
    for (int row = 0; row < 3; ++row) {
        layout->addWidget(names[row], row, 0);
        layout->addWidget(bars[row], row, 1);
        // Takes the shortcut mark out of a copy of the label text, so the description reads "R
        // value" and the label keeps its shortcut.
        values[row]->setAccessibleDescription(names[row]->text().remove(QLatin1Char('&')) + tr(" value"));
        // Reserves room for two wide letters, so the fixed-size dialog does not change width as
        // the digits change.
        values[row]->setMinimumWidth(values[row]->fontMetrics().horizontalAdvance(QStringLiteral("WW")));
        layout->addWidget(values[row], row, 2);
    }
    layout->addWidget(colourSwatch, 0, 3, 3, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons, 3, 0, 1, 4);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The bars got their values before the signals were connected, so the swatch and hex labels
    // need this first fill.
    showColour();
}

bool ColourPicker::eventFilter(QObject *watched, QEvent *event)
{
    // The cast relies on the filter being installed on the bars alone, which are widgets.
    if (event->type() == QEvent::FocusIn)
        BarFocus->setWidget(static_cast<QWidget *>(watched));
    else if (event->type() == QEvent::FocusOut && BarFocus->widget() == watched)
        BarFocus->setWidget(nullptr);
    // The event is passed on, so the bar still handles its own focus change.
    return QDialog::eventFilter(watched, event);
}

void ColourPicker::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
    focusFirstInput(this);
}

void ColourPicker::FormActivate()
{
    // Every showing starts at the colour asked for, whatever was picked before.
    redBar->setValue(m_start.red());
    greenBar->setValue(m_start.green());
    blueBar->setValue(m_start.blue());
    // A bar signals just when its value changes, so reopening with the same colour would otherwise
    // refresh nothing.
    showColour();
}

void ColourPicker::showColour()
{
    colourSwatch->setColor(QColor(redBar->value(), greenBar->value(), blueBar->value()));
    QLabel *values[] = {redValueLabel, greenValueLabel, blueValueLabel};
    QScrollBar *bars[] = {redBar, greenBar, blueBar};
    for (int n = 0; n < 3; ++n) {
        values[n]->setText(hexComponent(bars[n]->value()));
        // A screen reader reads the value beside the bar as the bar's own description.
        bars[n]->setAccessibleDescription(values[n]->text());
    }
}

void ColourPicker::acceptColour()
{
    // Must be set before accept, as ask returns m_picked once the showing ends.
    m_picked = QColor(redBar->value(), greenBar->value(), blueBar->value());
    accept();
}

void ColourPicker::cancel()
{
    reject();
}

void ColourPicker::reject()
{
    // Cancel, Escape and the close box: no colour.
    m_picked.reset();
    QDialog::reject();
}

std::optional<QColor> ColourPicker::ask(const QColor &start)
{
    // Has to precede showModal, because showEvent copies m_start into the bars while the dialog
    // opens.
    m_start = start;
    m_picked.reset();
    m_platform.showModal(this);
    return m_picked;
}

bool PickColorInto(ColourPicker &picker, ColorSwatch &swatch)
{
    const std::optional<QColor> colour = picker.ask();
    // A dismissed picker leaves the swatch with its earlier colour and text, and false tells the
    // caller nothing changed.
    if (!colour)
        return false;
    // The swatch gets the colour to paint together with its quoted text form.
    swatch.setColor(*colour, quotedColor(colour->red(), colour->green(), colour->blue()));
    return true;
}

} // namespace velbrook
