/*
 * Shows the findings of a page check, the misspelt words and a site check as rows of three lists,
 * and turns what the user does with a row into a signal carrying its place. Rows keep their line,
 * column, kind and topic as hidden data in the first column, so activating or filtering them by
 * kind works in whatever order they are sorted. Misspelt words arrive apart from the checks, are
 * kept in m_spelling and are put back whenever the problem list is refilled. A refill ends with a
 * filter pass, because a row can be hidden only once it is in a list.
 */
#include "app/problems_panel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velbrook {

namespace {

// Where a row leads, from 0, kept in the first column's data.
constexpr int kLineRole = Qt::UserRole;
constexpr int kColumnRole = Qt::UserRole + 1;
// What a row is, for the filter: its ProblemKind (kOutsideLink for an outside link) and its
// ProblemTopic.
constexpr int kKindRole = Qt::UserRole + 2;
constexpr int kTopicRole = Qt::UserRole + 3;
// The file of a row of the site list.
constexpr int kPathRole = Qt::UserRole + 4;
constexpr int kOutsideLink = -1;
// The row's place in the text's order, kept while no column is sorted.
constexpr int kOrderRole = Qt::UserRole + 5;
// What the program can do about the row's problem: its ProblemFix.
constexpr int kFixRole = Qt::UserRole + 6;

// Numbers the rows upwards from first in the order given; Row compares these numbers while no
// column is sorted. Only siblings are compared with each other, so the rows of each file's group
// can start again from 0.
void numberRows(const QList<QTreeWidgetItem *> &rows, int first)
{
    for (QTreeWidgetItem *row : rows)
        row->setData(0, kOrderRole, first++);
}

// Sorts numbers as numbers ("9" before "10") and words as the user's language does.
class Row : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    bool operator<(const QTreeWidgetItem &other) const override
    {
        // The sort column is -1 until a header has been clicked, because makeList leaves sorting
        // off and no sort indicator is shown.
        const int column = treeWidget() ? treeWidget()->sortColumn() : -1;
        if (column < 0) {
            // Unsorted, the view may still hold a descending order: the text's order wins.
            const bool descending = treeWidget()->header()->sortIndicatorOrder() == Qt::DescendingOrder;
            // A descending sort puts the greater row first, so the comparison is turned round to
            // keep the text's order: of rows 0 and 1, row 0 then counts as the greater and still
            // comes first.
            const int mine = data(0, kOrderRole).toInt();
            const int theirs = other.data(0, kOrderRole).toInt();
            return descending ? theirs < mine : mine < theirs;
        }
        bool mine = false;
        bool theirs = false;
        // Both texts must be whole numbers to be compared as numbers. An empty cell, such as a
        // file's group row has under Line, fails toInt and sends the pair to the word comparison.
        const int a = text(column).toInt(&mine);
        const int b = other.text(column).toInt(&theirs);
        if (mine && theirs)
            return a < b;
        return text(column).localeAwareCompare(other.text(column)) < 0;
    }
};

// The parent owns the list. The name is a fixed object name, while the accessible name and the
// headers are passed in already translated.
QTreeWidget *makeList(const char *name, const QString &accessibleName, const QStringList &headers, QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setAccessibleName(accessibleName);
    list->setHeaderLabels(headers);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->header()->setStretchLastSection(true);
    // Rows come in the order of the text until a column's header is clicked: sorting is
    // turned on then, by that column.
    list->header()->setSectionsClickable(true);
    // Acts on the first click only; once sorting is on, the view follows its header by itself. The
    // indicator is set first because setSortingEnabled sorts at once by the column and order the
    // indicator holds.
    QObject::connect(list->header(), &QHeaderView::sectionClicked, list, [list](int section) {
        if (list->isSortingEnabled())
            return;
        list->header()->setSortIndicator(section, Qt::AscendingOrder);
        list->setSortingEnabled(true);
    });
    return list;
}

