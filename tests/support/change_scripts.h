// Answers the list of changes that a move or a replace in files shows before it writes anything.
#pragma once

#include "scripted_platform.h"
#include "site/change_preview_dialog.h"

#include <QTest>
#include <QTreeWidget>

namespace velbrook {

// Unchecks the listed rows ("file" or "file:line"), then OK or Cancel.
inline ScriptedPlatform::ModalScript answerChanges(bool ok, const QStringList &unchecked = {})
{
    return [ok, unchecked](QDialog *dialog) {
        auto *shown = qobject_cast<ChangePreviewDialog *>(dialog);
        QVERIFY(shown);
        QTreeWidget *list = shown->changeList();
        for (int f = 0; f < list->topLevelItemCount(); ++f) {
            QTreeWidgetItem *file = list->topLevelItem(f);
            if (unchecked.contains(file->text(0)))
                file->setCheckState(0, Qt::Unchecked);
            for (int e = 0; e < file->childCount(); ++e) {
                if (unchecked.contains(file->text(0) + QLatin1Char(':') + file->child(e)->text(1)))
                    file->child(e)->setCheckState(0, Qt::Unchecked);
            }
        }
        ok ? dialog->accept() : dialog->reject();
    };
}

} // namespace velbrook
