// One open page of the window: its editor (with its own undo history, caret and scroll), its
// document, its typing aids, the timing of its recovery copy, and what the page check last found
// in it. The window shows one page at a time and binds its commands to that one.
#pragma once

#include "check/page_check.h"
#include "editor/plus_memo.h"
#include "spelling/checked_text.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <optional>

class QTimer;
class QWidget;

namespace velbrook {

class PageDocument;
namespace typing {
class HtmlTyping;
}

class PageTab : public QObject {
    Q_OBJECT
public:
    // The editor is made a child of `editorParent` (the tab strip takes it over when it is added).
    PageTab(QWidget *editorParent, QObject *parent = nullptr);
    ~PageTab() override;

    TPlusMemo &editor() const { return *m_editor; }
    PageDocument &document() const { return *m_document; }
    typing::HtmlTyping &typing() const { return *m_typing; }

    // An untitled page with nothing typed in it: a page opened next takes its place.
    bool isBlank() const;
    // Whether `path` names this page's file, also through another name (a symbolic or hard link).
    bool holdsFile(const QString &path) const;

    // A page restored from the session is read when it is first shown; until then it is only
    // its path and where the user left it.
    struct Place {
        QString path;
        int caretLine = 0;
        int caretColumn = 0;
        int firstVisibleLine = 0;
    };
    void deferLoading(const Place &place) { m_deferred = place; }
    const std::optional<Place> &deferred() const { return m_deferred; }
    std::optional<Place> takeDeferred() { return std::exchange(m_deferred, std::nullopt); }
    // Where the user is in the page, or where a page not loaded yet will open.
    Place place() const;

    // Recovery copies: a change is copied within a minute, the first after a quiet spell almost
    // at once; a big page's copy is written on a worker.
    void scheduleRecoveryCopy();
    void writeRecoveryCopy();
    void discardRecoveryCopy();
    static constexpr long long kRecoveryCopyBesideFrom = 4 << 20;

    // What the page check found in the text as it stands; nothing once the text has changed.
    std::optional<PageCheck> check;
    // The window's caption before the page's path, and its icon text, as the file commands left
    // them for this page.
    QString captionLead;
    QString iconText;
    // Spelling: the text's version (window-wide, so that a result names its page), the words
    // let stand on this page for the session, and what changed since the last check.
    struct Spelling {
        quint64 version = 0;
        QSet<QString> ignored;
        long long changedFrom = -1; // -1: nothing; the pieces of the change under way
        long long changedTo = -1;
        long long length = 0;       // the text's, before the change under way
        // Changed since the last check shown: a key's check covers them all, so a check overtaken
        // by the next key leaves nothing unspelt.
        long long dirtyFrom = -1;
        long long dirtyTo = -1;
        bool whole = false;         // the whole text as it is now has been spelt
        bool loaded = false;        // a text was loaded: the next change's piece is all of it
        // Where a check of a piece can start, in order; they move with the text.
        QList<MarkupContext> contexts;
    };
    Spelling spelling;

signals:
    // A recovery copy could not be written (a read-only or full data folder).
    void recoveryCopyFailed(const QString &folder);

private:
    void recoveryCopyWritten(bool written);

    QPointer<TPlusMemo> m_editor; // the tab strip holds it
    PageDocument *m_document;
    typing::HtmlTyping *m_typing;
    QTimer *m_recoveryTimer;
    QElapsedTimer m_sinceRecoveryCopy;
    std::optional<Place> m_deferred;
};

} // namespace velbrook
