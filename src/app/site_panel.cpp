/*
 * Shows the site folder as a tree through two models: a file system model that reads the disk, and
 * a filter proxy over it that narrows the rows to the site and the filter text. The view works in
 * proxy indexes, so they are mapped to the source before the file model is asked for a path, and
 * back again when a path is looked up. Commands, drops and activation end in signals carrying
 * paths, and no file is changed here. The enabled state of the commands follows the selection and
 * the folder shown.
 */
#include "app/site_panel.h"

#include "app/site.h"

#include <QAbstractFileIconProvider>
#include <QAction>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

namespace velbrook {

SiteFileKind siteFileKind(const QString &fileName)
{
    // Only the part after the last dot counts, in lower case: Index.HTML is a page, while
    // notes.html.bak and a name without a dot are Other.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    static const QStringList pages{"htm", "html", "xhtml", "xht", "shtml", "php"};
    static const QStringList images{"png", "jpg", "jpeg", "gif", "svg", "webp", "avif", "ico", "bmp"};
    if (pages.contains(suffix))
        return SiteFileKind::Page;
    if (suffix == QLatin1String("css"))
        return SiteFileKind::StyleSheet;
    if (images.contains(suffix))
        return SiteFileKind::Image;
    return SiteFileKind::Other;
}

namespace {

// The icons are made once, here: the model may ask for them from its reading thread.
class SiteIcons : public QAbstractFileIconProvider {
public:
    SiteIcons()
        : m_folder(QIcon::fromTheme(QStringLiteral("folder"), QAbstractFileIconProvider::icon(Folder))),
          m_page(QIcon::fromTheme(QStringLiteral("text-html"), QIcon(QStringLiteral(":/icons/new.svg")))),
          m_styleSheet(QIcon::fromTheme(QStringLiteral("text-css"), QAbstractFileIconProvider::icon(File))),
          m_image(QIcon::fromTheme(QStringLiteral("image-x-generic"), QIcon(QStringLiteral(":/icons/image.svg")))),
          m_other(QIcon::fromTheme(QStringLiteral("text-x-generic"), QAbstractFileIconProvider::icon(File)))
    {
    }
    QIcon icon(IconType type) const override { return type == Folder ? m_folder : m_other; }
    QIcon icon(const QFileInfo &info) const override
    {
        // Asked before the name, so that a folder called old.html gets the folder icon and not the
        // page icon.
        if (info.isDir())
            return m_folder;
        switch (siteFileKind(info.fileName())) {
        case SiteFileKind::Page: return m_page;
        case SiteFileKind::StyleSheet: return m_styleSheet;
        case SiteFileKind::Image: return m_image;
        case SiteFileKind::Other: break;
        }
        return m_other;
    }

private:
    QIcon m_folder, m_page, m_styleSheet, m_image, m_other;
};

// Of paths, those not inside another one of them: a folder moves or goes with what it holds.
QStringList outermost(QStringList paths)
{
    paths.sort();
    QStringList kept;
    for (const QString &path : std::as_const(paths)) {
        if (kept.isEmpty() || !isSameOrInside(path, kept.last()))
            kept << path;
    }
    return kept;
}

} // namespace

SiteFilterModel::SiteFilterModel(QObject *parent) : QSortFilterProxyModel(parent)
{
    // A folder is then also shown when something below it passes the filter, which keeps the way
    // down to a matching file visible.
    setRecursiveFilteringEnabled(true);
}

QFileSystemModel *SiteFilterModel::files() const
{
    // The cast is unchecked: the source model must be a QFileSystemModel, as the panel's
    // constructor sets it.
    return static_cast<QFileSystemModel *>(sourceModel());
}

void SiteFilterModel::setSiteFolder(const QString &folder)
{
    m_folder = folder;
    invalidateFilter();
}

void SiteFilterModel::setFilterText(const QString &text)
{
    // Blanks alone come out empty and so filter nothing.
    m_text = text.trimmed();
    invalidateFilter();
}

bool SiteFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QModelIndex index = files()->index(sourceRow, 0, sourceParent);
    const QString path = files()->filePath(index);
    // With the site at /home/u/site, /home and /home/u pass as the parents its row hangs from,
    // while /home/v does not.
    if (!isSameOrInside(path, m_folder))
        return isSameOrInside(m_folder, path); // a folder on the way to the site
    // The site folder passes whatever the text, because its row is the root of the view; without
    // it a text that matches nothing would leave the view no root.
    if (m_text.isEmpty() || path == m_folder)
        return true;
    if (files()->fileName(index).contains(m_text, Qt::CaseInsensitive))
        return true;
    // A folder not read yet may hold matches; one read shows when something in it matches.
    return files()->isDir(index) && files()->canFetchMore(index);
}

