#include "toolkit/plain_text_printer.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>

namespace velbrook {

namespace {

// The tab stop distance for laying out lines on the printer. QTextLayout multiplies the distance
// it is given by the ratio of the device's resolution to the screen's (as if it were in screen
// pixels), a ratio no public call gives; so one tab is laid out and the distance scaled by how
// far it reached.
qreal tabStopDistance(const QFont &printFont, QPrinter &printer, int tabWidth)
{
    const qreal wanted = tabWidth * QFontMetricsF(printFont, &printer).horizontalAdvance(QLatin1Char(' '));
    QTextOption option;
    option.setTabStopDistance(wanted);
    QTextLayout tab(QStringLiteral("\t"), printFont, &printer);
    tab.setTextOption(option);
    tab.beginLayout();
    const QTextLine line = tab.createLine();
    tab.endLayout();
    const qreal reached = line.cursorToX(1);
    return reached > 0 ? wanted * wanted / reached : wanted;
}

} // namespace

QFont printingFont(const QFont &editorFont)
{
    QFont font = editorFont;
    if (QFontInfo(editorFont).fixedPitch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        if (editorFont.pointSizeF() > 0)
            font.setPointSizeF(editorFont.pointSizeF());
        else if (editorFont.pixelSize() > 0)
            font.setPixelSize(editorFont.pixelSize());
    }
    // Qt 6.4 has no switch for single typographic features, but it leaves out the optional
    // ligatures of any font that has a letter spacing set; 100 per cent keeps every advance as
    // it is. Ligatures a script cannot do without (Arabic lam-alef) stay.
    font.setLetterSpacing(QFont::PercentageSpacing, 100);
    font.setKerning(false);
    return font;
}

bool printPlainText(QPrinter &printer, const QFont &font, int tabWidth, int lineCount,
                    const std::function<QString(int)> &lineText)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // Sized for the printer's resolution; the painter's origin is the printable area's corner.
    const QFont printFont(font, &printer);
    const qreal pageWidth = printer.width();
    const qreal pageHeight = printer.height();

    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(tabStopDistance(printFont, printer, tabWidth));

    qreal y = 0;
    for (int n = 0; n < lineCount; ++n) {
        QTextLayout layout(lineText(n), printFont, &printer);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
            row.setLineWidth(pageWidth);
            row.setPosition(QPointF(0, 0));
        }
        layout.endLayout();
        for (int r = 0; r < layout.lineCount(); ++r) {
            const QTextLine row = layout.lineAt(r);
            if (y > 0 && y + row.height() > pageHeight) {
                if (!printer.newPage())
                    return false;
                y = 0;
            }
            row.draw(&painter, QPointF(0, y));
            y += row.height();
        }
    }
    return painter.end() && printer.printerState() != QPrinter::Error;
}

} // namespace velbrook
