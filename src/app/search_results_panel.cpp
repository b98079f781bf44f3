/*
 * Lists what a folder search finds, as one row per file with its matching lines below, and asks to
 * go to a line when it is activated. Begin must come before a search's first results: it empties
 * the list and keeps the request, whose folder addFiles needs to shorten the paths. The search's
 * signals then drive the panel, with files added batch by batch and showCounts setting the summary
 * and the buttons from the running and the final counts.
 */
#include "app/search_results_panel.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velbrook {

namespace {

// What a line's row keeps: its file is its parent's.
constexpr int kMatchRole = Qt::UserRole;
constexpr int kPathRole = Qt::UserRole + 1;
// Where the match starts in the shown text and how long it is, kept in the text column because the
// delegate reads them from the index it paints.
constexpr int kShownFromRole = Qt::UserRole + 2;
constexpr int kShownLengthRole = Qt::UserRole + 3;

// Paints a line's text with its match marked as selected text is, so it shows in any colours.
class MarkedLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QVariant from = index.data(kShownFromRole);
        // Rows of files and notes have no match stored and are painted in the usual way.
        if (!from.isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString text = item.text;
        // With its text cleared, the style draws only the row's background, selection and focus;
        // the text follows below in three pieces. For "a cat sat" with a match from 2 of length 3
        // these are "a ", "cat" and " sat".
        item.text.clear();
        item.widget->style()->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
        const int markFrom = from.toInt();
        const int markLength = index.data(kShownLengthRole).toInt();
        const QRect area = option.rect.adjusted(4, 0, -4, 0);
        const QFontMetrics metrics(item.font);
        const QString before = text.left(markFrom);
        const QString mark = text.mid(markFrom, markLength);
        const int markX = area.left() + metrics.horizontalAdvance(before);
        const int markWidth = metrics.horizontalAdvance(mark);
        painter->save();
        painter->setFont(item.font);
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette &palette = option.palette;
        painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(area, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, before);
        const QRect markRect(markX, area.top(), markWidth, area.height());
        // On a selected row the colours are swapped, since a mark in the highlight colour would
        // vanish against the row's own highlight.
        painter->fillRect(markRect, selected ? palette.color(QPalette::Base) : palette.color(QPalette::Highlight));
        painter->setPen(palette.color(selected ? QPalette::Text : QPalette::HighlightedText));
        painter->drawText(markRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, mark);
        painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        // Moves the left edge to where the mark ends, so the rest of the line follows it directly.
        painter->drawText(area.adjusted(markX + markWidth - area.left(), 0, 0, 0),
                          Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text.mid(markFrom + markLength));
        painter->restore();
    }
};

// Tabs and other control characters would draw as boxes or wide gaps.
QString shownLine(const QString &text)
{
    // Each character is replaced by exactly one space, never removed, so the match's start and
    // length still fit the shown text.
    QString shown = text;
    for (QChar &c : shown) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    return shown;
}

QString counted(qsizetype n, const char *one, const char *many)
{
    return SearchResultsPanel::tr(n == 1 ? one : many).arg(n);
}

} // namespace

SearchResultsPanel::SearchResultsPanel(FolderSearch &search, QWidget *parent)
    : QDockWidget(tr("Search results"), parent), m_search(search)
{
    setObjectName(QStringLiteral("SearchResultsPanel"));
    setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea);
    auto *body = new QWidget(this);
    Summary = new QLabel(body);
    Summary->setObjectName(QStringLiteral("Summary"));
    Summary->setTextFormat(Qt::PlainText);
    StopButton = new QPushButton(tr("&Stop"), body);
    StopButton->setObjectName(QStringLiteral("StopButton"));
    StopButton->setEnabled(false);
    ReplaceButton = new QPushButton(tr("&Replace..."), body);
    ReplaceButton->setObjectName(QStringLiteral("ReplaceButton"));
    ReplaceButton->setEnabled(false);
    ResultList = new QTreeWidget(body);
    ResultList->setObjectName(QStringLiteral("ResultList"));
    ResultList->setAccessibleName(tr("Search results"));
    ResultList->setHeaderLabels({tr("Line"), tr("Text")});
    ResultList->setUniformRowHeights(true);
    ResultList->setAllColumnsShowFocus(true);
    ResultList->header()->setStretchLastSection(true);
    // A view does not take ownership of its delegate, so the list is also made its parent.
    ResultList->setItemDelegateForColumn(1, new MarkedLineDelegate(ResultList));
    auto *top = new QHBoxLayout;
    top->addWidget(Summary, 1);
    top->addWidget(StopButton);
    top->addWidget(ReplaceButton);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(ResultList);
    setWidget(body);

    // Stop goes straight to the search. The button stays enabled until showCounts is called for
    // the finished signal.
    connect(StopButton, &QPushButton::clicked, &m_search, &FolderSearch::stop);
    connect(ReplaceButton, &QPushButton::clicked, this, &SearchResultsPanel::ReplaceRequested);
    connect(&m_search, &FolderSearch::found, this, &SearchResultsPanel::addFiles);
    connect(&m_search, &FolderSearch::counted, this, [this](const FolderSearchCounts &counts) { showCounts(counts, true); });
    connect(&m_search, &FolderSearch::finished, this,
            [this](const FolderSearchCounts &counts, bool stopped) { showCounts(counts, false, stopped); });
    // Enter, and a double click in every style.
    connect(ResultList, &QTreeWidget::itemActivated, this, &SearchResultsPanel::activated);
}

