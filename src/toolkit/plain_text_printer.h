// Prints lines of plain text in one font, top to bottom, a new page when a page is full; no
// header, footer, page number or colour.
#pragma once

#include <QFont>
#include <QString>
#include <functional>

class QPrinter;

namespace velbrook {

// The font a page's source is printed in: the editor's font, or the system's fixed-width font
// when the editor's font is a fixed-width one, at the editor's size; either without optional
// ligatures or kerning, so "fi" in markup prints as the two letters typed. Scripts are still
// shaped as they must be (Arabic letters join).
QFont printingFont(const QFont &editorFont);

// Lines wider than the page wrap at its right edge (between words where it can), tabs stop
// where the editor's do: every `tabWidth` blanks of the font. False when the print job failed
// (for example, a printer or file that cannot be opened).
bool printPlainText(QPrinter &printer, const QFont &font, int tabWidth, int lineCount,
                    const std::function<QString(int)> &lineText);

} // namespace velbrook