// A row: its line and column (from 0) where lead columns stand before them.
QTreeWidgetItem *makeRow(int line, int column, const QStringList &rest, int kind, ProblemTopic topic,
                         const QStringList &lead = {})
{
    auto *item = new Row(lead + QStringList{QString::number(line + 1), QString::number(column + 1)} + rest);
    item->setData(0, kLineRole, line);
    item->setData(0, kColumnRole, column);
    item->setData(0, kKindRole, kind);
    item->setData(0, kTopicRole, int(topic));
    // The numbers follow the lead columns, so lead.size() is the index of the line's cell: 0 in
    // the page's lists, 1 in the site list, whose first column is the file.
    item->setTextAlignment(int(lead.size()), Qt::AlignRight | Qt::AlignVCenter);
    item->setTextAlignment(int(lead.size()) + 1, Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Borrows the panel's tr so that these free functions look up their words in the same translation
// context as the panel. A kind outside the switch gives an empty text.
QString kindName(ProblemKind kind)
{
    switch (kind) {
    case ProblemKind::Error:
        return ProblemsPanel::tr("error");
    case ProblemKind::Warning:
        return ProblemsPanel::tr("warning");
    case ProblemKind::Spelling:
        return ProblemsPanel::tr("spelling");
    }
    return QString();
}

// Only rows made here carry a fix. Outside links and misspelt words are built by makeRow directly
// and have no kFixRole data.
QTreeWidgetItem *problemRow(const Problem &problem, const QStringList &lead = {})
{
    QTreeWidgetItem *row = makeRow(problem.line, problem.column, {kindName(problem.kind), problem.message},
                                   int(problem.kind), problem.topic, lead);
    row->setData(0, kFixRole, int(problem.fix));
    return row;
}

// Only 1 takes the singular, so 0 would read as a plural; the callers leave out counts of 0 before
// they get here.
QString counted(qsizetype n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(ProblemsPanel::tr(n == 1 ? one : many));
}

// "2 errors, 1 warning": the problems of a check, counted.
QStringList problemCounts(const PageCheck &check)
{
    qsizetype errors = 0;
    for (const Problem &problem : check.problems)
        errors += problem.kind == ProblemKind::Error;
    // Whatever is not an error counts as a warning: 5 problems with 2 errors give "2 errors, 3
    // warnings".
    const qsizetype warnings = check.problems.size() - errors;
    QStringList parts;
    if (errors > 0)
        parts.append(counted(errors, "error", "errors"));
    if (warnings > 0)
        parts.append(counted(warnings, "warning", "warnings"));
    return parts;
}

// "2 errors, 1 warning, 3 outside links": what a file's group row says of it.
QString fileSummary(const PageCheck &check)
{
    // A file with neither problems nor outside links gets an empty summary, unlike problemSummary,
    // which then says so in words.
    QStringList parts = problemCounts(check);
    if (!check.outsideLinks.isEmpty())
        parts.append(counted(check.outsideLinks.size(), "outside link", "outside links"));
    return parts.join(QStringLiteral(", "));
}

} // namespace

// Outside links are not problems and do not count here: a page with nothing but outside links
// still gives "No problems".
QString problemSummary(const PageCheck &check)
{
    const QStringList parts = problemCounts(check);
    return parts.isEmpty() ? ProblemsPanel::tr("No problems") : parts.join(QStringLiteral(", "));
}

ProblemsPanel::ProblemsPanel(QWidget *parent) : QDockWidget(tr("Problems"), parent)
{
    setObjectName(QStringLiteral("ProblemsPanel"));
    setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea);
    auto *body = new QWidget(this);
    Note = new QLabel(body);
    Note->setObjectName(QStringLiteral("Note"));
    Note->setWordWrap(true);
    Note->hide();
    Tabs = new QTabWidget(body);
    Tabs->setObjectName(QStringLiteral("Tabs"));
    ProblemList = makeList("ProblemList", tr("Problems"), {tr("Line"), tr("Column"), tr("Kind"), tr("Message")},
                           Tabs);
    OutsideLinkList = makeList("OutsideLinkList", tr("Outside links"), {tr("Line"), tr("Column"), tr("Address")}, Tabs);
    // The order of the addTab calls is relied on elsewhere: ShowCheck, fillSpellingRows and
    // ShowSiteCheck address the tabs by index, 0 for problems, 1 for outside links and 2 for the
    // site.
    Tabs->addTab(ProblemList, tr("Problems"));
    Tabs->addTab(OutsideLinkList, tr("Outside links"));

    auto *site = new QWidget(Tabs);
    SiteList = makeList("SiteList", tr("Site"), {tr("File"), tr("Line"), tr("Column"), tr("Kind"), tr("Message")}, site);
    SiteList->setRootIsDecorated(true);
    SiteProgress = new QProgressBar(site);
    SiteProgress->setObjectName(QStringLiteral("SiteProgress"));
    SiteProgress->hide();
    StopButton = new QPushButton(tr("Stop"), site);
    StopButton->setObjectName(QStringLiteral("StopButton"));
    StopButton->hide();
    ExportHtmlButton = new QPushButton(tr("Export as &HTML..."), site);
    ExportHtmlButton->setObjectName(QStringLiteral("ExportHtmlButton"));
    ExportCsvButton = new QPushButton(tr("Export as CS&V..."), site);
    ExportCsvButton->setObjectName(QStringLiteral("ExportCsvButton"));
    // There is no site result to export yet; the first ShowSiteCheck enables both buttons.
    for (QPushButton *button : {ExportHtmlButton, ExportCsvButton})
        button->setEnabled(false);
    // The click only passes the wish on. The progress bar and this button stay visible until
    // ShowSiteCheck hides them.
    connect(StopButton, &QPushButton::clicked, this, &ProblemsPanel::StopRequested);
    connect(ExportHtmlButton, &QPushButton::clicked, this, [this] { emit ExportRequested(true); });
    connect(ExportCsvButton, &QPushButton::clicked, this, [this] { emit ExportRequested(false); });
    auto *siteBar = new QHBoxLayout;
    siteBar->addWidget(SiteProgress, 1);
    siteBar->addWidget(StopButton);
    siteBar->addStretch();
    siteBar->addWidget(ExportHtmlButton);
    siteBar->addWidget(ExportCsvButton);
    auto *siteLayout = new QVBoxLayout(site);
    siteLayout->setContentsMargins(0, 0, 0, 0);
    siteLayout->addLayout(siteBar);
    siteLayout->addWidget(SiteList);
    Tabs->addTab(site, tr("Site"));

    SpellingShown = new QCheckBox(tr("Show spelling"), body);
    SpellingShown->setObjectName(QStringLiteral("SpellingShown"));
    // Checked before the signal is connected: toggled would otherwise run fillSpellingRows, which
    // ends in offerFixes and needs SizeFromFileAction, still null at this point.
    SpellingShown->setChecked(true);
    connect(SpellingShown, &QCheckBox::toggled, this, &ProblemsPanel::fillSpellingRows);
    KindFilter = new QComboBox(body);
    KindFilter->setObjectName(QStringLiteral("KindFilter"));
    // The entries must stay in the order of the Kinds enum, since passes casts the box's index to
    // it. Adding them to the empty box selects the first, so the filter starts at all kinds.
    KindFilter->addItems({tr("All kinds"), tr("Errors"), tr("Warnings"), tr("Links"), tr("Images"), tr("Spelling")});
    auto *kindLabel = new QLabel(tr("&Show:"), body);
    kindLabel->setBuddy(KindFilter);
    TextFilter = new QLineEdit(body);
    TextFilter->setObjectName(QStringLiteral("TextFilter"));
    TextFilter->setClearButtonEnabled(true);
    auto *textLabel = new QLabel(tr("&Filter:"), body);
    textLabel->setBuddy(TextFilter);
    connect(KindFilter, &QComboBox::currentIndexChanged, this, &ProblemsPanel::applyFilter);
    connect(TextFilter, &QLineEdit::textChanged, this, &ProblemsPanel::applyFilter);
    auto *filters = new QHBoxLayout;
    filters->addWidget(kindLabel);
    filters->addWidget(KindFilter);
    filters->addWidget(textLabel);
    filters->addWidget(TextFilter, 1);
    filters->addWidget(SpellingShown);

    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Note);
    layout->addLayout(filters);
    layout->addWidget(Tabs);
    setWidget(body);

    // Enter and double-click both activate a row.
    for (QTreeWidget *list : {ProblemList, OutsideLinkList})
        connect(list, &QTreeWidget::itemActivated, this, &ProblemsPanel::activated);
    // Rows of the site list need a handler of their own, because their place is in a named file
    // and not in the page being edited.
    connect(SiteList, &QTreeWidget::itemActivated, this, &ProblemsPanel::siteActivated);

    // A right click makes its row the current one, whose fix the menu offers.
    SizeFromFileAction = new QAction(tr("Size from file"), ProblemList);
    SizeFromFileAction->setObjectName(QStringLiteral("SizeFromFileAction"));
    SizeFromFileAction->setVisible(false);
    ProblemList->addAction(SizeFromFileAction);
    ProblemList->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(ProblemList, &QTreeWidget::currentItemChanged, this, &ProblemsPanel::offerFixes);
    connect(SizeFromFileAction, &QAction::triggered, this, [this] {
        // The current row is checked again when the action fires, so the signal is sent only for a
        // row that offers this very fix.
        if (const QTreeWidgetItem *item = ProblemList->currentItem();
            item && item->data(0, kFixRole).toInt() == int(ProblemFix::SizeFromFile))
            emit SizeFromFile(item->data(0, kLineRole).toInt(), item->data(0, kColumnRole).toInt());
    });
}

