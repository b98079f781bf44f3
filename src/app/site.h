// The site: the folder of pages, style sheets and pictures the user works on. It is the folder
// opened with File, Open folder (or named on the command line); with none opened, the folder of
// the page at hand.
#pragma once

#include <QString>

namespace velbrook {

class Site {
public:
    // The folder opened as the site, absolute and cleaned; empty while none is.
    QString openedFolder() const { return m_folder; }
    void open(const QString &folder);

    // The site of the page at `pagePath`: the opened folder, else the page's own folder (empty
    // for a page with no file).
    QString folderFor(const QString &pagePath) const;
    // Whether `path` lies in the opened folder, by name (a link out of it is not followed).
    bool holds(const QString &path) const;

private:
    QString m_folder;
};

// Whether `path` is `folder` itself or lies in it, comparing cleaned names.
bool isSameOrInside(const QString &path, const QString &folder);

} // namespace velbrook
