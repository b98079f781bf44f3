// Reads back a PDF file that Qt's printer wrote: its pages and the text on each, so a test can
// check what was printed. Knows only the few forms Qt writes.
#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

namespace velbrook {

// One entry per page, in page order; each holds the page's text, one line per text item drawn
// (a printed line), blanks as written. Empty when the file cannot be read.
QStringList pdfPageTexts(const QString &path);

// A glyph as drawn: the text it stands for and where it was put, in the printer's units from the
// printable area's top-left corner (y is the baseline).
struct PdfGlyph {
    QString text;
    QPointF at;
};

// One entry per page, in page order; each lists the page's glyphs in the order drawn.
QList<QList<PdfGlyph>> pdfPageGlyphs(const QString &path);

} // namespace velbrook
