// Scripts for the document header dialog and the dialogs it opens, shared by the header tests.
#pragma once

#include "dialog_scripts.h"
#include "header/header_dialog.h"
#include "scripted_platform.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace velbrook {

inline constexpr auto headerDialog = dialogAs<HeaderDialog>;

// Queues one showing of the header dialog: checks its caption, lets fill change the controls
// (or press buttons that open nested dialogs), then presses OK.
inline void queueHeaderOk(ScriptedPlatform &platform, const QString &caption,
                          std::function<void(HeaderDialog *)> fill = {})
{
    platform.queueModal([caption, fill](QDialog *d) {
        HeaderDialog *form = headerDialog(d);
        QCOMPARE(form->windowTitle(), caption);
        if (fill)
            fill(form);
        named<QPushButton>(form, "okButton")->click();
    });
}

// Queues one showing of the header dialog that is left with Cancel or with the close box.
inline void queueHeaderCancel(ScriptedPlatform &platform, bool closeBox = false)
{
    platform.queueModal([closeBox](QDialog *d) {
        HeaderDialog *form = headerDialog(d);
        if (closeBox)
            form->close();
        else
            named<QPushButton>(form, "cancelButton")->click();
    });
}

} // namespace velbrook
