// Replace in files: the changes that replacing what a find in files found makes to each file,
// and the last replace in files made, kept to be taken back until the program ends.
#pragma once

#include "search/folder_search.h"
#include "site/change_set.h"

#include <QStringList>
#include <optional>

namespace velbrook {

struct ReplacePlan {
    // One edit per match, placed in the file's own bytes (or an open page's text); a file's
    // edits leave every other byte as it is.
    ChangeSet changes;
    // Files left as they are: changed (on disk or in the editor) since the search; whose
    // encoding cannot hold the replacement; that could not be read again as they were searched.
    QStringList changedSince;
    QStringList unencodable;
    QStringList unreadable;
};

// The edits that replace each match of `found` with `replacement` (for a regular expression,
// with its groups, as `search` writes them). Open pages are read from `open`.
ReplacePlan planReplace(const QList<FileMatches> &found, const TextSearch &search, const QString &replacement,
                        OpenPages *open);

class FileReplaces {
public:
    // Writes the changes all or nothing; what was written is kept to be taken back.
    ChangeResult apply(const ChangeSet &changes, OpenPages *open);
    bool canUndo() const { return m_last.has_value(); }
    // Puts back what the last replace in files changed. Gives the files that had changed since
    // and were left.
    QStringList undoLast(OpenPages *open);

private:
    struct Done {
        ChangeSet changes;
        AppliedChanges applied;
    };
    std::optional<Done> m_last;
};

} // namespace velbrook
