#include "app/page_tabs.h"

#include "app/page_tab.h"
#include "document/page_document.h"
#include "editor/plus_memo.h"

#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTabBar>

namespace velbrook {

namespace {

constexpr const char *kPageProperty = "velbrookPage";

QString shownPath(const PageTab &page)
{
    return page.deferred() ? page.deferred()->path : page.document().Path();
}

} // namespace

PageTabs::PageTabs(QWidget *parent) : QTabWidget(parent)
{
    setObjectName(QStringLiteral("PageTabs"));
    setDocumentMode(true);
    setTabsClosable(true);
    setMovable(true);
    // The editor keeps Tab and the arrows; the strip is reached by the mouse and the tab keys.
    setFocusPolicy(Qt::NoFocus);
    tabBar()->setFocusPolicy(Qt::NoFocus);
    // Whole names, and arrows to reach the tabs that do not fit: a shortened name tells little.
    tabBar()->setElideMode(Qt::ElideNone);
    setUsesScrollButtons(true);
    tabBar()->installEventFilter(this);
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        if (PageTab *page = pageAt(index))
            emit currentPageChanged(page);
    });
    connect(this, &QTabWidget::tabCloseRequested, this, [this](int index) {
        if (PageTab *page = pageAt(index))
            emit closeRequested(page);
    });
}

void PageTabs::add(PageTab *page, int index)
{
    // The editor is the tab's widget; it names its page, so the strip is the one list of pages.
    page->editor().setProperty(kPageProperty, QVariant::fromValue(static_cast<QObject *>(page)));
    insertTab(index, &page->editor(), QString());
    refreshTitles();
}

void PageTabs::remove(PageTab *page)
{
    const int index = indexOfPage(page);
    if (index >= 0)
        removeTab(index);
    refreshTitles();
}

PageTab *PageTabs::pageAt(int index) const
{
    const QWidget *editor = widget(index);
    return editor ? qobject_cast<PageTab *>(editor->property(kPageProperty).value<QObject *>()) : nullptr;
}

int PageTabs::indexOfPage(const PageTab *page) const
{
    return page ? indexOf(&page->editor()) : -1;
}

PageTab *PageTabs::current() const
{
    return pageAt(currentIndex());
}

void PageTabs::setCurrent(PageTab *page)
{
    setCurrentIndex(indexOfPage(page));
}

QList<PageTab *> PageTabs::pages() const
{
    QList<PageTab *> inOrder;
    for (int n = 0; n < count(); ++n)
        inOrder.append(pageAt(n));
    return inOrder;
}

void PageTabs::step(int by)
{
    if (count() > 1)
        setCurrentIndex((currentIndex() + by + count()) % count());
}

void PageTabs::refreshTitles()
{
    for (int n = 0; n < count(); ++n) {
        const PageTab &page = *pageAt(n);
        const QString path = shownPath(page);
        const QFileInfo file(path);
        QString title = page.document().IsUntitled() && !page.deferred() ? tr("Untitled") : file.fileName();
        // Two pages of one name are told apart by their folders.
        bool shared = false;
        for (const PageTab *other : pages()) {
            if (other != &page && QFileInfo(shownPath(*other)).fileName() == file.fileName() && !page.document().IsUntitled())
                shared = true;
        }
        if (shared)
            title += QStringLiteral(" (%1)").arg(QDir(file.absolutePath()).dirName());
        if (page.document().Modified())
            title.prepend(QLatin1Char('*'));
        // A "&" in a file name is shown, not taken as an accelerator.
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        setTabText(n, title);
        setTabToolTip(n, page.document().IsUntitled() && !page.deferred() ? QString() : QDir::toNativeSeparators(path));
    }
}

bool PageTabs::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tabBar() && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::MiddleButton) {
            if (PageTab *page = pageAt(tabBar()->tabAt(mouse->position().toPoint())))
                emit closeRequested(page);
            return true;
        }
    }
    return QTabWidget::eventFilter(watched, event);
}

} // namespace velbrook