// Clears the last search's results and shows zero counts as a running search, which enables Stop
// and disables Replace until the search has finished.
void SearchResultsPanel::Begin(const FolderSearchRequest &request)
{
    m_request = request;
    m_request.openTexts.clear(); // copies of whole pages, needed no more
    m_found.clear();
    ResultList->clear();
    showCounts({}, true);
}

// Called once for each batch, so it adds to the rows and to m_found and never clears them; Begin
// does that.
void SearchResultsPanel::addFiles(const QList<FileMatches> &files)
{
    QList<QTreeWidgetItem *> items;
    const QDir folder(m_request.folder);
    m_found.append(files);
    for (const FileMatches &file : files) {
        QString name = QDir::toNativeSeparators(folder.relativeFilePath(file.path));
        if (file.openPage)
            name = tr("%1 (as open in the editor)").arg(name);
        auto *fileItem = new QTreeWidgetItem(QStringList{QString(), name + QStringLiteral(": ") + counted(file.matches.size(), "%1 match", "%1 matches")});
        fileItem->setFirstColumnSpanned(true);
        fileItem->setData(0, kPathRole, file.path);
        fileItem->setToolTip(1, file.path);
        for (const LineMatch &match : file.matches) {
            auto *line = new QTreeWidgetItem(fileItem, QStringList{QString::number(match.line + 1), shownLine(match.lineText)});
            line->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
            // The whole match is kept with the row, so activated can pass it on without searching
            // m_found.
            line->setData(0, kMatchRole, QVariant::fromValue(match));
            line->setData(1, kShownFromRole, match.shownFrom);
            line->setData(1, kShownLengthRole, match.shownLength);
        }
        if (!file.note.isEmpty())
            new QTreeWidgetItem(fileItem, QStringList{QString(), file.note});
        items.append(fileItem);
    }
    ResultList->addTopLevelItems(items);
    // Expanding works only on items that are already in the list, so it has to wait until they
    // have been added.
    for (QTreeWidgetItem *item : std::as_const(items))
        item->setExpanded(true);
    // The first line found is ready for Enter.
    if (!ResultList->currentItem() && !items.isEmpty() && items.first()->childCount() > 0)
        ResultList->setCurrentItem(items.first()->child(0));
}

void SearchResultsPanel::showCounts(const FolderSearchCounts &counts, bool running, bool stopped)
{
    StopButton->setEnabled(running);
    // Replacing is offered only once the search is over, whether it ended by itself or was
    // stopped, and only if a file matched.
    ReplaceButton->setEnabled(!running && counts.matched > 0);
    QStringList parts{counted(counts.searched, "%1 file searched", "%1 files searched"),
                      tr("%1 with matches").arg(counts.matched), counted(counts.matches, "%1 match", "%1 matches")};
    if (counts.skipped() > 0)
        parts.append(tr("%1 skipped").arg(counts.skipped()));
    QString text = parts.join(QStringLiteral(", "));
    if (counts.capped)
        text += tr(" (the first %1 are listed)").arg(FolderSearch::kMostListed);
    if (running)
        text = tr("Searching: %1").arg(text);
    else if (stopped)
        text = tr("Stopped: %1").arg(text);
    // The summary mentions skipped files only when there are some; the tooltip always gives the
    // counts by reason.
    Summary->setText(text);
    Summary->setToolTip(tr("Skipped: %1 binary, %2 unreadable, %3 too large; %4 folders could not be read")
                            .arg(counts.binary).arg(counts.unreadable).arg(counts.tooLarge).arg(counts.folders));
}

void SearchResultsPanel::activated(QTreeWidgetItem *item)
{
    // Only rows of lines hold a match, so activating a file's row or a note does nothing. The path
    // comes from the parent, where addFiles stored it.
    const QVariant match = item->data(0, kMatchRole);
    if (!match.isValid() || !item->parent())
        return;
    emit GoTo(item->parent()->data(0, kPathRole).toString(), match.value<LineMatch>());
}

} // namespace velbrook
