// A site check written out for other programs: an HTML report to read in a browser, and CSV for
// a spreadsheet.
#pragma once

#include "check/site_check.h"

#include <QByteArray>

namespace velbrook {

// One table per file, each file's name a link that opens it, outside links that a browser can
// follow; every text from the site escaped. UTF-8.
QByteArray siteReportHtml(const SiteCheck &check);

// File, line, column, kind and message, one problem or outside link a row, every cell quoted. A
// cell that a spreadsheet would take for a formula (it begins with =, +, -, @, a tab or a
// carriage return) starts with an apostrophe. UTF-8, CR LF line ends.
QByteArray siteReportCsv(const SiteCheck &check);

} // namespace velbrook
