// Changes to many files shown before anything is written: each change (file, line, before and
// after) with a check box, and one per file; below, what is left as it is and why. OK takes the
// checked changes; Cancel writes nothing.
#pragma once

#include "site/change_set.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QTreeWidget;

namespace velbrook {

class ChangePreviewDialog : public QDialog {
    Q_OBJECT
public:
    // `listLabel` names the list ("&Changes to links:"), `before` and `after` its last columns.
    ChangePreviewDialog(const QString &title, const QString &listLabel, const QString &before, const QString &after,
                        QWidget *parent = nullptr);

    // Shows the changes, all checked, files named from `folder`, and the notes on what is left.
    void SetChanges(const QString &summary, const ChangeSet &changes, const QString &folder, const QStringList &notes);
    // The changes that are checked.
    ChangeSet CheckedChanges() const;

    QTreeWidget *changeList() const { return m_changes; }

private:
    QLabel *m_summary;
    QTreeWidget *m_changes;
    QLabel *m_notesLabel;
    QPlainTextEdit *m_notes;
    ChangeSet m_set;
};

} // namespace velbrook
