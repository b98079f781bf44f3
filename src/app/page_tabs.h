// The tab strip of the main window: one tab for each open page, named by its file (and its
// folder where two pages share a name), marked while modified, with the full path as tool tip.
// Tabs close by their button or a middle click, and can be dragged into another order.
#pragma once

#include <QList>
#include <QTabWidget>

namespace velbrook {

class PageTab;

class PageTabs : public QTabWidget {
    Q_OBJECT
public:
    explicit PageTabs(QWidget *parent = nullptr);

    // At `index`, or after the last tab.
    void add(PageTab *page, int index = -1);
    // Takes the page's tab away; the page itself is the caller's to delete.
    void remove(PageTab *page);
    PageTab *current() const;
    void setCurrent(PageTab *page);
    // In the order the tabs stand.
    QList<PageTab *> pages() const;
    PageTab *pageAt(int index) const;
    int indexOfPage(const PageTab *page) const;
    // The next or previous tab, round the ends.
    void step(int by);

    // Names the tabs again after a page's path or modified state changed.
    void refreshTitles();

signals:
    void currentPageChanged(velbrook::PageTab *page);
    void closeRequested(velbrook::PageTab *page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace velbrook
