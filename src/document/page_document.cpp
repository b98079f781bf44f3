#include "document/page_document.h"

#include "check/address.h"
#include "check/markup_scan.h"
#include "editor/plus_memo.h"
#include "toolkit/huge_pages.h"

#include <QDir>
#include <QScopedValueRollback>
#include <QFileInfo>
#include <QtConcurrent>
#include <algorithm>
#include <malloc.h>

namespace velbrook {

namespace {

// The generator tag in the one form recognised: single blanks, no quotes around "generator".
constexpr QByteArrayView kGeneratorTag = "<meta name=generator content=";

// Whether the tag is written so, letters in any case.
bool writtenAs(QByteArrayView text, const ScannedTag &tag, QByteArrayView form)
{
    return tag.offset + form.size() <= text.size()
        && text.sliced(tag.offset, form.size()).compare(form, Qt::CaseInsensitive) == 0;
}

// Where the stamp may go (byte offsets of a "<", -1 for none): the first generator tag and the
// first "</head>", both real tags as the browser reads the page, none in a comment, a script or
// a style.
struct StampPlaces {
    qsizetype generatorTag = -1;
    qsizetype headEnd = -1;
};

StampPlaces stampPlaces(QByteArrayView text)
{
    StampPlaces places;
    MarkupScanner scanner;
    scanner.startTag = [&](const ScannedTag &tag) {
        if (tag.name == "meta" && writtenAs(text, tag, kGeneratorTag))
            places.generatorTag = tag.offset;
    };
    scanner.endTag = [&](const ScannedTag &tag) {
        if (places.headEnd < 0 && tag.name == "head" && writtenAs(text, tag, "</head>"))
            places.headEnd = tag.offset;
    };
    // A generator tag is rewritten wherever the head ends.
    scanner.done = [&] { return places.generatorTag >= 0; };
    scanner.scan(text);
    return places;
}

// The line of the byte at `offset`, and its index in that line's text as LineText gives it.
std::pair<int, qsizetype> lineAndIndexOf(QByteArrayView text, qsizetype offset)
{
    const QByteArrayView before = text.first(offset);
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    return {int(before.count('\n')), QString::fromUtf8(before.sliced(lineStart)).size()};
}

// Where an attribute value that starts at `from` ends (the index after it): a quoted value at
// its closing quote, whatever it holds; an unquoted one at a space or the tag's ">". -1 when
// a quoted value does not close on the line.
qsizetype endOfAttributeValue(QStringView line, qsizetype from)
{
    if (from < line.size() && (line[from] == QLatin1Char('"') || line[from] == QLatin1Char('\''))) {
        const qsizetype close = line.indexOf(line[from], from + 1);
        return close < 0 ? -1 : close + 1;
    }
    qsizetype end = from;
    while (end < line.size() && !line[end].isSpace() && line[end] != QLatin1Char('>'))
        ++end;
    return end;
}

// A copy of the editor's text: asking for its bytes whole would move the text after its room
// for insertions in memory.
QByteArray copyOfText(const TPlusMemo &text)
{
    QByteArray copy;
    copy.reserve(text.TextLength());
    adviseHugePages(copy.data(), copy.capacity());
    text.AppendBytes(0, text.TextLength(), copy);
    return copy;
}

} // namespace

PageDocument::PageDocument(TPlusMemo &text, std::unique_ptr<RecoveryStore> recovery, QObject *parent)
    : QObject(parent), m_text(text), m_recovery(recovery ? std::move(recovery) : std::make_unique<RecoveryStore>()),
      m_copyWriting(new QFutureWatcher<bool>(this)), m_pickedFolder(QDir::currentPath())
{
    connect(&m_text, &TPlusMemo::Change, this, &PageDocument::textChanged);
    connect(m_copyWriting, &QFutureWatcherBase::finished, this,
            [this] { emit RecoveryCopyWritten(m_copyWriting->future().result()); });
}

PageDocument::~PageDocument()
{
    waitForRecoveryCopy();
}

void PageDocument::SetPath(const QString &path)
{
    if (path == m_path)
        return;
    m_path = path;
    emit PathChanged(m_path);
}

void PageDocument::SetEncoding(const FileEncoding &encoding)
{
    if (encoding == m_encoding)
        return;
    m_encoding = encoding;
    emit EncodingChanged(m_encoding);
}

void PageDocument::SetLineEnds(LineEnds lineEnds)
{
    if (m_encoding.lineEnds == lineEnds)
        return;
    FileEncoding encoding = m_encoding;
    encoding.lineEnds = lineEnds;
    SetEncoding(encoding);
    SetModified(true);
}

void PageDocument::setReadOnly(bool readOnly)
{
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    emit ReadOnlyChanged(readOnly);
}

void PageDocument::SetModified(bool modified)
{
    m_changedBesideText = modified;
    if (!modified)
        m_text.SetSavePoint();
    updateModified();
}

void PageDocument::updateModified()
{
    // Asked of the editor rather than followed through its change events: a change made inside
    // one of its batches (a save started by a drop) reports only once the batch is over.
    const bool modified = m_changedBesideText || !m_text.AtSavePoint();
    if (modified == m_modified)
        return;
    m_modified = modified;
    emit ModifiedChanged(modified);
}

std::optional<QByteArray> PageDocument::FileBytes(UnencodableCharacters policy) const
{
    return encodeFile(m_text.Bytes(), m_encoding, policy);
}

void PageDocument::FollowPickedFile(const QString &path)
{
    m_pickedFolder = QFileInfo(path).absolutePath();
}

bool PageDocument::IsHtml(const QString &path) const
{
    return m_startedAsHtml || namesAPage(path);
}

PageDocument::Kind PageDocument::PageKind() const
{
    if (m_path.endsWith(QLatin1String(".css"), Qt::CaseInsensitive))
        return Kind::StyleSheet;
    return IsUntitled() || IsHtml(m_path) ? Kind::Html : Kind::Text;
}

void PageDocument::textChanged()
{
    updateModified();
    if (!m_replacingText)
        emit Edited();
}

QString PageDocument::Folder() const
{
    return QDir::isAbsolutePath(m_path) ? QFileInfo(m_path).absolutePath() : m_pickedFolder;
}

PageDocument::Opening PageDocument::Open(const QString &path, const std::function<bool()> &openBinaryAnyway)
{
    const QScopedValueRollback<bool> replacing(m_replacingText, true);
    Opening opening;
    PageFile file;
    switch (file.open(path)) {
    case ReadResult::CannotOpen:
        return opening;
    case ReadResult::TooLarge:
        opening.result = OpenResult::TooLarge;
        return opening;
    case ReadResult::Read:
        break;
    }
    bool touched = false; // the editor holds part of the file, not the page it had
    FileEncoding encoding;
    std::optional<FileFingerprint> fingerprint = loadInPieces(file, touched, encoding);
    bool binary = false;
    if (!fingerprint) {
        QByteArray bytes;
        const bool read = file.readAll(bytes);
        binary = read && looksLikeBinary(bytes);
        if (read && (!binary || openBinaryAnyway())) {
            m_text.LoadText(bytes.size(), [&](const TextSink &sink) { encoding = decodeFile(bytes, sink); });
            fingerprint = fingerprintOf(bytes);
        } else if (read) {
            opening.result = OpenResult::Declined;
        }
        if (!fingerprint) {
            // Half a file must never be saved over the page it came from, nor under its name.
            if (touched)
                Reset();
            opening.textLost = touched;
            return opening;
        }
    }
    SetPath(path);
    m_startedAsHtml = false;
    SetEncoding(encoding);
    noteFileOnDisk(*fingerprint, file.stamp());
    m_binary = binary;
    // A page the user may read but not write opens all the same; saving then asks for a new name.
    setReadOnly(!isWritableFile(path));
    SetModified(false);
    DiscardRecoveryCopy();
    // Reading a big page leaves the pieces it went through freed in the heap, which malloc keeps
    // unless asked: give them back, so the page costs no more than the editor's buffers.
    malloc_trim(0);
    opening.result = OpenResult::Opened;
    return opening;
}

std::optional<FileFingerprint> PageDocument::loadInPieces(PageFile &file, bool &touched, FileEncoding &encoding)
{
    const QByteArray head = file.head(PieceDecoder::kHeadSize);
    if (!PieceDecoder::canDecode(head))
        return std::nullopt;
    touched = true;
    FingerprintBuilder fingerprint;
    std::optional<FileEncoding> decoded;
    // Straight from the file's pieces into the engine: the page is never held whole twice.
    m_text.LoadText(file.size(), [&](const TextSink &sink) {
        PieceDecoder decoder(head, sink);
        const bool read = file.readPieces([&](QByteArrayView piece) {
            fingerprint.add(piece);
            return decoder.feed(piece);
        });
        if (read)
            decoded = decoder.finish();
    });
    // Nothing when the page must be read whole after all.
    if (!decoded)
        return std::nullopt;
    encoding = *decoded;
    return fingerprint.result();
}

void PageDocument::Reset()
{
    const QScopedValueRollback<bool> replacing(m_replacingText, true);
    m_text.ClearAll();
    SetEncoding(FileEncoding{});
    SetPath(QString::fromLatin1(kUntitled));
    m_startedAsHtml = false;
    forgetFileOnDisk();
    SetModified(false);
    DiscardRecoveryCopy();
}

PageDocument::SaveResult PageDocument::Save(const QString &path, const SaveOptions &options)
{
    const TPlusMemo::CaretState caret = m_text.Caret();
    const FileEncoding encoding = m_encoding;
    const bool stamped = !options.generator.isEmpty() && IsHtml(path) && Stamp(options.generator);
    const TPlusMemo::CaretState afterStamp = m_text.Caret();
    bool declarationChanged = false;
    // The encoding and the declaration that names it belong to the save that did not happen.
    // The stamp goes only when the user cancelled: after a failure it is an edit of the page
    // like any other, and the caret stays after it.
    const auto takeBack = [&](SaveResult result) {
        const bool unstamp = stamped && result == SaveResult::Cancelled;
        if (declarationChanged)
            m_text.UndoLastEdit();
        SetEncoding(encoding);
        if (unstamp)
            m_text.UndoLastEdit();
        if (unstamp || declarationChanged)
            m_text.RestoreCaret(unstamp ? caret : afterStamp);
        updateModified();
        return result;
    };
    const std::optional<QByteArray> bytes = encodeForSaving(options, declarationChanged);
    if (!bytes)
        return takeBack(SaveResult::Cancelled);
    switch (writeDocumentFile(path, *bytes, SymbolicLinks::Follow, options.backupFolder)) {
    case WriteResult::CannotCreate:
        return takeBack(SaveResult::CannotCreate);
    case WriteResult::WriteFailed:
        return takeBack(SaveResult::WriteFailed);
    case WriteResult::Written:
        break;
    }
    SetPath(path);
    noteFileOnDisk(fingerprintOf(*bytes), settledStampOf(path));
    setReadOnly(false);
    SetModified(false);
    DiscardRecoveryCopy();
    return SaveResult::Saved;
}

std::optional<QByteArray> PageDocument::encodeForSaving(const SaveOptions &options, bool &declarationChanged)
{
    if (std::optional<QByteArray> bytes = FileBytes(UnencodableCharacters::Refuse))
        return bytes;
    // Never replace a character silently: the user chooses how to keep it.
    const bool declared = findCharsetDeclaration(m_text.Bytes()).has_value();
    const UnencodableChoice choice = options.unencodable ? options.unencodable(m_encoding.displayName(), declared)
                                                         : UnencodableChoice::Cancel;
    switch (choice) {
    case UnencodableChoice::WriteReferences:
        return FileBytes(UnencodableCharacters::WriteReferences);
    case UnencodableChoice::SaveAsUtf8: {
        declarationChanged = declareUtf8();
        FileEncoding utf8;
        utf8.lineEnds = m_encoding.lineEnds;
        SetEncoding(utf8);
        return FileBytes(UnencodableCharacters::Refuse);
    }
    case UnencodableChoice::Cancel:
        break;
    }
    return std::nullopt;
}

bool PageDocument::declareUtf8()
{
    // A browser believes the declaration: it must name the encoding the bytes are written in.
    const QByteArrayView text = m_text.Bytes();
    const std::optional<CharsetDeclaration> declaration = findCharsetDeclaration(text);
    if (!declaration)
        return false;
    const QByteArrayView before = text.first(declaration->offset);
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    const int line = int(before.count('\n'));
    // The editor counts columns in characters: every byte but a UTF-8 continuation byte starts one.
    const QByteArrayView inLine = before.sliced(lineStart);
    const int column = int(std::count_if(inLine.begin(), inLine.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    m_text.SetCaretLine(line);
    m_text.SetCaretColumn(column);
    m_text.SetSelectionLength(int(declaration->length));
    m_text.ReplaceSelection(QStringLiteral("utf-8"));
    return true;
}

bool PageDocument::Stamp(const QString &generator)
{
    const QString tag = QStringLiteral("meta name=generator content=\"") + generator + QLatin1Char('"');
    const StampPlaces places = stampPlaces(m_text.Bytes());

    if (places.generatorTag >= 0) {
        // Only the tag's name and value are rewritten; what follows the value (more attributes,
        // "/>", other tags) stays as it was.
        const auto [line, start] = lineAndIndexOf(m_text.Bytes(), places.generatorTag);
        const QString text = m_text.LineText(line);
        const qsizetype end = endOfAttributeValue(text, start + kGeneratorTag.size());
        // A generator tag whose quoted value does not close on its line is left as it is.
        if (end < 0)
            return false;
        const int from = TPlusMemo::ColumnOf(text, start + 1);
        m_text.SetCaretLine(line);
        m_text.SetCaretColumn(from);
        m_text.SetSelectionLength(TPlusMemo::ColumnOf(text, end) - from);
        m_text.ReplaceSelection(tag);
        return true;
    }

    if (places.headEnd >= 0) {
        const auto [line, start] = lineAndIndexOf(m_text.Bytes(), places.headEnd);
        m_text.SetCaretLine(line);
        m_text.SetCaretColumn(TPlusMemo::ColumnOf(m_text.LineText(line), start));
        m_text.SetSelectionLength(0);
        m_text.ReplaceSelection(QLatin1Char('<') + tag + QStringLiteral(">\r"));
        return true;
    }
    return false;
}

bool PageDocument::UnchangedOnDisk() const
{
    if (!m_fileOnDisk)
        return true;
    // Not written since it was read or saved: no need to read it back to know.
    if (!m_changeNoticed && m_fileStamp.settled && stampOf(m_path) == m_fileStamp)
        return true;
    return fileUnchangedSince(m_path, *m_fileOnDisk);
}

bool PageDocument::FileGone() const
{
    return m_fileOnDisk && !QFileInfo::exists(m_path);
}

PageDocument::DiskChange PageDocument::CheckDisk()
{
    if (!m_fileOnDisk)
        return DiskChange::None;
    const FileStamp stamp = stampOf(m_path);
    if (stamp == m_fileStamp)
        return DiskChange::None;
    m_fileStamp = stamp;
    const std::optional<FileFingerprint> disk = fingerprintOfFile(m_path);
    if (disk == m_fileOnDisk)
        return DiskChange::None; // touched, not changed
    // Each change is reported once; a gone file counts as one state.
    const FileFingerprint state = disk.value_or(FileFingerprint{});
    if (m_changeNoticed == state)
        return DiskChange::None;
    m_changeNoticed = state;
    return disk ? DiskChange::Changed : DiskChange::Gone;
}

void PageDocument::noteFileOnDisk(const FileFingerprint &fingerprint, const FileStamp &stamp)
{
    m_fileOnDisk = fingerprint;
    m_fileStamp = stamp;
    m_changeNoticed.reset();
}

void PageDocument::forgetFileOnDisk()
{
    m_fileOnDisk.reset();
    m_fileStamp = {};
    m_changeNoticed.reset();
    setReadOnly(false);
    m_binary = false;
}

bool PageDocument::WriteRecoveryCopy()
{
    waitForRecoveryCopy();
    if (!Modified()) {
        m_recovery->discard();
        return true;
    }
    return m_recovery->write(m_path, m_encoding, m_fileOnDisk, copyOfText(m_text));
}

void PageDocument::WriteRecoveryCopyBeside()
{
    if (!Modified()) { // nothing to write: the old copy goes at once
        emit RecoveryCopyWritten(WriteRecoveryCopy());
        return;
    }
    waitForRecoveryCopy();
    // The store is touched by nothing else until the write is waited for.
    m_copyWriting->setFuture(QtConcurrent::run(
        [store = m_recovery.get(), path = m_path, encoding = m_encoding, fileOnDisk = m_fileOnDisk,
         text = copyOfText(m_text)] { return store->write(path, encoding, fileOnDisk, text); }));
}

void PageDocument::waitForRecoveryCopy()
{
    m_copyWriting->waitForFinished();
}

void PageDocument::DiscardRecoveryCopy()
{
    waitForRecoveryCopy();
    m_recovery->discard();
}

QString PageDocument::RecoveryFolder() const
{
    return m_recovery->folder();
}

std::vector<RecoveredPage> PageDocument::RecoveryOrphans()
{
    waitForRecoveryCopy();
    return m_recovery->orphans();
}

void PageDocument::RemoveRecoveryOrphan(const RecoveredPage &page)
{
    waitForRecoveryCopy();
    m_recovery->remove(page);
}

void PageDocument::Recover(const RecoveredPage &page)
{
    // The copy holds the editor's own text, decoded once already.
    {
        const QScopedValueRollback<bool> replacing(m_replacingText, true);
        m_text.LoadText(page.text);
    }
    SetEncoding(page.encoding);
    SetPath(page.documentName);
    m_startedAsHtml = false;
    forgetFileOnDisk();
    // Saving compares with what the file held when the copy was made; a copy that does not say
    // so makes the save ask before replacing an existing file.
    if (!IsUntitled())
        m_fileOnDisk = page.fileOnDisk.value_or(FileFingerprint{});
    SetModified(true);
}

} // namespace velbrook
