// The changes a move makes, shown before anything is written: each one (file, line, old value,
// new value) with a check box, and per file. OK applies the checked ones; Cancel writes nothing.
#pragma once

#include "site/site_move.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QTreeWidget;

namespace velbrook {

class MovePreviewDialog : public QDialog {
    Q_OBJECT
public:
    explicit MovePreviewDialog(QWidget *parent = nullptr);

    // Shows the plan's changes, all checked, and what is left as it is.
    void SetPlan(const MovePlan &plan);
    // The plan's changes that are checked.
    ChangeSet CheckedChanges() const;

    QTreeWidget *changeList() const { return m_changes; }

private:
    QLabel *m_summary;
    QTreeWidget *m_changes;
    QLabel *m_notesLabel;
    QPlainTextEdit *m_notes;
    MovePlan m_plan;
};

} // namespace velbrook
