// The site panel: a dock beside the editor showing the site folder's tree (folders read as they
// are opened, changes by other programs followed), with a filter box and the commands on its
// files. The panel only asks: opening, making, renaming, moving and deleting are the window's.
#pragma once

#include <QDockWidget>
#include <QSortFilterProxyModel>

class QAction;
class QFileSystemModel;
class QLineEdit;
class QTreeView;

namespace velbrook {

// What a file of the site is, by its name: the icon it is shown with.
enum class SiteFileKind { Page, StyleSheet, Image, Other };
SiteFileKind siteFileKind(const QString &fileName);

// The site's part of the file system model: the site folder (and the folders above it, which
// lead to it) and, while a filter text is set, the files whose names hold it with the folders
// they are in. Folders not read yet stay shown, since they may hold matches. Files dragged from
// the site onto one of its folders are handed on as a move request; the model moves nothing.
class SiteFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit SiteFilterModel(QObject *parent = nullptr);
    void setSiteFolder(const QString &folder);
    void setFilterText(const QString &text);

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

signals:
    void MoveRequested(const QStringList &paths, const QString &folder);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QFileSystemModel *files() const;
    // The dragged files of the site, or nothing when any of them is not one.
    QStringList siteFiles(const QMimeData *data) const;
    QString m_folder;
    QString m_text;
};

class SitePanel : public QDockWidget {
    Q_OBJECT
public:
    explicit SitePanel(QWidget *parent = nullptr);

    // Shows the folder's tree.
    void setFolder(const QString &folder);
    QString folder() const { return m_folder; }

    QLineEdit *FilterEdit = nullptr;
    QTreeView *Tree = nullptr;
    QAction *OpenItem = nullptr;
    QAction *NewPageItem = nullptr;
    QAction *NewFolderItem = nullptr;
    QAction *RenameItem = nullptr;
    QAction *DeleteItem = nullptr;

    QFileSystemModel *fileModel() const { return m_files; }
    SiteFilterModel *filterModel() const { return m_filter; }
    // The tree's row of a path, invalid until its folder has been read.
    QModelIndex indexOf(const QString &path) const;
    // The paths of the selected rows, none inside another.
    QStringList selectedPaths() const;

signals:
    void OpenRequested(const QString &path);
    void NewPageRequested(const QString &folder);
    void NewFolderRequested(const QString &folder);
    void RenameRequested(const QString &path);
    void MoveRequested(const QStringList &paths, const QString &folder);
    void DeleteRequested(const QStringList &paths);

private:
    void activated(const QModelIndex &index);
    void showContextMenu(const QPoint &point);
    void followSelection();
    QString currentPath() const;
    // Where a new file goes: the selected folder, else the selected file's folder, else the site.
    QString folderForNew() const;

    QString m_folder;
    QFileSystemModel *m_files;
    SiteFilterModel *m_filter;
};

} // namespace velbrook
