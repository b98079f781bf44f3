// The head lines and the body tag built from the header fields, and the fifteen-line page that
// New HTML document and Convert text to HTML write.
#pragma once

#include "header/header_fields.h"

#include <QString>

namespace velbrook {

QString titleLine(const QString &title);
// "<meta name=author content=\"...\">" and the like.
QString metaLine(const QString &name, const QString &content);
QString baseLine(const QString &base);
QString styleSheetLine(const QString &styleSheet);
QString refreshTag(int seconds, const QString &url);
// "<body" and the body attributes in their fixed order, whatever order they were set in.
QString bodyTag(const HeaderFields &fields);

// Text as page content: its "&", "<" and ">" written as "&amp;", "&lt;" and "&gt;", so that
// none of them is read as markup. Quotes need nothing outside attributes.
QString escapeText(const QString &text);

// The page: fifteen lines joined by "\r", none after the last. The base and style sheet lines
// stay empty while their fields are; bodyContent is the thirteenth line.
QString pageSkeleton(const HeaderFields &fields, const QString &appTitle, const QString &bodyContent);

} // namespace velbrook
