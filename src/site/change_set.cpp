/*
 * Applies byte edits to files on disk and to open pages, and reverses them. apply runs in stages:
 * it checks each file against its fingerprint, writes the disk files in parallel, runs the
 * caller's step, then edits the open pages. What was done goes into AppliedChanges, as whole old
 * bytes for a disk file and as inverse edits for an open page; a failure on the way and a later
 * undo both work from that record. Edits of a file must be in ascending order without overlap,
 * because edited and inverseOf each make a single forward pass.
 */
#include "site/change_set.h"

#include <QCoreApplication>
#include <QDir>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

namespace velbrook {

namespace {

constexpr int kWritersAtOnce = 8;

QString tr(const char *text)
{
    return QCoreApplication::translate("ChangeSet", text);
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// An edit's offset counts in the old text, its inverse's in the new one, so shift sums the growth
// so far. If 3 bytes at 10 become 5 and the next edit starts at 20, the inverses start at 10
// (length 5) and at 20 + 2 = 22.
QList<FileEdit> inverseOf(QByteArrayView before, const QList<FileEdit> &edits)
{
    QList<FileEdit> inverse;
    qsizetype shift = 0;
    for (const FileEdit &edit : edits) {
        FileEdit back = edit;
        back.offset = edit.offset + shift;
        back.length = edit.replacement.size();
        back.replacement = before.sliced(edit.offset, edit.length).toByteArray();
        std::swap(back.oldValue, back.newValue);
        inverse.append(back);
        shift += edit.replacement.size() - edit.length;
    }
    return inverse;
}

QString whyNotWritten(WriteResult result)
{
    return result == WriteResult::CannotCreate ? tr("the file could not be created")
                                               : tr("the file could not be written");
}

} // namespace

// Copies the untouched stretch before each edit, then the replacement, and steps over the replaced
// bytes. In "abcdef", replacing 2 bytes at 2 with "XYZ" gives "ab" + "XYZ" + "ef". Without edits
// the bytes come back unchanged.
QByteArray ChangeSet::edited(QByteArrayView bytes, const QList<FileEdit> &edits)
{
    QByteArray result;
    result.reserve(bytes.size());
    qsizetype at = 0;
    for (const FileEdit &edit : edits) {
        result.append(bytes.sliced(at, edit.offset - at));
        result.append(edit.replacement);
        at = edit.offset + edit.length;
    }
    result.append(bytes.sliced(at));
    return result;
}

ChangeSet ChangeSet::checkedOnly() const
{
    ChangeSet result;
    // The writer goes along, so one set by the caller is still used after the filtering.
    result.write = write;
    for (const FileChange &file : files) {
        FileChange kept = file;
        kept.edits.clear();
        for (const FileEdit &edit : file.edits) {
            if (edit.checked)
                kept.edits.append(edit);
        }
        if (!kept.edits.isEmpty())
            result.files.append(kept);
    }
    return result;
}

int ChangeSet::editCount() const
{
    int count = 0;
    for (const FileChange &file : files)
        count += int(file.edits.size());
    return count;
}

ChangeResult ChangeSet::apply(OpenPages *open, AppliedChanges &applied, const std::function<QString()> &between,
                              const std::function<void()> &undoBetween) const
{
    ChangeResult result;
    applied = {};
    // Everything is looked at before anything is written.
    QList<QByteArray> before;
    for (const FileChange &file : files) {
        std::optional<QByteArray> bytes;
        if (file.open) {
            // Without an OpenPages, a file marked open has no text and is refused below like a
            // changed one, so the later steps use `open` for such files without testing it.
            bytes = open ? open->textOf(file.path) : std::nullopt;
        } else {
            QByteArray read;
            if (readDocumentFile(file.path, read) == ReadResult::Read)
                bytes = read;
        }
        // The edits' offsets hold only for the exact bytes they were made for.
        if (!bytes || fingerprintOf(*bytes) != file.fingerprint) {
            result.error = tr("%1 has changed since the changes were listed; nothing was changed.").arg(shown(file.path));
            return result;
        }
        if (!file.open && !isWritableFile(file.path))
            result.readOnly.append(file.path);
        // One entry per file, so before[n] belongs to files[n] in the later steps.
        before.append(*bytes);
    }
    if (!result.readOnly.isEmpty()) {
        QStringList names;
        for (const QString &path : std::as_const(result.readOnly))
            names.append(shown(path));
        result.error = tr("These files cannot be written; nothing was changed:\n%1").arg(names.join(QLatin1Char('\n')));
        return result;
    }

    const auto putBack = [&] {
        for (qsizetype n = applied.files.size() - 1; n >= 0; --n) {
            const AppliedChanges::File &file = applied.files[n];
            if (file.open)
                open->apply(file.path, file.inverse);
            else
                write(file.path, file.before);
        }
        applied = {};
    };
    // Each safe save waits for the disk twice (the file, its folder): many are written at once.
    QList<qsizetype> onDisk;
    for (qsizetype n = 0; n < files.size(); ++n) {
        if (!files[n].open)
            onDisk.append(n);
    }
    struct Written {
        WriteResult result;
        FileFingerprint after;
    };
    QThreadPool pool;
    pool.setMaxThreadCount(kWritersAtOnce);
    // blockingMapped waits for all writes and returns the results in the order of onDisk, so
    // written[k] belongs to files[onDisk[k]]. The writer is called from several threads at once
    // and must allow that.
    const QList<Written> written = QtConcurrent::blockingMapped<QList<Written>>(&pool, onDisk, [&](qsizetype n) {
        const QByteArray bytes = edited(before[n], files[n].edits);
        return Written{write(files[n].path, bytes), fingerprintOf(bytes)};
    });
    qsizetype failed = -1;
    for (qsizetype k = 0; k < onDisk.size(); ++k) {
        const qsizetype n = onDisk[k];
        // Successful writes are recorded even when another one failed, since putBack restores only
        // what is in applied.
        if (written[k].result == WriteResult::Written)
            applied.files.append({files[n].path, false, before[n], written[k].after, {}});
        else if (failed < 0)
            failed = k;
    }
    if (failed >= 0) {
        putBack();
        result.error = tr("%1 could not be changed: %2. Nothing was changed.")
                           .arg(shown(files[onDisk[failed]].path), whyNotWritten(written[failed].result));
        return result;
    }
    if (between) {
        const QString error = between();
        if (!error.isEmpty()) {
            putBack();
            result.error = error;
            return result;
        }
    }
    for (qsizetype n = 0; n < files.size(); ++n) {
        const FileChange &file = files[n];
        if (!file.open)
            continue;
        if (!open->apply(file.path, file.edits)) {
            // The caller's step came after the disk writes, so it is taken back before they are.
            if (undoBetween)
                undoBetween();
            putBack();
            result.error = tr("The page %1 could not be changed. Nothing was changed.").arg(shown(file.path));
            return result;
        }
        const QByteArray after = edited(before[n], file.edits);
        applied.files.append({file.path, true, {}, fingerprintOf(after), inverseOf(before[n], file.edits)});
    }
    result.done = true;
    return result;
}

QStringList ChangeSet::undo(const AppliedChanges &applied, OpenPages *open) const
{
    QStringList left;
    for (qsizetype n = applied.files.size() - 1; n >= 0; --n) {
        const AppliedChanges::File &file = applied.files[n];
        if (file.open) {
            // A page closed since then gives no text and is listed as left. The inverse offsets
            // fit only the text that apply produced.
            const std::optional<QByteArray> text = open ? open->textOf(file.path) : std::nullopt;
            if (text && fingerprintOf(*text) == file.after && open->apply(file.path, file.inverse))
                continue;
        } else if (fingerprintOfFile(file.path) == file.after && write(file.path, file.before) == WriteResult::Written) {
            continue;
        }
        left.append(file.path);
    }
    return left;
}

} // namespace velbrook
