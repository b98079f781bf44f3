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
    if (!PlusMemo1->Modified()) {
        m_recovery->discard();
        return;
    }
    m_recovery->write(CurrentFileName, PlusMemo1->Encoding(), PlusMemo1->Bytes());
    m_sinceRecoveryCopy.start();
}

void TForm1::DiscardRecoveryCopy()
{
    m_recoveryTimer->stop();
    m_recovery->discard();
}

void TForm1::OfferRecovery()
{
    for (const RecoveredPage &page : m_recovery->orphans()) {
        const QString name = page.documentName == QLatin1String(kUntitled)
            ? QStringLiteral("an untitled page") : page.documentName;
        const MessageAnswer answer = m_platform.message(
            this, MessageKind::Question, QStringLiteral("Recover"),
            QStringLiteral("Velbrook ended without saving the changes to %1. Recover them?").arg(name),
            MessageButtons::YesNo);
        if (answer != MessageAnswer::Yes) {
            RecoveryStore::remove(page);
            continue;
        }
        PlusMemo1->LoadFile(page.text);
        PlusMemo1->SetEncoding(page.encoding);
        CurrentFileName = page.documentName;
        ForgetFileOnDisk();
        ShowDocumentCaptions();
        // The page is this instance's now: copy it before the old copy goes.
        WriteRecoveryCopy();
        RecoveryStore::remove(page);
        return;
    }
}

} // namespace velbrook
