// The main window's recovery copy of an unsaved page, and the offer to bring one back after
// an instance ended without closing.
#include "app/form1.h"

#include "editor/plus_memo.h"

#include <QFileInfo>
#include <QTimer>

namespace velbrook {

namespace {

// A change is copied within this time; the first change after a quiet spell almost at once.
constexpr int kRecoveryIntervalMs = 60000;
constexpr int kFirstCopyDelayMs = 2000;

} // namespace

void TForm1::ScheduleRecoveryCopy()
{
    if (m_recoveryTimer->isActive())
        return;
    const qint64 since = m_sinceRecoveryCopy.isValid() ? m_sinceRecoveryCopy.elapsed() : kRecoveryIntervalMs;
    m_recoveryTimer->start(int(std::clamp<qint64>(kRecoveryIntervalMs - since, kFirstCopyDelayMs, kRecoveryIntervalMs)));
}

void TForm1::WriteRecoveryCopy()
{
    // Writing and syncing a copy of tens of megabytes takes a tenth of a second or more: the
    // window goes on meanwhile. A small page's copy is written at once.
    if (PlusMemo1->TextLength() >= kRecoveryCopyBesideFrom && Document->Modified()) {
        // The copy holds the page as it is now: the next one is due a minute from now.
        m_sinceRecoveryCopy.start();
        Document->WriteRecoveryCopyBeside();
        return;
    }
    RecoveryCopyWritten(Document->WriteRecoveryCopy());
}

void TForm1::RecoveryCopyWritten(bool written)
{
    if (written) {
        if (Document->Modified())
            m_sinceRecoveryCopy.start();
        return;
    }
    // No copy (a read-only or full home folder): say so once, rather than at every minute.
    if (m_recoveryWarned)
        return;
    m_recoveryWarned = true;
    m_platform.message(this, MessageKind::Warning, tr("Warning"),
                       tr("Velbrook cannot keep a recovery copy of the page in %1.\n"
                                      "If the program ends unexpectedly, unsaved changes will be lost.")
                           .arg(Document->RecoveryFolder()),
                       MessageButtons::Ok);
}

void TForm1::DiscardRecoveryCopy()
{
    m_recoveryTimer->stop();
    Document->DiscardRecoveryCopy();
}

void TForm1::OfferRecovery()
{
    for (const RecoveredPage &page : Document->RecoveryOrphans()) {
        const QString name = page.documentName == QLatin1String(kUntitled)
            ? tr("an untitled page") : page.documentName;
        const MessageAnswer answer = m_platform.message(
            this, MessageKind::Question, tr("Recover"),
            tr("Velbrook ended without saving the changes to %1. Recover them?").arg(name),
            MessageButtons::YesNo);
        if (answer != MessageAnswer::Yes) {
            Document->RemoveRecoveryOrphan(page);
            continue;
        }
        Document->Recover(page);
        ShowDocumentCaptions();
        // The page is this instance's now: copy it before the old copy goes.
        WriteRecoveryCopy();
        Document->RemoveRecoveryOrphan(page);
        return;
    }
}

} // namespace velbrook