// Replaces the page's problems and outside links. The words last given to ShowSpelling are kept
// and listed again, so a new check does not lose them.
void ProblemsPanel::ShowCheck(const PageCheck &check)
{
    ProblemList->clear();
    QList<QTreeWidgetItem *> rows;
    rows.reserve(check.problems.size());
    for (const Problem &problem : check.problems)
        rows.append(problemRow(problem));
    numberRows(rows, 0);
    ProblemList->addTopLevelItems(rows);
    // The problems must be in the list by now: this call adds the words, counts the rows for the
    // tab's title, filters the list and refreshes the context menu.
    fillSpellingRows();
    OutsideLinkList->clear();
    rows.clear();
    for (const OutsideLink &link : check.outsideLinks)
        rows.append(makeRow(link.line, link.column, {link.address}, kOutsideLink, ProblemTopic::Link));
    numberRows(rows, 0);
    OutsideLinkList->addTopLevelItems(rows);
    filterList(OutsideLinkList);
    Tabs->setTabText(1, tr("Outside links (%1)").arg(check.outsideLinks.size()));
    // This replaces whatever note was showing, or hides it when local files were checked, so a
    // caller with a different note must call ShowNote after ShowCheck.
    ShowNote(check.localFilesChecked ? QString() : tr(kNoFolderNote));
}

