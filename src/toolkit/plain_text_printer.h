// Prints lines of plain text in one font, top to bottom, a new page when a page is full; no
// header, footer, page number or colour.
#pragma once

#include <QString>
#include <functional>

class QFont;
class QPrinter;

namespace velbrook {

// Lines wider than the page wrap at its right edge (between words where it can), tabs stop
// every eight blanks. False when the print job failed (for example, a printer or file that
// cannot be opened).
bool printPlainText(QPrinter &printer, const QFont &font, int lineCount,
                    const std::function<QString(int)> &lineText);

} // namespace velbrook
