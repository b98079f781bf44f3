/*
 * Builds a dialog around a two-level tree: a row per file and a child row per edit, with check
 * boxes in the first column. The constructor lays out the widgets, SetChanges keeps a copy of the
 * change set and fills the tree from it, and CheckedChanges reads the boxes back into a further
 * copy. Rows and edits are tied by position alone, so the tree must keep the order in which it was
 * filled.
 */
#include "site/change_preview_dialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velbrook {

ChangePreviewDialog::ChangePreviewDialog(const QString &title, const QString &listLabel, const QString &before,
                                         const QString &after, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    m_summary = new QLabel(this);
    m_summary->setWordWrap(true);
    auto *changesLabel = new QLabel(listLabel, this);
    m_changes = new QTreeWidget(this);
    m_changes->setColumnCount(4);
    m_changes->setHeaderLabels({tr("File"), tr("Line"), before, after});
    m_changes->setRootIsDecorated(true);
    m_changes->setUniformRowHeights(true);
    changesLabel->setBuddy(m_changes);
    // Assistive tools get the label without its shortcut mark and colon: "&Changes to links:"
    // becomes "Changes to links".
    m_changes->setAccessibleName(QString(listLabel).remove(QLatin1Char('&')).remove(QLatin1Char(':')));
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

void ChangePreviewDialog::SetChanges(const QString &summary, const ChangeSet &changes, const QString &folder,
                                     const QStringList &notes)
{
    m_set = changes;
    m_changes->clear();
    m_summary->setText(summary);
    for (const FileChange &file : changes.files) {
        auto *fileItem = new QTreeWidgetItem(m_changes, {QDir::toNativeSeparators(QDir(folder).relativeFilePath(file.path))});
        // With auto-tristate the file's box follows its edits, partly checked when only some are,
        // and clicking it sets them all.
        fileItem->setFlags(fileItem->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        for (const FileEdit &edit : file.edits) {
            auto *item = new QTreeWidgetItem(fileItem, {QString(), QString::number(edit.line), edit.oldValue, edit.newValue});
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // A box is drawn only once a check state is set; the flag alone does not show one.
            item->setCheckState(0, Qt::Checked);
        }
        fileItem->setCheckState(0, Qt::Checked);
        fileItem->setExpanded(true);
    }
    m_changes->resizeColumnToContents(0);
    m_changes->resizeColumnToContents(1);
    m_notes->setPlainText(notes.join(QLatin1Char('\n')));
    m_notesLabel->setVisible(!notes.isEmpty());
    m_notes->setVisible(!notes.isEmpty());
}

// Works on a copy, so m_set keeps the full list and the call can be repeated. The file rows' own
// state is not read: with the first and third of three edits checked, the file's box is partly
// checked and those two edits are returned.
ChangeSet ChangePreviewDialog::CheckedChanges() const
{
    ChangeSet changes = m_set;
    for (int f = 0; f < m_changes->topLevelItemCount() && f < changes.files.size(); ++f) {
        const QTreeWidgetItem *fileItem = m_changes->topLevelItem(f);
        QList<FileEdit> &edits = changes.files[f].edits;
        for (int e = 0; e < fileItem->childCount() && e < edits.size(); ++e)
            edits[e].checked = fileItem->child(e)->checkState(0) == Qt::Checked;
    }
    return changes.checkedOnly();
}

} // namespace velbrook
