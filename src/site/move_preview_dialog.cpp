#include "site/move_preview_dialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velbrook {

namespace {

QString shownIn(const QString &siteFolder, const QString &path)
{
    return QDir::toNativeSeparators(QDir(siteFolder).relativeFilePath(path));
}

} // namespace

MovePreviewDialog::MovePreviewDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Move"));
    m_summary = new QLabel(this);
    m_summary->setWordWrap(true);
    auto *changesLabel = new QLabel(tr("&Changes to links:"), this);
    m_changes = new QTreeWidget(this);
    m_changes->setColumnCount(4);
    m_changes->setHeaderLabels({tr("File"), tr("Line"), tr("Old value"), tr("New value")});
    m_changes->setRootIsDecorated(true);
    m_changes->setUniformRowHeights(true);
    changesLabel->setBuddy(m_changes);
    m_changes->setAccessibleName(tr("Changes to links"));
    m_notesLabel = new QLabel(tr("&Left as they are:"), this);
    m_notes = new QPlainTextEdit(this);
    m_notes->setReadOnly(true);
    m_notes->setMaximumHeight(fontMetrics().lineSpacing() * 6);
    m_notesLabel->setBuddy(m_notes);
    m_notes->setAccessibleName(tr("Left as they are"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(changesLabel);
    layout->addWidget(m_changes, 1);
    layout->addWidget(m_notesLabel);
    layout->addWidget(m_notes);
    layout->addWidget(buttons);
    resize(760, 480);
}

void MovePreviewDialog::SetPlan(const MovePlan &plan)
{
    m_plan = plan;
    m_changes->clear();
    const int edits = plan.changes.editCount();
    m_summary->setText(tr("Moving %1 to %2 changes %n link(s) in %3 file(s).", nullptr, edits)
                           .arg(shownIn(plan.siteFolder, plan.from), shownIn(plan.siteFolder, plan.to))
                           .arg(plan.changes.files.size()));
    for (const FileChange &file : plan.changes.files) {
        auto *fileItem = new QTreeWidgetItem(m_changes, {shownIn(plan.siteFolder, file.path)});
        fileItem->setFlags(fileItem->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        for (const FileEdit &edit : file.edits) {
            auto *item = new QTreeWidgetItem(fileItem, {QString(), QString::number(edit.line), edit.oldValue, edit.newValue});
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Checked);
        }
        fileItem->setCheckState(0, Qt::Checked);
        fileItem->setExpanded(true);
    }
    m_changes->resizeColumnToContents(0);
    m_changes->resizeColumnToContents(1);

    QStringList notes;
    for (const QString &path : plan.readOnly)
        notes.append(tr("%1: the file cannot be written").arg(shownIn(plan.siteFolder, path)));
    for (const QString &path : plan.unreadable)
        notes.append(tr("%1: cannot be read as text").arg(shownIn(plan.siteFolder, path)));
    for (const MovePlan::Reference &reference : plan.unresolved)
        notes.append(tr("%1, line %2: %3 reaches no file")
                         .arg(shownIn(plan.siteFolder, reference.path))
                         .arg(reference.line)
                         .arg(reference.value));
    m_notes->setPlainText(notes.join(QLatin1Char('\n')));
    m_notesLabel->setVisible(!notes.isEmpty());
    m_notes->setVisible(!notes.isEmpty());
}

ChangeSet MovePreviewDialog::CheckedChanges() const
{
    ChangeSet changes = m_plan.changes;
    for (int f = 0; f < m_changes->topLevelItemCount() && f < changes.files.size(); ++f) {
        const QTreeWidgetItem *fileItem = m_changes->topLevelItem(f);
        QList<FileEdit> &edits = changes.files[f].edits;
        for (int e = 0; e < fileItem->childCount() && e < edits.size(); ++e)
            edits[e].checked = fileItem->child(e)->checkState(0) == Qt::Checked;
    }
    return changes.checkedOnly();
}

} // namespace velbrook
