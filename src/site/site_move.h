// Moving or renaming a file or folder of a site with every reference to it kept working: the
// plan (every edit across the site's pages and style sheets), and the move made and taken back.
#pragma once

#include "site/change_set.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace velbrook {

struct MovePlan {
    QString siteFolder;
    QString from; // absolute, clean
    QString to;
    // Why the move cannot be made (the target exists, a folder into itself); empty when it can.
    QString error;
    ChangeSet changes;
    // References that could not be followed to a file (left as they are).
    struct Reference {
        QString path;
        int line = 0;
        QString value;
    };
    QList<Reference> unresolved;
    // Pages and style sheets that could not be read as text, left unchanged.
    QStringList unreadable;
    // Files with changes that cannot be written.
    QStringList readOnly;
};

// Every edit that moving `from` to `to` (a file or a folder, both in the site folder) needs:
// references that reach what moves (or something inside it) get an address that reaches it at
// its new place, written as the old one was (relative or from the site folder, "./", the way
// names were encoded), query and fragment kept; the relative references of what moves are
// rewritten to reach what they reached. Pages open in the editor are read from `open`.
MovePlan planMove(const QString &siteFolder, const QString &from, const QString &to, OpenPages *open);

// The moves made, to take them back one by one until the program ends.
class SiteMoves {
public:
    // Writes the plan's changes and moves the file, all or nothing; open pages are edited in
    // their editors and told their new paths.
    ChangeResult apply(const MovePlan &plan, OpenPages *open);
    bool canUndo() const { return !m_done.empty(); }
    // Moves the last moved file back and takes its changes back. Empty, or why not all of it.
    QString undoLast(OpenPages *open);

private:
    struct Done {
        QString from;
        QString to;
        ChangeSet changes;
        AppliedChanges applied;
    };
    std::vector<Done> m_done;
};

// Renames without ever replacing what is at `to`; empty, or the system's reason.
QString renameNoReplace(const QString &from, const QString &to);

} // namespace velbrook
