#include "site/replace_in_files.h"

#include "document/text_codec.h"

#include <QHash>
#include <cstring>
#include <vector>

namespace velbrook {

namespace {

// Where each line of a file's bytes starts. CR, LF, CR LF and LF CR each end one line, as the
// codec reads them; the encoding keeps ASCII as single bytes.
std::vector<qsizetype> lineStarts(QByteArrayView bytes, qsizetype from)
{
    std::vector<qsizetype> starts{from};
    for (qsizetype n = from; n < bytes.size(); ++n) {
        const char c = bytes[n];
        if (c != '\r' && c != '\n')
            continue;
        const char partner = c == '\r' ? '\n' : '\r';
        if (n + 1 < bytes.size() && bytes[n + 1] == partner)
            ++n;
        starts.push_back(n + 1);
    }
    return starts;
}

bool keepsAsciiAsBytes(const FileEncoding &encoding)
{
    return encoding.kind != FileEncoding::Kind::Named || !encoding.name.toUpper().startsWith("UTF-");
}

// The line with the match replaced, as the preview shows it.
QString lineAfter(const LineMatch &match, const QString &replaced)
{
    return QString(match.lineText).replace(match.shownFrom, match.shownLength, replaced);
}

// Each listed match, with its groups, in the text as it was searched.
QList<std::pair<LineMatch, QString>> replacements(QByteArrayView text, const FileMatches &file,
                                                   const TextSearch &search, const QString &replacement)
{
    QHash<qsizetype, const LineMatch *> listed;
    for (const LineMatch &match : file.matches)
        listed.insert(match.begin, &match);
    QList<std::pair<LineMatch, QString>> result;
    search.forEachMatch(text, 0, text.size(), [&](const TextMatch &match) {
        const LineMatch *line = listed.value(match.begin);
        if (line && line->end == match.end)
            result.append({*line, search.replacementFor(match, replacement)});
        return result.size() < listed.size();
    }, true);
    return result;
}

FileEdit editFor(const LineMatch &match, const QString &replaced, qsizetype offset, qsizetype length, QByteArray bytes)
{
    FileEdit edit;
    edit.offset = offset;
    edit.length = length;
    edit.replacement = std::move(bytes);
    edit.line = match.line + 1;
    edit.oldValue = match.lineText;
    edit.newValue = lineAfter(match, replaced);
    return edit;
}

enum class Planned { Done, Unencodable, Unreadable };

// The edits of a file on disk: the text is searched as the editor would hold it, each match
// placed in the file's bytes by its line and the encoded length of what goes before it there.
Planned planFile(const QByteArray &bytes, const FileMatches &file, const TextSearch &search,
                 const QString &replacement, FileChange &change)
{
    const DecodedText decoded = decodeFile(bytes);
    if (!keepsAsciiAsBytes(decoded.encoding))
        return Planned::Unreadable;
    FileEncoding inLine = decoded.encoding;
    inLine.byteOrderMark = false;
    const auto encoded = [&](QByteArrayView utf8) { return encodeFile(utf8, inLine, UnencodableCharacters::Refuse); };
    const bool utf8Mark = decoded.encoding.byteOrderMark && decoded.encoding.kind == FileEncoding::Kind::Utf8;
    const std::vector<qsizetype> starts = lineStarts(bytes, utf8Mark ? 3 : 0);
    const QByteArrayView text(decoded.utf8);
    int line = -1;
    qsizetype textAt = 0; // a position in the text, and where it lies in the bytes
    qsizetype byteAt = 0;
    for (const auto &[match, replaced] : replacements(text, file, search, replacement)) {
        if (match.line != line) {
            if (match.line >= qsizetype(starts.size()))
                return Planned::Unreadable;
            line = match.line;
            const void *lineEnd = memrchr(text.data(), '\n', size_t(match.begin));
            textAt = lineEnd ? static_cast<const char *>(lineEnd) - text.data() + 1 : 0;
            byteAt = starts[size_t(line)];
        }
        const std::optional<QByteArray> before = encoded(text.sliced(textAt, match.begin - textAt));
        const std::optional<QByteArray> matched = encoded(text.sliced(match.begin, match.end - match.begin));
        if (!before || !matched)
            return Planned::Unreadable;
        const qsizetype offset = byteAt + before->size();
        // Placed where the file holds exactly the matched text, or not at all.
        if (offset + matched->size() > bytes.size() || QByteArrayView(bytes).sliced(offset, matched->size()) != *matched)
            return Planned::Unreadable;
        std::optional<QByteArray> written = encoded(replaced.toUtf8());
        if (!written)
            return Planned::Unencodable;
        change.edits.append(editFor(match, replaced, offset, matched->size(), std::move(*written)));
        textAt = match.end;
        byteAt = offset + matched->size();
    }
    return Planned::Done;
}

} // namespace

ReplacePlan planReplace(const QList<FileMatches> &found, const TextSearch &search, const QString &replacement,
                        OpenPages *open)
{
    ReplacePlan plan;
    plan.changes.files.reserve(found.size());
    for (const FileMatches &file : found) {
        if (file.matches.isEmpty())
            continue;
        FileChange change;
        change.path = file.path;
        change.fingerprint = file.fingerprint;
        const std::optional<QByteArray> openText = open ? open->textOf(file.path) : std::nullopt;
        // A page opened or closed since the search is not the text that was searched.
        if (openText.has_value() != file.openPage) {
            plan.changedSince.append(file.path);
            continue;
        }
        if (openText) {
            if (fingerprintOf(*openText) != file.fingerprint) {
                plan.changedSince.append(file.path);
                continue;
            }
            change.open = true;
            for (const auto &[match, replaced] : replacements(*openText, file, search, replacement))
                change.edits.append(editFor(match, replaced, match.begin, match.end - match.begin, replaced.toUtf8()));
        } else {
            QByteArray bytes;
            if (readDocumentFile(file.path, bytes) != ReadResult::Read) {
                plan.unreadable.append(file.path);
                continue;
            }
            if (fingerprintOf(bytes) != file.fingerprint) {
                plan.changedSince.append(file.path);
                continue;
            }
            const Planned planned = planFile(bytes, file, search, replacement, change);
            if (planned != Planned::Done) {
                (planned == Planned::Unencodable ? plan.unencodable : plan.unreadable).append(file.path);
                continue;
            }
        }
        if (!change.edits.isEmpty())
            plan.changes.files.append(std::move(change));
    }
    return plan;
}

ChangeResult FileReplaces::apply(const ChangeSet &changes, OpenPages *open)
{
    Done done{changes, {}};
    ChangeResult result = done.changes.apply(open, done.applied);
    if (result.done)
        m_last = std::move(done);
    return result;
}

QStringList FileReplaces::undoLast(OpenPages *open)
{
    if (!m_last)
        return {};
    const Done done = std::move(*m_last);
    m_last.reset();
    return done.changes.undo(done.applied, open);
}

} // namespace velbrook