Qt::ItemFlags SiteFilterModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QSortFilterProxyModel::flags(index);
    // A read-only QFileSystemModel, which is its default, does not mark folders as drop targets,
    // so the flag is added here. Files do not get it.
    if (index.isValid() && files()->isDir(mapToSource(index)))
        flags |= Qt::ItemIsDropEnabled;
    return flags;
}

QStringList SiteFilterModel::siteFiles(const QMimeData *data) const
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls()) {
        const QString path = url.toLocalFile();
        // One dragged item from elsewhere, or the site folder itself, refuses the whole drag:
        // three files of the site and one from outside give an empty list. An address that is not
        // a local file has an empty path here.
        if (path.isEmpty() || path == m_folder || !isSameOrInside(path, m_folder))
            return {};
        paths << path;
    }
    return paths;
}

bool SiteFilterModel::canDropMimeData(const QMimeData *data, Qt::DropAction action, int, int,
                                      const QModelIndex &parent) const
{
    // Row and column do not matter: a drop between two rows goes to the folder that holds them.
    return action == Qt::MoveAction && parent.isValid() && files()->isDir(mapToSource(parent))
        && !siteFiles(data).isEmpty();
}

bool SiteFilterModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                   const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    emit MoveRequested(outermost(siteFiles(data)), files()->filePath(mapToSource(parent)));
    return true;
}