// Keeps the whole list, though only the first kMostSpellingRows words become rows, so that the
// check box can take them away and bring them back without a new spelling run.
void ProblemsPanel::ShowSpelling(const QList<Problem> &words)
{
    m_spelling = words;
    fillSpellingRows();
}

// Takes out the old spelling rows and adds those now wanted. New ones are numbered from 1 << 24
// (16,777,216), far above the problems, which count from 0.
void ProblemsPanel::fillSpellingRows()
{
    // The list may be sorted: the words are found by their kind, not at its end.
    for (int row = ProblemList->topLevelItemCount() - 1; row >= 0; --row) {
        // The loop runs from the last row to the first because taking a row moves up those below
        // it. A taken row no longer belongs to the list and has to be deleted here.
        if (ProblemList->topLevelItem(row)->data(0, kKindRole).toInt() == int(ProblemKind::Spelling))
            delete ProblemList->takeTopLevelItem(row);
    }
    QList<QTreeWidgetItem *> rows;
    if (SpellingShown->isChecked()) {
        // The minimum keeps first() within the list: 1,500 words give 1,000 rows, 40 words give
        // 40.
        for (const Problem &word : std::as_const(m_spelling).first(std::min<qsizetype>(m_spelling.size(), kMostSpellingRows)))
            rows.append(makeRow(word.line, word.column, {tr("spelling"), word.message}, int(ProblemKind::Spelling),
                                ProblemTopic::Markup));
    }
    // After the problems, however the list is sorted.
    numberRows(rows, 1 << 24);
    ProblemList->addTopLevelItems(rows);
    // Counted before the filter runs, so the title tells how many rows the list holds, spelling
    // included, and not how many are visible.
    Tabs->setTabText(0, tr("Problems (%1)").arg(ProblemList->topLevelItemCount()));
    filterList(ProblemList);
    offerFixes();
}

