// Takes the README's screenshots: the main window with a sample page and a few dialogs.
// Run under a virtual X server: xvfb-run build/velbrook_screenshots docs/screenshots
// With --all as second argument it also shoots every other dialog, to review their layouts.
#include "app/form1.h"
#include "app/windows.h"
#include "editor/plus_memo.h"
#include "dialogs/table_dialog.h"
#include "header/header_dialog.h"
#include "styles/style_properties_dialog.h"
#include "toolkit/desktop_platform.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

const char kSamplePage[] =
    "<html>\n<head>\n<title>Velbrook</title>\n"
    "<meta name=generator content=\"Velbrook 1.1 \">\n</head>\n"
    "<body bgcolor=\"#FFFFFF\" text=\"#000000\">\n"
    "<h1>Hand-written pages</h1>\n"
    "<p>Every <b>tag</b> is drawn in blue, so the <i>text</i> stands out.\n"
    "<ul>\n<li>Exact markup\n<li>Fast on huge pages\n<li>Safe with your files\n</ul>\n"
    "<a href=\"manual.htm\">Read the manual</a>\n"
    "</body>\n</html>\n";

// The desktop, but with a set-up of its own: the pictures never depend on the user's settings.
class FreshDesktop : public velbrook::DesktopPlatform {
public:
    QString settingsFile() override { return m_folder.filePath(QStringLiteral("velbrook.conf")); }

private:
    QTemporaryDir m_folder;
};

// The main window with one of its menus open, as the screen shows them together.
void shootMenu(velbrook::TForm1 &main, const char *menuName, const QString &file)
{
    main.show();
    main.move(0, 0);
    if (!QTest::qWaitForWindowExposed(&main))
        qWarning("window not shown: %s", qPrintable(file));
    auto *menu = main.findChild<QMenu *>(QLatin1String(menuName));
    main.menuBar()->setActiveAction(menu->menuAction());
    QTest::qWait(300);
    const QRect area = main.frameGeometry().united(menu->geometry());
    QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(file);
    menu->hide();
    main.hide();
}

void shoot(QWidget *window, const QString &file)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        qWarning("window not shown: %s", qPrintable(file));
    QTest::qWait(200);
    window->grab().save(file);
    window->hide();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    FreshDesktop platform;
    velbrook::Windows windows(platform);
    velbrook::TForm1 &main = *windows.Form1;
    main.PlusMemo1->LoadFile(kSamplePage);
    main.PlusMemo1->SetCaretLine(8);
    main.resize(720, 480);
    shoot(&main, out.filePath(QStringLiteral("main-window.png")));
    main.PlusMemo1->SetCaretLine(6);
    shootMenu(main, "View1", out.filePath(QStringLiteral("view-menu.png")));
    shoot(main.headerDialog, out.filePath(QStringLiteral("header-dialog.png")));
    shoot(main.tableDialog, out.filePath(QStringLiteral("table-dialog.png")));
    shoot(main.stylePropertiesDialog, out.filePath(QStringLiteral("style-properties.png")));
    if (argc > 2 && QByteArray(argv[2]) == "--all") {
        for (QDialog *dialog : main.findChildren<QDialog *>(QString(), Qt::FindDirectChildrenOnly))
            shoot(dialog, out.filePath(dialog->objectName() + QStringLiteral(".png")));
    }
    return 0;
}
