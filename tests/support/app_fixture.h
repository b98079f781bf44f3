// A fresh set of the program's windows over a scripted platform, for one test.
#pragma once

#include "app/form1.h"
#include "app/page_tab.h"
#include "app/page_tabs.h"
#include "app/windows.h"
#include "editor/plus_memo.h"
#include "scripted_platform.h"

#include <QAction>
#include <QStandardPaths>

namespace velbrook {

// Tests keep their recovery copies and other data out of the user's folders.
struct TestPaths {
    TestPaths() { QStandardPaths::setTestModeEnabled(true); }
};

struct AppFixture {
    TestPaths paths;
    ScriptedPlatform platform;
    Windows windows{platform};
    TForm1 &form = *windows.Form1;
    TPlusMemo &memo = *form.PlusMemo1;
    PageDocument &document = *form.Document;

    // Runs a menu item or tool button as a click would.
    void trigger(const char *name)
    {
        QAction *action = form.action(QString::fromLatin1(name));
        Q_ASSERT_X(action, "AppFixture::trigger", name);
        action->trigger();
    }
    // Sets the text as if typed, with the caret at the end and the document marked unchanged.
    void setText(const QString &text)
    {
        memo.SelectAll();
        memo.ReplaceSelection(text);
        document.SetModified(false);
    }
    QString text() const { return memo.Text(); }
    // One of the window's dialogs, found among its children as the user's tools find it.
    template <class Dialog> Dialog *dialog() const
    {
        auto *found = form.findChild<Dialog *>(QString(), Qt::FindDirectChildrenOnly);
        Q_ASSERT_X(found, "AppFixture::dialog", Dialog::staticMetaObject.className());
        return found;
    }
};

} // namespace velbrook
