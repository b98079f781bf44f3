#include "app/problems_panel.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velbrook {

namespace {

// Where a row leads, from 0, kept in the first column's data.
constexpr int kLineRole = Qt::UserRole;
constexpr int kColumnRole = Qt::UserRole + 1;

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
    return list;
}

QTreeWidgetItem *makeRow(int line, int column, const QStringList &rest)
{
    auto *item = new QTreeWidgetItem(QStringList{QString::number(line + 1), QString::number(column + 1)} + rest);
    item->setData(0, kLineRole, line);
    item->setData(0, kColumnRole, column);
    item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

QString counted(qsizetype n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(ProblemsPanel::tr(n == 1 ? one : many));
}

} // namespace

QString problemSummary(const PageCheck &check)
{
    qsizetype errors = 0;
    for (const Problem &problem : check.problems)
        errors += problem.kind == ProblemKind::Error;
    const qsizetype warnings = check.problems.size() - errors;
    QStringList parts;
    if (errors > 0)
        parts.append(counted(errors, "error", "errors"));
    if (warnings > 0)
        parts.append(counted(warnings, "warning", "warnings"));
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
    Tabs->addTab(ProblemList, tr("Problems"));
    Tabs->addTab(OutsideLinkList, tr("Outside links"));
    SpellingShown = new QCheckBox(tr("Show spelling"), body);
    SpellingShown->setObjectName(QStringLiteral("SpellingShown"));
    SpellingShown->setChecked(true);
    connect(SpellingShown, &QCheckBox::toggled, this, &ProblemsPanel::fillSpellingRows);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Note);
    layout->addWidget(SpellingShown);
    layout->addWidget(Tabs);
    setWidget(body);

    // Enter and double-click both activate a row.
    for (QTreeWidget *list : {ProblemList, OutsideLinkList})
        connect(list, &QTreeWidget::itemActivated, this, &ProblemsPanel::activated);
}

void ProblemsPanel::ShowCheck(const PageCheck &check)
{
    ProblemList->clear();
    QList<QTreeWidgetItem *> rows;
    rows.reserve(check.problems.size());
    for (const Problem &problem : check.problems) {
        const bool error = problem.kind == ProblemKind::Error;
        rows.append(makeRow(problem.line, problem.column,
                            {error ? tr("error") : tr("warning"), problem.message}));
    }
    ProblemList->addTopLevelItems(rows);
    m_checkRows = rows.size();
    fillSpellingRows();
    OutsideLinkList->clear();
    rows.clear();
    for (const OutsideLink &link : check.outsideLinks)
        rows.append(makeRow(link.line, link.column, {link.address}));
    OutsideLinkList->addTopLevelItems(rows);
    Tabs->setTabText(1, tr("Outside links (%1)").arg(check.outsideLinks.size()));
    ShowNote(check.localFilesChecked ? QString() : tr(kNoFolderNote));
}

void ProblemsPanel::ShowSpelling(const QList<Problem> &words)
{
    m_spelling = words;
    fillSpellingRows();
}

void ProblemsPanel::fillSpellingRows()
{
    while (ProblemList->topLevelItemCount() > m_checkRows)
        delete ProblemList->takeTopLevelItem(ProblemList->topLevelItemCount() - 1);
    QList<QTreeWidgetItem *> rows;
    if (SpellingShown->isChecked()) {
        for (const Problem &word : std::as_const(m_spelling).first(std::min<qsizetype>(m_spelling.size(), kMostSpellingRows)))
            rows.append(makeRow(word.line, word.column, {tr("spelling"), word.message}));
    }
    ProblemList->addTopLevelItems(rows);
    Tabs->setTabText(0, tr("Problems (%1)").arg(ProblemList->topLevelItemCount()));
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

} // namespace velbrook
