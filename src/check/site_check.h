// The check of a whole site: every page of a folder checked as the page check does, and what
// only the site shows: anchors of one page missing in another, files nothing links to, links
// that leave the folder.
#pragma once

#include "check/page_check.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <stop_token>

namespace velbrook {

// What was found in one file of the site; its problems by position.
struct SiteFileCheck {
    QString path; // absolute, as reached from the site's folder
    PageCheck check;
};

struct SiteCheck {
    QString folder;
    QList<SiteFileCheck> files; // by path; only files with something to show
    int pagesChecked = 0;
    bool stopped = false;       // the result is a part of the site
};

// The files of the site's folder and its subfolders, by path: regular files only (pipes and
// devices are never opened), hidden ones left out, symbolic links followed only while they stay
// inside the folder, and no folder entered twice (a link back up is no endless loop).
QStringList siteFiles(const QString &folder, std::stop_token stop = {});

struct SiteCheckOptions {
    // The text of pages open in the editor, by path: checked as they stand, not as saved.
    QHash<QString, QByteArray> openPages;
    // Pages done and pages in all; called on the workers, any number at once.
    std::function<void(int done, int total)> progress;
    // Workers at once; 0 for one per core.
    int workers = 0;
};

// Checks the site in folder. Reads nothing outside it but what its pages link to, writes
// nothing, and never goes to the network. A stopped check ends soon with what it found so far.
SiteCheck checkSite(const QString &folder, const SiteCheckOptions &options = {}, std::stop_token stop = {});

// "index.html" and "index.htm": the page a folder's address leads to, never an orphan.
bool isStartPage(const QString &path);

} // namespace velbrook
