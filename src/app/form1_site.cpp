// The site: File, Open folder, the site panel (View, Site panel) and its commands on the site's
// files: open, new page, new folder, rename, move and move to the trash. A rename or move keeps
// every link to what moved working, and can be taken back.
#include "app/form1.h"

#include "app/page_tab.h"
#include "app/page_tabs.h"
#include "app/site_panel.h"
#include "app/tab_pages.h"
#include "editor/plus_memo.h"
#include "preview/preview_controller.h"
#include "site/move_preview_dialog.h"
#include "toolkit/input_box.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

namespace velbrook {

namespace {

// Why the move of `from` to `to` is refused, or nothing when it may go ahead. Folders are
// compared as they really are, so that a link leaving the site is not moved through.
QString moveRefusal(const QString &site, const QString &from, const QString &to)
{
    const QFileInfo source(from);
    if (!source.exists() && !source.isSymLink())
        return TForm1::tr("%1 is no longer there.").arg(from);
    if (site.isEmpty() || from == site || !isSameOrInside(from, site) || !isSameOrInside(to, site))
        return TForm1::tr("Only files and folders of the site are moved here.");
    const QString realSite = QFileInfo(site).canonicalFilePath();
    const QString realFrom = QFileInfo(source.absolutePath()).canonicalFilePath();
    const QString realTo = QFileInfo(QFileInfo(to).absolutePath()).canonicalFilePath();
    if (realTo.isEmpty())
        return TForm1::tr("The folder %1 is not there.").arg(QFileInfo(to).absolutePath());
    if (!isSameOrInside(realFrom, realSite) || !isSameOrInside(realTo, realSite))
        return TForm1::tr("%1 lies beyond a link that leaves the site: it is not moved.").arg(from);
    if (source.isDir() && !source.isSymLink() && isSameOrInside(realTo, source.canonicalFilePath()))
        return TForm1::tr("A folder cannot be moved into itself.");
    return QString();
}

// Whether the desktop's trash in the user's data folder is there or can be made. Qt falls back
// on it when a file's own disk has no trash; where it cannot be made either, Qt 6.4 moves the
// file into the current folder and calls that a success, so the program asks first.
bool homeTrashReady()
{
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
    return QDir().mkpath(trash + QStringLiteral("/files")) && QDir().mkpath(trash + QStringLiteral("/info"));
}

bool takenName(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink(); // a broken link holds its name too
}

} // namespace

void TForm1::createSitePanel()
{
    SitePanel1 = new SitePanel(this);
    addDockWidget(Qt::LeftDockWidgetArea, SitePanel1);
    SitePanel1->hide();
    QAction *item = action(QStringLiteral("SitePanel1"));
    // The panel's own close button unticks the menu item.
    connect(SitePanel1, &QDockWidget::visibilityChanged, this, [this, item] {
        if (isVisible())
            item->setChecked(SitePanel1->isVisibleTo(this));
    });
    connect(SitePanel1, &SitePanel::OpenRequested, this, [this](const QString &path) { OpenInTab(path); });
    connect(SitePanel1, &SitePanel::NewPageRequested, this, &TForm1::NewSitePage);
    connect(SitePanel1, &SitePanel::NewFolderRequested, this, &TForm1::NewSiteFolder);
    connect(SitePanel1, &SitePanel::RenameRequested, this, &TForm1::RenameInSite);
    connect(SitePanel1, &SitePanel::DeleteRequested, this, &TForm1::TrashInSite);
    // After the drop is over, so that questions do not come in the middle of dragging.
    connect(SitePanel1, &SitePanel::MoveRequested, this, &TForm1::MoveIntoFolder, Qt::QueuedConnection);
}

QString TForm1::siteFolder() const
{
    return m_site.folderFor(Document->FilePath());
}

QString TForm1::previewSiteFolder() const
{
    return m_site.holds(Document->FilePath()) ? m_site.openedFolder() : QString();
}

void TForm1::OpenSite(const QString &folder)
{
    m_site.open(folder);
    SitePanel1->setFolder(m_site.openedFolder());
    SitePanel1->show();
    action(QStringLiteral("SitePanel1"))->setChecked(true);
    if (Preview)
        Preview->PageFileChanged();
    ScheduleSessionSave();
}

void TForm1::OpenFolder1Click()
{
    const QString folder = m_platform.folderName(this, m_site.openedFolder());
    if (!folder.isEmpty())
        OpenSite(folder);
}

void TForm1::SitePanel1Click()
{
    const bool shown = !SitePanel1->isVisibleTo(this);
    SitePanel1->setVisible(shown);
    action(QStringLiteral("SitePanel1"))->setChecked(shown);
}

bool TForm1::MoveInSite(const QString &from, const QString &to)
{
    QString target = to;
    if (const QString refusal = moveRefusal(siteFolder(), from, target); !refusal.isEmpty()) {
        showError(m_platform, this, refusal);
        return false;
    }
    if (takenName(target)) {
        target = AskNewName(tr("Move"), tr("%1 already exists. Another name:").arg(QFileInfo(target).fileName()),
                            QFileInfo(target).absolutePath(), QFileInfo(target).fileName());
        if (target.isEmpty())
            return false;
    }
    TabPages pages(*Tabs);
    const MovePlan plan = planMove(siteFolder(), from, target, &pages);
    if (!plan.error.isEmpty()) {
        m_platform.message(this, MessageKind::Warning, tr("Move"), plan.error, MessageButtons::Ok);
        return false;
    }
    // Every change to a link is shown before anything is written.
    MovePreviewDialog preview(this);
    preview.SetPlan(plan);
    if (m_platform.showModal(&preview) != QDialog::Accepted)
        return false;
    MovePlan checked = plan;
    checked.changes = preview.CheckedChanges();
    const ChangeResult result = m_siteMoves.apply(checked, &pages);
    UndoLastMove1->setEnabled(m_siteMoves.canUndo());
    FillPagesMenu();
    ScheduleSessionSave();
    if (!result.done) {
        m_platform.message(this, MessageKind::Error, tr("Move"), result.error, MessageButtons::Ok);
        return false;
    }
    // Recent pages name the files where they now are.
    m_setUp->FollowMove(from, target);
    FillRecentPages();
    return true;
}

void TForm1::UndoLastMove1Click()
{
    TabPages pages(*Tabs);
    const QString error = m_siteMoves.undoLast(&pages);
    UndoLastMove1->setEnabled(m_siteMoves.canUndo());
    FillPagesMenu();
    ScheduleSessionSave();
    if (!error.isEmpty())
        m_platform.message(this, MessageKind::Warning, tr("Undo last move"), error, MessageButtons::Ok);
}

QString TForm1::AskNewName(const QString &caption, const QString &prompt, const QString &folder, const QString &name)
{
    QString text = prompt;
    QString offered = name;
    for (;;) {
        // The box gives back what it offered when cancelled.
        const QString answer = InputBox(m_platform, this, caption, text, offered).trimmed();
        if (answer.isEmpty() || answer == offered)
            return QString(); // cancelled, or nothing changed
        offered = answer;
        if (answer == QLatin1String(".") || answer == QLatin1String("..") || answer.contains(QLatin1Char('/'))) {
            text = tr("\"%1\" is not a name of a file or folder. Another name:").arg(answer);
            continue;
        }
        const QString path = QDir(folder).filePath(answer);
        if (!takenName(path))
            return path;
        text = tr("%1 already exists. Another name:").arg(answer);
    }
}

void TForm1::NewSitePage(const QString &folder)
{
    const QString path = AskNewName(tr("New page"), tr("Name of the new page:"), folder, QString());
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        showError(m_platform, this, tr("%1 could not be made: %2").arg(path, file.errorString()));
        return;
    }
    file.close();
    OpenInTab(path);
}