SitePanel::SitePanel(QWidget *parent) : QDockWidget(tr("Site"), parent)
{
    setObjectName(QStringLiteral("SitePanel"));
    auto *body = new QWidget(this);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *filterLine = new QHBoxLayout;
    auto *filterLabel = new QLabel(tr("F&ilter:"), body);
    FilterEdit = new QLineEdit(body);
    FilterEdit->setObjectName(QStringLiteral("SiteFilter"));
    FilterEdit->setClearButtonEnabled(true);
    FilterEdit->setPlaceholderText(tr("Part of a file name"));
    filterLabel->setBuddy(FilterEdit);
    filterLine->addWidget(filterLabel);
    filterLine->addWidget(FilterEdit);
    layout->addLayout(filterLine);

    m_files = new QFileSystemModel(this);
    m_files->setIconProvider(new SiteIcons);
    // QDir::Hidden is not among the flags, so hidden files are left out.
    m_files->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    m_filter = new SiteFilterModel(this);
    m_filter->setSourceModel(m_files);

    Tree = new QTreeView(body);
    Tree->setObjectName(QStringLiteral("SiteTree"));
    Tree->setAccessibleName(tr("Site files"));
    Tree->setModel(m_filter);
    Tree->setHeaderHidden(true);
    // Column 0 is the name; size, type and date are hidden.
    for (int column = 1; column < m_files->columnCount(); ++column)
        Tree->hideColumn(column);
    Tree->setUniformRowHeights(true); // a folder of many files is laid out at once
    Tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tree->setExpandsOnDoubleClick(false); // activation opens a file and expands a folder
    Tree->setDragDropMode(QAbstractItemView::DragDrop);
    Tree->setDefaultDropAction(Qt::MoveAction);
    Tree->setDropIndicatorShown(true);
    Tree->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(Tree);
    setWidget(body);

    const auto item = [this](const QString &text, QKeySequence key, auto handler) {
        auto *action = new QAction(text, Tree);
        action->setShortcut(key);
        // With this context and the action added to the tree, F2 and Delete work only while the
        // tree has the focus, so Delete in the filter box still deletes text.
        action->setShortcutContext(Qt::WidgetShortcut);
        Tree->addAction(action);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    OpenItem = item(tr("&Open"), {}, [this] { activated(Tree->currentIndex()); });
    NewPageItem = item(tr("New &page..."), {}, [this] { emit NewPageRequested(folderForNew()); });
    NewFolderItem = item(tr("New &folder..."), {}, [this] { emit NewFolderRequested(folderForNew()); });
    RenameItem = item(tr("&Rename..."), QKeySequence(Qt::Key_F2), [this] {
        if (const QString path = currentPath(); !path.isEmpty())
            emit RenameRequested(path);
    });
    DeleteItem = item(tr("Move to &trash"), QKeySequence(QKeySequence::Delete), [this] {
        if (const QStringList paths = selectedPaths(); !paths.isEmpty())
            emit DeleteRequested(paths);
    });

    connect(FilterEdit, &QLineEdit::textChanged, m_filter, &SiteFilterModel::setFilterText);
    connect(m_filter, &SiteFilterModel::MoveRequested, this, &SitePanel::MoveRequested);
    connect(Tree, &QTreeView::activated, this, &SitePanel::activated);
    connect(Tree, &QWidget::customContextMenuRequested, this, &SitePanel::showContextMenu);
    // This has to come after setModel(), which gives the view a new selection model; a connection
    // to the earlier one would be lost.
    connect(Tree->selectionModel(), &QItemSelectionModel::selectionChanged, this, &SitePanel::followSelection);
    // No selection has changed yet, so the first states are set by hand: with no folder and no
    // row, all the commands start disabled.
    followSelection();
}

void SitePanel::setFolder(const QString &folder)
{
    m_folder = folder;
    // Clearing the box also clears the filter text through textChanged, so the new folder is not
    // shown narrowed by a text typed for the last one.
    FilterEdit->clear();
    // The filter has to know the new folder before its row is mapped on the next line; a row still
    // filtered out would map to an invalid index, and the tree would lose its root.
    m_filter->setSiteFolder(folder);
    Tree->setRootIndex(m_filter->mapFromSource(m_files->setRootPath(folder)));
    setWindowTitle(tr("Site: %1").arg(QFileInfo(folder).fileName()));
    setToolTip(folder);
    followSelection();
}

QModelIndex SitePanel::indexOf(const QString &path) const
{
    return m_filter->mapFromSource(m_files->index(path));
}

QString SitePanel::currentPath() const
{
    const QModelIndex index = Tree->currentIndex();
    // The current row can be unselected, for instance after a Ctrl click on it; it then counts as
    // no path, so Open and Rename do not act on a row that is not highlighted.
    return index.isValid() && Tree->selectionModel()->isSelected(index) ? m_files->filePath(m_filter->mapToSource(index)) : QString();
}

QStringList SitePanel::selectedPaths() const
{
    QStringList paths;
    for (const QModelIndex &index : Tree->selectionModel()->selectedRows())
        paths << m_files->filePath(m_filter->mapToSource(index));
    return outermost(paths);
}

QString SitePanel::folderForNew() const
{
    const QString path = currentPath();
    if (path.isEmpty())
        return m_folder;
    // With /site/img selected the new item goes into /site/img, with /site/a.html selected into
    // /site.
    return QFileInfo(path).isDir() ? path : QFileInfo(path).absolutePath();
}

void SitePanel::activated(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // The view's own expanding on a double click is off, so a folder is opened and closed here,
    // once per activation.
    if (m_files->isDir(m_filter->mapToSource(index)))
        Tree->setExpanded(index, !Tree->isExpanded(index));
    else
        emit OpenRequested(m_files->filePath(m_filter->mapToSource(index)));
}

void SitePanel::followSelection()
{
    // Open and Rename act on the current row alone, even with several selected; Delete takes the
    // whole selection.
    const bool one = !currentPath().isEmpty();
    const bool site = !m_folder.isEmpty();
    OpenItem->setEnabled(one);
    RenameItem->setEnabled(one);
    DeleteItem->setEnabled(!selectedPaths().isEmpty());
    NewPageItem->setEnabled(site);
    NewFolderItem->setEnabled(site);
}

void SitePanel::showContextMenu(const QPoint &point)
{
    // The current row can move without the selection changing, as with Ctrl and an arrow key, and
    // no signal connected here tells of that, so the states are worked out again.
    followSelection();
    QMenu menu(this);
    menu.addAction(OpenItem);
    menu.addSeparator();
    menu.addAction(NewPageItem);
    menu.addAction(NewFolderItem);
    menu.addSeparator();
    menu.addAction(RenameItem);
    menu.addAction(DeleteItem);
    // The point of the request is in the viewport's coordinates, not the tree's, so it is mapped
    // from there.
    menu.exec(Tree->viewport()->mapToGlobal(point));
}

} // namespace velbrook
