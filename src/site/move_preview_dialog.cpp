/*
 * Turns a move plan into what the change preview shows: a summary line, the link edits and notes
 * on what stays as it is. SetPlan builds these texts and hands them to the base class, which holds
 * the edits and their check boxes.
 */
#include "site/move_preview_dialog.h"

#include <QDir>

namespace velbrook {

namespace {

// With the folder /site, /site/pages/a.html is shown as pages/a.html, with the platform's
// separators.
QString shownIn(const QString &siteFolder, const QString &path)
{
    return QDir::toNativeSeparators(QDir(siteFolder).relativeFilePath(path));
}

} // namespace

MovePreviewDialog::MovePreviewDialog(QWidget *parent)
    : ChangePreviewDialog(tr("Move"), tr("&Changes to links:"), tr("Old value"), tr("New value"), parent)
{
}

void MovePreviewDialog::SetPlan(const MovePlan &plan)
{
    // Given to tr as its count, which fills %n and picks the plural form in a translation.
    const int edits = plan.changes.editCount();
    const QString summary = tr("Moving %1 to %2 changes %n link(s) in %3 file(s).", nullptr, edits)
                                .arg(shownIn(plan.siteFolder, plan.from), shownIn(plan.siteFolder, plan.to))
                                .arg(plan.changes.files.size());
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
    SetChanges(summary, plan.changes, plan.siteFolder, notes);
}

} // namespace velbrook
