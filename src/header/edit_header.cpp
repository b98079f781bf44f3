#include "header/edit_header.h"

#include "editor/plus_memo.h"
#include "header/header_dialog.h"
#include "header/page_skeleton.h"

#include <QLineEdit>
#include <algorithm>
#include <array>

namespace velbrook {

namespace {

// The items the page is searched for to fill the dialog: the text searched, the length of the
// closing text cut from the end of the found line, and the box that takes the rest.
struct BoxItem {
    const char *search;
    int closingLength;
    QLineEdit *TForm12::*box;
};

const BoxItem kBoxItems[] = {
    {"<title>", 8, &TForm12::Edit5},
    {"<meta name=author content=\"", 2, &TForm12::Edit1},
    {"<meta name=keywords content=\"", 2, &TForm12::Edit2},
    {"<meta name=description content=\"", 2, &TForm12::Edit3},
    {"<base href=", 1, &TForm12::Edit6},
    {"<link rel=stylesheet href=\"", 18, &TForm12::Edit7},
};

// The head lines a page without a title line gets, in the order they are inserted.
enum Mark { Title, Author, Keywords, Description, Base, StyleSheet, MarkCount };
using Marks = std::array<bool, MarkCount>;

// An item the rewrite recognises on a line by its opening text (case-sensitive). The part
// between the opening and the closing text takes the field; for the refresh, the whole tag.
struct RewrittenItem {
    const char *opening;
    const char *closing;
    QString HeaderFields::*field;
    bool wholeTag;
    int mark; // -1: a missing item of this kind is never added
};

const RewrittenItem kRewrittenItems[] = {
    {"<title>", "</title>", &HeaderFields::HeaderTitle, false, Title},
    {"<meta name=author content=\"", "\">", &HeaderFields::HeaderAuthor, false, Author},
    {"meta name=keywords content=\"", "\">", &HeaderFields::HeaderKeywords, false, Keywords},
    {"meta name=description content=\"", "\">", &HeaderFields::HeaderDescription, false, Description},
    {"<base href=", ">", &HeaderFields::HeaderBase, false, Base},
    {"<meta http-equiv=\"refresh\" content=\"", ">", &HeaderFields::HeaderRefresh, true, -1},
    {"<link rel=stylesheet href=\"", "\" type=\"text/css\">", &HeaderFields::HeaderStyleSheet, false, StyleSheet},
};

QString missingLine(Mark mark, const HeaderFields &fields)
{
    switch (mark) {
    case Title: return titleLine(fields.HeaderTitle);
    case Author: return metaLine(QStringLiteral("author"), fields.HeaderAuthor);
    case Keywords: return metaLine(QStringLiteral("keywords"), fields.HeaderKeywords);
    case Description: return metaLine(QStringLiteral("description"), fields.HeaderDescription);
    case Base: return baseLine(fields.HeaderBase);
    case StyleSheet: return styleSheetLine(fields.HeaderStyleSheet);
    case MarkCount: break;
    }
    return QString();
}

// The editor counts a character outside the basic plane as one, a QString as two units.
int characters(QStringView text)
{
    return int(text.size() - std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLowSurrogate(); }));
}

// Replaces the units from..to of the line, whose text is given, leaving the caret after the
// replacement; from == to inserts.
void replaceInLine(TPlusMemo &memo, int line, const QString &text, qsizetype from, qsizetype to,
                   const QString &replacement)
{
    memo.SetCaretLine(line);
    memo.SetCaretColumn(characters(QStringView(text).first(from)));
    memo.SetSelectionLength(characters(QStringView(text).sliced(from, to - from)));
    memo.ReplaceSelection(replacement);
}

// First scan: every recognised item on every line takes its field. Gives the items found.
Marks rewriteItems(TPlusMemo &memo, const HeaderFields &fields)
{
    Marks marks{};
    const int lineCount = memo.LineCount();
    for (int line = 0; line < lineCount; ++line) {
        QString text = memo.LineText(line);
        for (const RewrittenItem &item : kRewrittenItems) {
            const QLatin1String opening(item.opening);
            const qsizetype start = text.indexOf(opening);
            if (start < 0)
                continue;
            // An item without its closing text after it on the line is there, but left as it is.
            if (item.mark >= 0)
                marks[item.mark] = true;
            const QLatin1String closing(item.closing);
            const qsizetype end = text.indexOf(closing, start + opening.size());
            if (end < 0)
                continue;
            if (item.wholeTag)
                replaceInLine(memo, line, text, start, end + closing.size(), fields.*item.field);
            else
                replaceInLine(memo, line, text, start + opening.size(), end, fields.*item.field);
            text = memo.LineText(line);
        }
    }
    return marks;
}

// Puts the missing head lines right before the first "</head>" of the line; false without one.
bool insertMissingLines(TPlusMemo &memo, int line, const Marks &marks, const HeaderFields &fields)
{
    const QString text = memo.LineText(line);
    const qsizetype head = text.indexOf(QLatin1String("</head>"), 0, Qt::CaseInsensitive);
    if (head < 0)
        return false;
    QString lines;
    for (int mark = Title; mark < MarkCount; ++mark) {
        if (!marks[mark])
            lines += missingLine(Mark(mark), fields) + QLatin1Char('\r');
    }
    replaceInLine(memo, line, text, head, head, lines);
    return true;
}

// Replaces the first body tag on the caret's line with one built from the fields and a line
// break. A tag whose ">" is not on its line is left as it is.
void rebuildBodyTag(TPlusMemo &memo, const HeaderFields &fields)
{
    const int line = memo.CaretLine();
    const QString text = memo.LineText(line);
    const qsizetype start = text.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive);
    const qsizetype end = start < 0 ? -1 : text.indexOf(QLatin1Char('>'), start);
    if (end < 0)
        return;
    replaceInLine(memo, line, text, start, end + 1, bodyTag(fields) + QLatin1Char('\r'));
}

} // namespace

void FillHeaderBoxes(TPlusMemo &memo, TForm12 &dialog)
{
    for (const BoxItem &item : kBoxItems) {
        const QLatin1String search(item.search);
        if (!memo.SearchText(search, true, false))
            continue;
        const QString line = memo.LineText(memo.CaretLine());
        const qsizetype kept = line.size() - search.size() - item.closingLength;
        (dialog.*item.box)->setText(kept > 0 ? line.mid(search.size(), kept) : QString());
    }
}

void RewriteHeader(TPlusMemo &memo, const HeaderFields &fields)
{
    Marks marks = rewriteItems(memo, fields);

    // Second scan. Each line may get the missing head lines (once, at the first "</head>") and
    // the next body tag after the caret. A search for that tag that finds nothing finds nothing
    // again until the caret moves, so it is not repeated for the lines after.
    const int lineCount = memo.LineCount();
    bool noBodyAfterCaret = false;
    for (int line = 0; line < lineCount && !(marks[Title] && noBodyAfterCaret); ++line) {
        if (!marks[Title] && insertMissingLines(memo, line, marks, fields)) {
            marks[Title] = true;
            noBodyAfterCaret = false;
        }
        if (noBodyAfterCaret)
            continue;
        if (memo.SearchText(QStringLiteral("<body"), true, false))
            rebuildBodyTag(memo, fields);
        else
            noBodyAfterCaret = true;
    }
}

} // namespace velbrook
