// The window's tabs as the open pages that changes to many files (a move's link updates,
// replace in files) edit in their editors. A page restored from the session and not shown yet
// is only its path: its file is the page.
#pragma once

#include "site/change_set.h"

namespace velbrook {

class PageTab;
class PageTabs;

class TabPages : public OpenPages {
public:
    explicit TabPages(PageTabs &tabs) : m_tabs(tabs) {}

    std::optional<QByteArray> textOf(const QString &path) override;
    bool apply(const QString &path, const QList<FileEdit> &edits) override;
    void moved(const QString &from, const QString &to) override;

private:
    PageTab *find(const QString &path) const;

    PageTabs &m_tabs;
};

} // namespace velbrook
