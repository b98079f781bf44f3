// Reads back a PDF file that Qt's printer wrote: its pages and the text on each, so a test can
// check what was printed. Knows only the few forms Qt writes.
#pragma once

#include <QString>
#include <QStringList>

namespace velbrook {

// One entry per page, in page order; each holds the page's text, one line per text item drawn
// (a printed line), blanks as written. Empty when the file cannot be read.
QStringList pdfPageTexts(const QString &path);

} // namespace velbrook
