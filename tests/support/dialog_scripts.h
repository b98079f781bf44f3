// For the scripts that answer shown dialogs in the program's windows: scripts for the dialogs
// that many others open.
#pragma once

#include "app_fixture.h"
#include "pickers/colour_picker.h"
#include "pickers/image_dialog.h"
#include "scripted_platform.h"
#include "toolkit_scripts.h"
#include "widget_input.h"

#include <QColor>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace velbrook {

// Queues one showing of the colour picker: mixes the colour and presses OK, or presses Cancel.
// Given a caption, first checks that the picker shows it.
inline void queuePicker(ScriptedPlatform &platform, QColor colour, bool accept = true,
                        const QString &caption = QString())
{
    platform.queueModal([colour, accept, caption](QDialog *d) {
        auto *picker = qobject_cast<ColourPicker *>(d);
        QVERIFY(picker);
        if (!caption.isEmpty())
            QCOMPARE(picker->windowTitle(), caption);
        named<QScrollBar>(picker, "redBar")->setValue(colour.red());
        named<QScrollBar>(picker, "greenBar")->setValue(colour.green());
        named<QScrollBar>(picker, "blueBar")->setValue(colour.blue());
        named<QPushButton>(picker, accept ? "okButton" : "cancelButton")->click();
    });
}

// Leaves the image dialog in image or spacer mode, as a cancelled command does.
inline void leaveImageDialogInMode(AppFixture &app, bool spacer)
{
    app.platform.queueModal([](QDialog *d) { named<QPushButton>(d, "cancelButton")->click(); });
    app.trigger(spacer ? "SpacerN1" : "Image1");
}

} // namespace velbrook
