// The changes a move makes to links, shown before anything is written.
#pragma once

#include "site/change_preview_dialog.h"
#include "site/site_move.h"

namespace velbrook {

class MovePreviewDialog : public ChangePreviewDialog {
    Q_OBJECT
public:
    explicit MovePreviewDialog(QWidget *parent = nullptr);

    // Shows the plan's changes, all checked, and what is left as it is.
    void SetPlan(const MovePlan &plan);
};

} // namespace velbrook
