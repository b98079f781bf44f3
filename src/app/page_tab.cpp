#include "app/page_tab.h"

#include "document/page_document.h"
#include "editor/plus_memo.h"
#include "typing/html_typing.h"

#include <QColor>
#include <QFile>
#include <QFont>
#include <QTimer>
#include <algorithm>
#include <sys/stat.h>

namespace velbrook {

namespace {

// A change is copied within this time; the first change after a quiet spell almost at once.
constexpr int kRecoveryIntervalMs = 60000;
constexpr int kFirstCopyDelayMs = 2000;

std::optional<std::pair<dev_t, ino_t>> fileIdentity(const QString &path)
{
    struct stat info {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return std::make_pair(info.st_dev, info.st_ino);
}

} // namespace

PageTab::PageTab(QWidget *editorParent, QObject *parent) : QObject(parent)
{
    m_editor = new TPlusMemo(editorParent);
    m_editor->setObjectName(QStringLiteral("PlusMemo1"));
    // Every stretch from "<" through the next ">" is drawn blue on white.
    m_editor->SetPairHighlighting(true);
    m_editor->ClearHighlightPairs();
    m_editor->AddHighlightPair(QStringLiteral("<"), QStringLiteral(">"), QFont::Normal, false, 1,
                               QColor(0xFF, 0xFF, 0xFF), QColor(0x00, 0x00, 0xFF));
    m_document = new PageDocument(*m_editor, nullptr, this);
    m_typing = new typing::HtmlTyping(*m_editor, this);
    m_typing->SetPageKindSource([this] {
        return m_document->PageKind() == PageDocument::Kind::StyleSheet ? typing::PageKind::StyleSheet
                                                                       : typing::PageKind::Html;
    });
    m_recoveryTimer = new QTimer(this);
    m_recoveryTimer->setSingleShot(true);
    connect(m_recoveryTimer, &QTimer::timeout, this, &PageTab::writeRecoveryCopy);
    connect(m_document, &PageDocument::RecoveryCopyWritten, this, &PageTab::recoveryCopyWritten);
    // Whatever the check found belongs to the text it was given.
    connect(m_document, &PageDocument::Edited, this, [this] { check.reset(); });
    connect(m_document, &PageDocument::Edited, this, &PageTab::scheduleRecoveryCopy);
}

PageTab::~PageTab()
{
    // The editor goes with its page, wherever the tab strip put it; what reads it goes first.
    delete m_typing;
    delete m_document;
    delete m_editor.data();
}

bool PageTab::isBlank() const
{
    return !m_deferred && m_document->IsUntitled() && !m_document->Modified() && m_editor->TextLength() == 0;
}

bool PageTab::holdsFile(const QString &path) const
{
    const QString mine = m_deferred ? m_deferred->path : m_document->FilePath();
    if (mine.isEmpty())
        return false;
    if (mine == path)
        return true;
    const auto identity = fileIdentity(mine);
    return identity && identity == fileIdentity(path);
}

PageTab::Place PageTab::place() const
{
    if (m_deferred)
        return *m_deferred;
    return {m_document->FilePath(), m_editor->CaretLine(), m_editor->CaretColumn(), m_editor->FirstVisibleLine()};
}

void PageTab::scheduleRecoveryCopy()
{
    if (m_recoveryTimer->isActive())
        return;
    const qint64 since = m_sinceRecoveryCopy.isValid() ? m_sinceRecoveryCopy.elapsed() : kRecoveryIntervalMs;
    m_recoveryTimer->start(int(std::clamp<qint64>(kRecoveryIntervalMs - since, kFirstCopyDelayMs, kRecoveryIntervalMs)));
}

void PageTab::writeRecoveryCopy()
{
    // Writing and syncing a copy of tens of megabytes takes a tenth of a second or more: the
    // window goes on meanwhile. A small page's copy is written at once.
    if (m_editor->TextLength() >= kRecoveryCopyBesideFrom && m_document->Modified()) {
        // The copy holds the page as it is now: the next one is due a minute from now.
        m_sinceRecoveryCopy.start();
        m_document->WriteRecoveryCopyBeside();
        return;
    }
    recoveryCopyWritten(m_document->WriteRecoveryCopy());
}

void PageTab::recoveryCopyWritten(bool written)
{
    if (!written) {
        emit recoveryCopyFailed(m_document->RecoveryFolder());
        return;
    }
    if (m_document->Modified())
        m_sinceRecoveryCopy.start();
}

void PageTab::discardRecoveryCopy()
{
    m_recoveryTimer->stop();
    m_document->DiscardRecoveryCopy();
}

} // namespace velbrook