void TForm1::NewSiteFolder(const QString &folder)
{
    const QString path = AskNewName(tr("New folder"), tr("Name of the new folder:"), folder, QString());
    if (!path.isEmpty() && !QDir().mkdir(path))
        showError(m_platform, this, tr("The folder %1 could not be made.").arg(path));
}

void TForm1::RenameInSite(const QString &path)
{
    const QFileInfo info(path);
    const QString target = AskNewName(tr("Rename"), tr("New name of %1:").arg(info.fileName()), info.absolutePath(), info.fileName());
    if (!target.isEmpty())
        MoveInSite(path, target);
}

void TForm1::MoveIntoFolder(const QStringList &paths, const QString &folder)
{
    for (const QString &path : paths) {
        if (QFileInfo(path).absolutePath() != folder) // dropped where it already is
            MoveInSite(path, QDir(folder).filePath(QFileInfo(path).fileName()));
    }
}

void TForm1::TrashInSite(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    const QString what = paths.size() == 1 ? QFileInfo(paths.first()).fileName() : tr("these %n items", nullptr, int(paths.size()));
    if (m_platform.message(this, MessageKind::Question, tr("Move to trash"), tr("Move %1 to the trash?").arg(what),
                           MessageButtons::YesNo, MessageAnswer::No)
        != MessageAnswer::Yes)
        return;
    QStringList failed;
    for (const QString &path : paths) {
        if (!homeTrashReady() || !QFile::moveToTrash(path))
            failed << path;
    }
    if (!failed.isEmpty())
        showError(m_platform, this, tr("Could not move to the trash, so not deleted:\n%1").arg(failed.join(QLatin1Char('\n'))));
}

} // namespace velbrook