// Runs when the current row changes and after a refill, which may have removed the row the action
// was offered for.
void ProblemsPanel::offerFixes()
{
    const QTreeWidgetItem *item = ProblemList->currentItem();
    SizeFromFileAction->setVisible(item && item->data(0, kFixRole).toInt() == int(ProblemFix::SizeFromFile));
}

void ProblemsPanel::ShowSiteProgress(int done, int total)
{
    // A range of 0 to 0 would turn the bar into a busy indicator, so the top is at least 1. The
    // value is capped because QProgressBar ignores one beyond its range.
    SiteProgress->setRange(0, std::max(total, 1));
    SiteProgress->setValue(std::min(done, total));
    SiteProgress->show();
    StopButton->show();
    StopButton->setEnabled(true);
}

void ProblemsPanel::ShowSiteCheck(const SiteCheck &check)
{
    // The copy is what siteCheck() hands out, so it stays available after the caller's result is
    // gone.
    m_site = check;
    SiteProgress->hide();
    StopButton->hide();
    SiteList->clear();
    const QDir folder(check.folder);
    QList<QTreeWidgetItem *> groups;
    qsizetype rows = 0;
    for (const SiteFileCheck &file : check.files) {
        auto *group = new Row(QStringList{folder.relativeFilePath(file.path), QString(), QString(), QString(),
                                          fileSummary(file.check)});
        group->setData(0, kPathRole, file.path);
        group->setData(0, kLineRole, 0);
        group->setData(0, kColumnRole, 0);
        QList<QTreeWidgetItem *> children;
        // The empty lead text leaves the File column blank, which moves line, column, kind and
        // message under the site list's headers.
        for (const Problem &problem : file.check.problems)
            children.append(problemRow(problem, {QString()}));
        for (const OutsideLink &link : file.check.outsideLinks)
            children.append(makeRow(link.line, link.column, {tr("outside link"), link.address}, kOutsideLink,
                                    ProblemTopic::Link, {QString()}));
        // Each finding repeats its file's path, so siteActivated can read it from the row itself
        // without asking for the parent.
        for (QTreeWidgetItem *child : children)
            child->setData(0, kPathRole, file.path);
        // Only findings are counted, not the files' group rows: two files with 3 and 2 findings
        // give "Site (5)".
        rows += children.size();
        numberRows(children, 0);
        group->setData(0, kOrderRole, int(groups.size()));
        group->addChildren(children);
        groups.append(group);
    }
    SiteList->addTopLevelItems(groups);
    for (QPushButton *button : {ExportHtmlButton, ExportCsvButton})
        button->setEnabled(true);
    QString title = tr("Site (%1)").arg(rows);
    if (check.stopped)
        title += QLatin1Char(' ') + tr("stopped");
    Tabs->setTabText(2, title);
    Tabs->setCurrentIndex(2);
    filterSiteList();
}

