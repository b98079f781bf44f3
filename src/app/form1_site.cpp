// The site: moving and renaming its files with every link kept working, and taking a move back.
#include "app/form1.h"

#include "app/page_tab.h"
#include "app/page_tabs.h"
#include "editor/plus_memo.h"
#include "site/move_preview_dialog.h"

#include <QAction>
#include <QFileInfo>

namespace velbrook {

namespace {

bool within(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// The window's tabs as the pages a move edits in their editors. A page restored from the
// session and not shown yet is only its path: its file is the page.
class TabPages : public OpenPages {
public:
    explicit TabPages(PageTabs &tabs) : m_tabs(tabs) {}

    std::optional<QByteArray> textOf(const QString &path) override
    {
        if (PageTab *page = find(path))
            return page->editor().Bytes().toByteArray();
        return std::nullopt;
    }

    bool apply(const QString &path, const QList<FileEdit> &edits) override
    {
        PageTab *page = find(path);
        if (!page)
            return false;
        QList<TPlusMemo::Replacement> replacements;
        for (const FileEdit &edit : edits)
            replacements.append({edit.offset, edit.offset + edit.length, QString::fromUtf8(edit.replacement)});
        page->editor().ReplaceRanges(replacements);
        return true;
    }

    void moved(const QString &from, const QString &to) override
    {
        for (PageTab *page : m_tabs.pages()) {
            if (page->deferred()) {
                PageTab::Place place = *page->takeDeferred();
                if (within(place.path, from))
                    place.path = to + place.path.mid(from.size());
                page->deferLoading(place);
            } else if (const QString path = page->document().FilePath(); !path.isEmpty() && within(path, from)) {
                page->document().SetPath(to + path.mid(from.size()));
            }
        }
        m_tabs.refreshTitles();
    }

private:
    PageTab *find(const QString &path) const
    {
        for (PageTab *page : m_tabs.pages()) {
            if (!page->deferred() && page->document().FilePath() == path)
                return page;
        }
        return nullptr;
    }

    PageTabs &m_tabs;
};

} // namespace

QString TForm1::SiteRoot() const
{
    if (!SiteFolder.isEmpty())
        return SiteFolder;
    const QString page = Document->FilePath();
    return page.isEmpty() ? QString() : QFileInfo(page).absolutePath();
}

bool TForm1::MoveInSite(const QString &from, const QString &to)
{
    TabPages pages(*Tabs);
    const MovePlan plan = planMove(SiteRoot(), from, to, &pages);
    if (!plan.error.isEmpty()) {
        m_platform.message(this, MessageKind::Warning, tr("Move"), plan.error, MessageButtons::Ok);
        return false;
    }
    MovePreviewDialog preview(this);
    preview.SetPlan(plan);
    if (m_platform.showModal(&preview) != QDialog::Accepted)
        return false;
    MovePlan checked = plan;
    checked.changes = preview.CheckedChanges();
    const ChangeResult result = m_siteMoves.apply(checked, &pages);
    UndoLastMove1->setEnabled(m_siteMoves.canUndo());
    if (!result.done) {
        m_platform.message(this, MessageKind::Error, tr("Move"), result.error, MessageButtons::Ok);
        return false;
    }
    return true;
}

void TForm1::UndoLastMove1Click()
{
    TabPages pages(*Tabs);
    const QString error = m_siteMoves.undoLast(&pages);
    UndoLastMove1->setEnabled(m_siteMoves.canUndo());
    if (!error.isEmpty())
        m_platform.message(this, MessageKind::Warning, tr("Undo last move"), error, MessageButtons::Ok);
}

} // namespace velbrook
