/*
 * Paints one colour in a sunken panel. Every change goes through setColor(), which stores the
 * colour with its text, renews the accessible description and schedules a repaint; paintEvent()
 * then draws from what was stored.
 */
#include "toolkit/color_swatch.h"

#include <QPainter>

namespace velbrook {

ColorSwatch::ColorSwatch(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAccessibleDescription(noColorDescription());
}

QString ColorSwatch::noColorDescription()
{
    return tr("no colour");
}

void ColorSwatch::setColor(const QColor &color, const QString &text)
{
    m_color = color;
    m_text = text;
    // A screen reader cannot see the panel; it reads the colour's value instead.
    setAccessibleDescription(color.isValid() ? color.name(QColor::HexRgb).toUpper() : noColorDescription());
    update();
}

void ColorSwatch::clearColor()
{
    setColor(QColor());
}

QSize ColorSwatch::sizeHint() const
{
    return QSize(40, 24);
}

void ColorSwatch::paintEvent(QPaintEvent *event)
{
    {
        // The inner scope ends this painter before QFrame::paintEvent() opens its own on the same
        // widget to draw the frame.
        QPainter painter(this);
        painter.fillRect(contentsRect(), hasColor() ? m_color : palette().color(QPalette::Button));
    }
    QFrame::paintEvent(event);
}

} // namespace velbrook
