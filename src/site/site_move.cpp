/*
 * Plans the move of a file or folder within a site and carries it out together with the address
 * edits that keep references working. planMove checks the cleaned paths, then walks the site
 * folder and gives each page and style sheet to planFile, which gathers edits without writing
 * anything. SiteMoves::apply hands those edits to the change set, with the rename and its reversal
 * as callbacks, and stacks a record of the move; undoLast works on the top of that stack. Paths
 * are compared as plain strings, so the helpers rely on absolute, clean paths with "/" between
 * names.
 */
#include "site/site_move.h"

#include "check/address.h"
#include "check/regular_file.h"
#include "document/text_codec.h"
#include "site/site_references.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

namespace velbrook {

namespace {

QString tr(const char *text)
{
    // "SiteMove" is the context translations are looked up under, so changing it cuts these
    // messages off from them.
    return QCoreApplication::translate("SiteMove", text);
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString cleanAbsolute(const QString &path)
{
    // Works on the text of the path alone: "." and ".." and a closing "/" go, symbolic links stay
    // unresolved. So it also serves for a target that does not exist yet.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool within(const QString &path, const QString &folder)
{
    // The added slash keeps neighbours apart: "/s/img2/a.png" is not within "/s/img". The folder
    // itself counts as within.
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

bool exists(const QString &path)
{
    const QFileInfo info(path);
    // exists() follows a link and is false when the link's target is gone; the second test still
    // counts that link as taking up the name.
    return info.exists() || info.isSymLink();
}

// Where a path is once `from` has moved to `to`.
QString mapped(const QString &path, const QString &from, const QString &to)
{
    // With "/s/a" moved to "/s/b", "/s/a/x.png" keeps its tail "/x.png" and becomes "/s/b/x.png";
    // for "/s/a" itself the tail is empty.
    return within(path, from) ? to + path.mid(from.size()) : path;
}

QString folderOf(const QString &path)
{
    // A file directly under the root gives an empty string, which relativePath splits into no
    // parts, the same as "/".
    return path.left(path.lastIndexOf(QLatin1Char('/')));
}

// The relative address of target from folder, both absolute and clean: "../img/a.png".
QString relativePath(const QString &folder, const QString &target)
{
    const QStringList from = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QStringList to = target.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    qsizetype common = 0;
    // From "/s/blog/old" to "/s/img/a.png" one part is shared, so two ".." climb out of "old" and
    // "blog" and the rest follows: "../../img/a.png".
    while (common < from.size() && common < to.size() && from[common] == to[common])
        ++common;
    QStringList parts;
    for (qsizetype n = common; n < from.size(); ++n)
        parts.append(QStringLiteral(".."));
    parts.append(to.mid(common));
    // No parts are left when the target is the folder itself; an empty address would mean the
    // page, so "." stands for it.
    return parts.isEmpty() ? QStringLiteral(".") : parts.join(QLatin1Char('/'));
}

QString percentDecoded(const QString &text)
{
    // The escapes are undone as bytes and read as UTF-8 afterwards, because one letter may take
    // several: "%C3%A9" is a single "é".
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8()));
}

// Whether the address spells non-ASCII letters as percent escapes ("caf%C3%A9").
bool encodesNonAscii(const QString &written)
{
    for (qsizetype i = written.indexOf(QLatin1Char('%')); i >= 0 && i + 2 < written.size();
         i = written.indexOf(QLatin1Char('%'), i + 1)) {
        const QChar high = written[i + 1].toUpper();
        // A first hex digit from 8 to F means a byte of 0x80 or more, which ASCII does not have.
        // "%20" starts with 2 and does not count.
        if (high >= QLatin1Char('8') && (high <= QLatin1Char('9') || (high >= QLatin1Char('A') && high <= QLatin1Char('F'))))
            return true;
    }
    return false;
}

// A file or folder name as an address segment: what an address cannot hold as it is, escaped.
QString encodedSegment(const QString &name, bool nonAscii, bool inStyle)
{
    QString result;
    for (const QChar c : name) {
        const ushort u = c.unicode();
        // "%" is escaped because in a file name it is an ordinary character. Quotes, "<" and "&"
        // are escaped so that the result can stand in an attribute, and parentheses in styles
        // because ")" would end an unquoted url(). Non-ASCII letters stay readable unless the old
        // address escaped them.
        const bool escape = u < 0x21 || u == 0x7F || QStringView(u"\"'#%?<>`{}|\\^[]&").contains(c)
            || (inStyle && (c == QLatin1Char('(') || c == QLatin1Char(')'))) || (nonAscii && u >= 0x80);
        if (!escape) {
            result += c;
            continue;
        }
        for (const char byte : QString(c).toUtf8())
            result += QStringLiteral("%%1").arg(uchar(byte), 2, 16, QLatin1Char('0')).toUpper();
    }
    return result;
}

// The new address path written the way the old one was: names that stay keep their spelling,
// a leading "./" and a closing "/" stay.
QString rewrittenPath(const QString &written, const QString &newPath, bool inStyle)
{
    QHash<QString, QString> spelled;
    const QStringList oldSegments = written.split(QLatin1Char('/'));
    for (const QString &segment : oldSegments) {
        // A segment with "&" may hold a character reference, which percent decoding does not
        // resolve, so its spelling is not reused and the name is encoded afresh.
        if (!segment.contains(QLatin1Char('&')))
            spelled.insert(percentDecoded(segment), segment);
    }
    const bool nonAscii = encodesNonAscii(written);
    QStringList segments;
    const QStringList newSegments = newPath.split(QLatin1Char('/'));
    // Segments are looked up by their decoded name: if the old path had "My%20Pics", a new path
    // through "My Pics" gets "My%20Pics" again. Names the old path did not have are encoded here.
    for (const QString &segment : newSegments)
        segments.append(spelled.value(segment, encodedSegment(segment, nonAscii, inStyle)));
    QString result = segments.join(QLatin1Char('/'));
    if (result == QLatin1String("."))
        result = QStringLiteral("./");
    // Paths that begin with ".." or "./" already need no prefix, and "./../a" would only be
    // longer.
    if (written.startsWith(QLatin1String("./")) && !result.startsWith(QLatin1String(".")))
        result.prepend(QLatin1String("./"));
    // The new path was built from a clean target without a closing slash, so the slash of "img/"
    // has to be put back.
    if (written.endsWith(QLatin1Char('/')) && !result.endsWith(QLatin1Char('/')))
        result.append(QLatin1Char('/'));
    return result;
}

// Counts lines up to offsets that come in order.
class LineCounter {
public:
    explicit LineCounter(QByteArrayView text) : m_text(text) {}
    int lineAt(qsizetype offset)
    {
        // Counting goes on from where the last call stopped, so a file with many references is
        // passed over once. An offset before m_at gives the line already reached, not its own.
        for (; m_at < offset; ++m_at) {
            if (m_text[m_at] == '\n')
                ++m_line;
        }
        return m_line;
    }

private:
    QByteArrayView m_text;
    qsizetype m_at = 0;
    int m_line = 1;
};

// A page or style sheet as the planner reads it: its text, and how to write a value back.
struct SourceText {
    QByteArray bytes;
    bool open = false;
    FileEncoding encoding; // of a file; an open page's text is UTF-8
};

std::optional<SourceText> readSource(const QString &path, OpenPages *open)
{
    SourceText source;
    // The editor's text comes first, since it may hold changes that are not on disk. The file is
    // read only when textOf gives nothing.
    if (std::optional<QByteArray> text = open ? open->textOf(path) : std::nullopt) {
        source.bytes = *text;
        source.open = true;
        return source;
    }
    FileBytes file = readRegularFile(path, kLargestDocument);
    if (!file || looksLikeBinary(file.bytes))
        return std::nullopt;
    // Only the encoding is wanted, so the decoded text is thrown away; the offsets of the
    // references must count the file's raw bytes.
    source.encoding = decodeFile(file.bytes, [](QByteArrayView) {});
    // The reader needs ASCII as single bytes: UTF-16 and UTF-32 are not read.
    if (source.encoding.kind == FileEncoding::Kind::Named && source.encoding.name.toUpper().startsWith("UTF-"))
        return std::nullopt;
    // encodedValue uses this encoding for single values in the middle of the file, where neither a
    // byte order mark nor converted line ends belong.
    source.encoding.byteOrderMark = false;
    source.encoding.lineEnds = LineEnds::Lf;
    source.bytes = std::move(file.bytes);
    return source;
}

QString decodedValue(const SourceText &source, QByteArrayView bytes)
{
    return source.open || source.encoding.kind == FileEncoding::Kind::Utf8 ? QString::fromUtf8(bytes)
                                                                           : QString::fromLatin1(bytes);
}

QByteArray encodedValue(const SourceText &source, const QString &value, bool inStyle)
{
    // Must make the same choice as decodedValue, so that a value is written back the way it was
    // read.
    if (source.open || source.encoding.kind == FileEncoding::Kind::Utf8)
        return value.toUtf8();
    if (const std::optional<QByteArray> bytes = encodeFile(value.toUtf8(), source.encoding, UnencodableCharacters::Refuse))
        return *bytes;
    // A name the file's charset cannot hold is written as UTF-8 escapes.
    QString escaped;
    // Only characters from 0x80 up are escaped. Sending the ASCII ones through as well would
    // escape existing escapes again and turn "%20" into "%2520". The result is pure ASCII, so
    // toLatin1 loses nothing.
    for (const QChar c : value)
        escaped += c.unicode() < 0x80 ? QString(c) : encodedSegment(QString(c), true, inStyle);
    return escaped.toLatin1();
}

// The edits one page or style sheet needs.
void planFile(MovePlan &plan, const QString &path, OpenPages *open)
{
    const std::optional<SourceText> source = readSource(path, open);
    if (!source) {
        plan.unreadable.append(path);
        return;
    }
    const QString folder = folderOf(path);
    const QList<SiteReference> references = isStyleSheet(path)
        ? readStyleSheetReferences(source->bytes, folder, plan.siteFolder)
        : readPageReferences(source->bytes, folder, plan.siteFolder);
    const bool pageMoves = within(path, plan.from);
    // The same as folder when the page stays where it is, so relative addresses can be worked out
    // from newFolder in both cases.
    const QString newFolder = folderOf(mapped(path, plan.from, plan.to));
    FileChange change;
    change.path = path;
    change.open = source->open;
    LineCounter lines(source->bytes);
    for (const SiteReference &reference : references) {
        const bool relative = reference.kind == SiteReference::Kind::Relative;
        if (!relative && reference.kind != SiteReference::Kind::RootRelative)
            continue;
        const bool targetMoves = !reference.target.isEmpty() && within(reference.target, plan.from);
        // Two things can break a reference: its target moves, or it is relative and its own page
        // moves. A root-relative address in a moving page holds as long as its target stays.
        if (!targetMoves && !(pageMoves && relative))
            continue;
        const QString written = decodedValue(*source, QByteArrayView(source->bytes).sliced(reference.offset, reference.length));
        const int line = lines.lineAt(reference.offset);
        // Planning comes before the move, so the target is looked for at its old place. Only
        // references the move would affect get here; other broken ones are not reported.
        if (reference.target.isEmpty() || !exists(reference.target)) {
            plan.unresolved.append({path, line, written});
            continue;
        }
        const QString target = mapped(reference.target, plan.from, plan.to);
        // Both ends are taken at their new places. When "/s/a.html" moves to "/s/blog/a.html", its
        // "img/x.png" is worked out from "/s/blog" and becomes "../img/x.png".
        const QString newPath = relative ? relativePath(newFolder, target)
                                         : QLatin1Char('/') + relativePath(plan.siteFolder, target);
        const QByteArrayView value = QByteArrayView(source->bytes).sliced(reference.offset, reference.length);
        const QString oldPath = decodedValue(*source, value.first(reference.pathLength));
        const QString rewritten = rewrittenPath(oldPath, newPath, reference.inStyle);
        // When page and target move together the address often stays the same: with "/s/blog"
        // renamed to "/s/news", a link from one of its pages to "b.html" needs no edit.
        if (rewritten == oldPath)
            continue;
        FileEdit edit;
        // The edit covers the path alone, so the query and fragment keep their bytes. oldValue and
        // newValue carry the whole address.
        edit.offset = reference.offset;
        edit.length = reference.pathLength;
        edit.replacement = encodedValue(*source, rewritten, reference.inStyle);
        edit.line = line;
        edit.oldValue = written;
        edit.newValue = rewritten + decodedValue(*source, value.sliced(reference.pathLength));
        change.edits.append(edit);
    }
    if (change.edits.isEmpty())
        return;
    std::sort(change.edits.begin(), change.edits.end(),
              [](const FileEdit &a, const FileEdit &b) { return a.offset < b.offset; });
    // Taken from the very bytes the edit offsets refer to; the offsets mean nothing for any other
    // content.
    change.fingerprint = fingerprintOf(source->bytes);
    // Listing a file as read-only does not take its edits out of the plan. Open pages are not
    // tested, because their edits go to the editor.
    if (!change.open && !isWritableFile(path))
        plan.readOnly.append(path);
    plan.changes.files.append(change);
}

QString moveError(const MovePlan &plan)
{
    // The site folder itself cannot be moved, since the plan's addresses are worked out from it.
    if (plan.from == plan.siteFolder || !within(plan.from, plan.siteFolder) || !exists(plan.from))
        return tr("%1 is not in the site folder.").arg(shown(plan.from));
    if (!within(plan.to, plan.siteFolder))
        return tr("%1 is not in the site folder.").arg(shown(plan.to));
    // within() also holds for equal paths, so moving something onto itself ends here, before the
    // test for an existing target.
    if (within(plan.to, plan.from))
        return tr("A folder cannot be moved into itself.");
    if (exists(plan.to))
        return tr("%1 exists already. Choose another name.").arg(shown(plan.to));
    // The rename creates no folders, so the parent of the target has to be there already.
    if (!QFileInfo(folderOf(plan.to)).isDir())
        return tr("The folder %1 does not exist.").arg(shown(folderOf(plan.to)));
    return {};
}

} // namespace

MovePlan planMove(const QString &siteFolder, const QString &from, const QString &to, OpenPages *open)
{
    MovePlan plan;
    plan.siteFolder = cleanAbsolute(siteFolder);
    plan.from = cleanAbsolute(from);
    plan.to = cleanAbsolute(to);
    plan.error = moveError(plan);
    if (!plan.error.isEmpty())
        return plan;
    // Symbolic links are not followed: what they name is either outside the site or visited
    // under its own name.
    QDirIterator files(plan.siteFolder, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    QStringList paths;
    while (files.hasNext()) {
        const QString path = files.next();
        if (namesAPage(path) || isStyleSheet(path))
            paths.append(path);
    }
    // The iterator gives files in no set order; sorting makes the lists and changes of the plan
    // come out the same each time.
    paths.sort();
    for (const QString &path : std::as_const(paths))
        planFile(plan, path, open);
    return plan;
}

QString renameNoReplace(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    // The kernel tests the target and renames in one step, so nothing can appear at the target in
    // between and be overwritten, as it could with a separate exists() test.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return {};
    return QString::fromLocal8Bit(std::strerror(errno));
}

ChangeResult SiteMoves::apply(const MovePlan &plan, OpenPages *open)
{
    if (!plan.error.isEmpty())
        return {false, plan.error, {}};
    // The plan may have been made some time ago, so the target is tested again. The rename itself
    // still refuses if something turns up after this.
    if (exists(plan.to))
        return {false, tr("%1 exists already. Choose another name.").arg(shown(plan.to)), {}};
    Done done{plan.from, plan.to, plan.changes, {}};
    // Reports in the form the change set takes: an empty string for success, otherwise the message
    // for the user.
    const auto move = [&]() -> QString {
        const QString why = renameNoReplace(plan.from, plan.to);
        if (why.isEmpty())
            return {};
        return tr("%1 could not be moved to %2: %3. Nothing was changed.").arg(shown(plan.from), shown(plan.to), why);
    };
    const auto moveBack = [&] { renameNoReplace(plan.to, plan.from); };
    ChangeResult result = done.changes.apply(open, done.applied, move, moveBack);
    // A failed move leaves m_done as it was, so undoLast still refers to the move before it.
    if (!result.done)
        return result;
    if (open)
        open->moved(plan.from, plan.to);
    m_done.push_back(std::move(done));
    return result;
}

QString SiteMoves::undoLast(OpenPages *open)
{
    if (m_done.empty())
        return {};
    // A copy, because pop_back below destroys the entry while its changes are still needed.
    const Done done = m_done.back();
    // Returning here or after a failed rename keeps the entry, so the undo can be tried again once
    // the obstacle is gone.
    if (exists(done.from))
        return tr("%1 exists again; the move was not undone.").arg(shown(done.from));
    // The rename goes first because the recorded changes name files by their paths before the
    // move; until it is done, those inside the moved folder are not found there.
    const QString why = renameNoReplace(done.to, done.from);
    if (!why.isEmpty())
        return tr("%1 could not be moved back to %2: %3.").arg(shown(done.to), shown(done.from), why);
    // From here on the move counts as undone, even if some files below keep their edited
    // addresses; a second call goes on to the move before.
    m_done.pop_back();
    if (open)
        open->moved(done.to, done.from);
    const QStringList left = done.changes.undo(done.applied, open);
    if (left.isEmpty())
        return {};
    QStringList names;
    for (const QString &path : left)
        names.append(shown(path));
    return tr("These files had changed since the move and were left as they are:\n%1").arg(names.join(QLatin1Char('\n')));
}

} // namespace velbrook