// A row must pass both the kind chosen and the text typed. The text is looked for only once the
// kind fits, and blanks alone count as no text.
bool ProblemsPanel::passes(const QTreeWidgetItem *item) const
{
    const int kind = item->data(0, kKindRole).toInt();
    const auto topic = ProblemTopic(item->data(0, kTopicRole).toInt());
    bool shown = true;
    switch (Kinds(KindFilter->currentIndex())) {
    case Kinds::All:
        break;
    case Kinds::Errors:
        shown = kind == int(ProblemKind::Error);
        break;
    case Kinds::Warnings:
        shown = kind == int(ProblemKind::Warning);
        break;
    case Kinds::Links:
        // Outside links carry the Link topic, so they show here beside the link problems, while
        // their own kind keeps them out of errors and warnings.
        shown = kind != int(ProblemKind::Spelling) && topic == ProblemTopic::Link;
        break;
    case Kinds::Images:
        shown = kind != int(ProblemKind::Spelling) && topic == ProblemTopic::Image;
        break;
    case Kinds::Spelling:
        shown = kind == int(ProblemKind::Spelling);
        break;
    }
    const QString text = TextFilter->text().trimmed();
    if (!shown || text.isEmpty())
        return shown;
    for (int column = 0; column < item->columnCount(); ++column) {
        if (item->text(column).contains(text, Qt::CaseInsensitive))
            return true;
    }
    // Findings in the site list leave the File column empty, so the file's name is looked up in
    // the group: typing part of a name keeps that file's findings. Rows of the page's lists have
    // no parent and end here as not found.
    const QTreeWidgetItem *group = item->parent();
    return group && group->text(0).contains(text, Qt::CaseInsensitive);
}

void ProblemsPanel::applyFilter()
{
    filterList(ProblemList);
    filterList(OutsideLinkList);
    filterSiteList();
}

// Hiding a row, even one hidden already, makes the list lay itself out again: only rows whose
// state changes are touched, so showing a page's many findings stays quick.
void ProblemsPanel::filterList(QTreeWidget *list)
{
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = list->topLevelItem(row);
        if (const bool hide = !passes(item); item->isHidden() != hide)
            item->setHidden(hide);
    }
}

void ProblemsPanel::filterSiteList()
{
    // A file's group shows while one of its rows does.
    for (int row = 0; row < SiteList->topLevelItemCount(); ++row) {
        QTreeWidgetItem *group = SiteList->topLevelItem(row);
        bool any = false;
        // There is no early exit once a row is shown, because the hidden state of the remaining
        // rows has to be brought up to date too.
        for (int n = 0; n < group->childCount(); ++n) {
            const bool shown = passes(group->child(n));
            if (group->child(n)->isHidden() == shown)
                group->child(n)->setHidden(!shown);
            any = any || shown;
        }
        // The two are equal just when the group's state is wrong: hidden with a row to show, or
        // visible with none. A file without findings is therefore hidden even when no filter is
        // set.
        if (group->isHidden() == any)
            group->setHidden(!any);
    }
}

void ProblemsPanel::ShowNote(const QString &text)
{
    Note->setText(text);
    Note->setVisible(!text.isEmpty());
}

void ProblemsPanel::activated(QTreeWidgetItem *item)
{
    if (item)
        emit GoTo(item->data(0, kLineRole).toInt(), item->data(0, kColumnRole).toInt());
}

void ProblemsPanel::siteActivated(QTreeWidgetItem *item)
{
    if (item)
        emit OpenAt(item->data(0, kPathRole).toString(), item->data(0, kLineRole).toInt(),
                    item->data(0, kColumnRole).toInt());
}

} // namespace velbrook
