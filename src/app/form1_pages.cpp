// The main window's ways to a page besides the Open dialog: files dropped on the window, the
// Recent pages menu; and the caret line kept for each page.
#include "app/form1.h"

#include "app/page_tab.h"
#include "app/page_tabs.h"
#include "editor/plus_memo.h"
#include "markup/dropped_image.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

namespace velbrook {

namespace {

// The local files among dropped links, by their full paths (a drag source may name them relative
// to its own folder); folders and other addresses are passed over.
QStringList droppedFiles(const QStringList &paths)
{
    QStringList files;
    for (const QString &path : paths) {
        const QFileInfo file(path);
        if (!file.isDir())
            files << file.absoluteFilePath();
    }
    return files;
}

QStringList localPaths(const QMimeData *data)
{
    QStringList paths;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    return paths;
}

} // namespace

void TForm1::OpenFiles(const QStringList &paths)
{
    OpenGivenFiles(droppedFiles(paths));
}

void TForm1::PlusMemo1FilesDropped(const QStringList &paths, const QPoint &point)
{
    const QStringList files = droppedFiles(paths);
    if (files.isEmpty())
        return;
    if (!std::all_of(files.cbegin(), files.cend(), isPictureFile)) {
        OpenFiles(files);
        return;
    }
    // Pictures dropped into the text become image tags at the drop point, as one edit.
    QStringList tags;
    for (const QString &file : files)
        tags << droppedImageTag(file, Document->Path());
    PlusMemo1->SetCaretAtPoint(point);
    PlusMemo1->ReplaceSelection(tags.join(QLatin1Char('\r')));
    PlusMemo1->setFocus();
}

void TForm1::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedFiles(localPaths(event->mimeData())).isEmpty())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent *event)
{
    const QStringList files = droppedFiles(localPaths(event->mimeData()));
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    OpenFiles(files);
}

void TForm1::RecentPageClick(const QString &path)
{
    if (!QFileInfo::exists(path)) {
        m_setUp->RemoveRecentPage(path);
        FillRecentPages();
        m_platform.message(this, MessageKind::Information, tr("Recent pages"),
                           tr("The page %1 no longer exists. It has been taken off the list.").arg(path),
                           MessageButtons::Ok);
        return;
    }
    OpenInTab(path);
}

void TForm1::Clearlist1Click()
{
    m_setUp->ClearRecentPages();
    FillRecentPages();
}

void TForm1::FillRecentPages()
{
    // The pages stand above the separator, newest first, numbered for the keyboard.
    QAction *separator = action(QStringLiteral("N17"));
    for (QAction *item : Recentpages1->actions()) {
        if (item->property("recentPage").isValid())
            delete item;
    }
    const QStringList &pages = m_setUp->RecentPages();
    for (qsizetype n = 0; n < pages.size(); ++n) {
        const QString number = n < 9 ? QStringLiteral("&%1").arg(n + 1) : QStringLiteral("1&0");
        QString shown = pages[n];
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto *item = new QAction(number + QLatin1Char(' ') + shown, Recentpages1);
        item->setObjectName(QStringLiteral("RecentPage%1").arg(n + 1));
        item->setProperty("recentPage", pages[n]);
        connect(item, &QAction::triggered, this, [this, path = pages[n]] { RecentPageClick(path); });
        Recentpages1->insertAction(separator, item);
    }
    action(QStringLiteral("Clearlist1"))->setEnabled(!pages.isEmpty());
}

void TForm1::AddRecentPage(const QString &path)
{
    m_setUp->AddRecentPage(path);
    FillRecentPages();
}

void TForm1::RememberCaretLine()
{
    if (!Document->IsUntitled())
        m_setUp->RememberCaretLine(Document->Path(), PlusMemo1->CaretLine());
}

} // namespace velbrook
