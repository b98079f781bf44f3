/*
 * Lets code that works on files by path read, edit and rename pages open in tabs. Reading and
 * editing reach only loaded pages; a rename also reaches tabs whose loading is deferred.
 */
#include "app/tab_pages.h"

#include "app/page_tab.h"
#include "app/page_tabs.h"
#include "app/site.h"
#include "document/page_document.h"
#include "editor/plus_memo.h"

namespace velbrook {

std::optional<QByteArray> TabPages::textOf(const QString &path)
{
    if (PageTab *page = find(path))
        return page->editor().Bytes().toByteArray();
    // A deferred tab also ends here, as find() passes over it.
    return std::nullopt;
}

bool TabPages::apply(const QString &path, const QList<FileEdit> &edits)
{
    PageTab *page = find(path);
    if (!page)
        return false;
    QList<TPlusMemo::Replacement> replacements;
    // An edit at offset 10 of length 3 becomes the range 10 to 13; all ranges are handed over in
    // one call.
    for (const FileEdit &edit : edits)
        replacements.append({edit.offset, edit.offset + edit.length, QString::fromUtf8(edit.replacement)});
    page->editor().ReplaceRanges(replacements);
    return true;
}

void TabPages::moved(const QString &from, const QString &to)
{
    for (PageTab *page : m_tabs.pages()) {
        if (page->deferred()) {
            PageTab::Place place = *page->takeDeferred();
            if (isSameOrInside(place.path, from))
                place.path = to + place.path.mid(from.size());
            // Put back even when the path did not change, since the place was taken out above.
            page->deferLoading(place);
        } else if (const QString path = page->document().FilePath(); !path.isEmpty() && isSameOrInside(path, from)) {
            // Moving /s/img to /s/pics turns /s/img/a.html into /s/pics plus /a.html; for the
            // moved file itself the rest is empty, leaving just the new path.
            page->document().SetPath(to + path.mid(from.size()));
        }
    }
    m_tabs.refreshTitles();
}

PageTab *TabPages::find(const QString &path) const
{
    for (PageTab *page : m_tabs.pages()) {
        if (!page->deferred() && page->document().FilePath() == path)
            return page;
    }
    return nullptr;
}

} // namespace velbrook
