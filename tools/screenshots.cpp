// Takes the README's screenshots: the main window with a sample page and a few dialogs.
// Run under a virtual X server: xvfb-run build/velbrook_screenshots docs/screenshots
#include "app/form1.h"
#include "app/windows.h"
#include "editor/plus_memo.h"
#include "markup/colour_picker.h"
#include "markup/font_dialog.h"
#include "markup/list_dialog.h"
#include "toolkit/desktop_platform.h"

#include <QApplication>
#include <QDir>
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
    velbrook::DesktopPlatform platform;
    velbrook::Windows windows(platform);
    velbrook::TForm1 &main = *windows.Form1;
    main.PlusMemo1->LoadFile(kSamplePage);
    main.PlusMemo1->SetCaretLine(8);
    main.resize(720, 480);
    shoot(&main, out.filePath(QStringLiteral("main-window.png")));
    shoot(windows.Form5, out.filePath(QStringLiteral("list-dialog.png")));
    shoot(windows.Form6, out.filePath(QStringLiteral("colour-picker.png")));
    shoot(windows.Form11, out.filePath(QStringLiteral("font-dialog.png")));
    return 0;
}
