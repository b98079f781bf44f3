// The user's set-up, kept between runs in a settings file: the window's size, the view options,
// the folder the file dialogs start in, the recent pages, the caret line of the pages opened
// last, the session (the pages open at exit and where the user was in each), and the choices of
// Edit, Preferences. A settings file
// that cannot be read (corrupt, unreadable, a folder) is put aside under a new name: the program
// then starts from its defaults. One that cannot be written is reported by Save.
#pragma once

#include "document/text_codec.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

namespace velbrook {

class Preferences {
public:
    static constexpr int kRecentPages = 10;
    static constexpr int kRememberedCaretLines = 50;

    // Reads the file; a missing, unreadable or corrupt one leaves the defaults below.
    explicit Preferences(QString file);

    QSize WindowSize;           // invalid: the window's design size
    bool Maximized = false;
    bool LineNumbers = true;
    bool WordWrap = false;
    int Zoom = 0;               // steps of one point from the font's own size
    QString EditorFont;         // QFont::toString(); empty: the desktop's font
    int PreviewWidth = 0;       // the preview pane's width in pixels; 0: half the window
    bool PreviewScripts = true; // the page's own scripts run in the preview
    QString FileDialogFolder;   // empty: the current folder
    bool ProblemsShown = false; // the Problems panel
    bool PreviewShown = false;  // the live preview pane
    bool SpellCheck = false;    // misspelt words are marked as the page is written (asked for)
    QString SpellLanguage;      // the language of text with no lang; empty: the desktop's

    // Saving, new pages and the page check, as chosen in Edit, Preferences.
    bool StampPages = true;           // each save writes the generator tag into an HTML page
    bool KeepPlaceAfterStamp = false; // the save puts the caret, selection and view back
    LineEnds NewPageLineEnds = LineEnds::CrLf;
    int TabWidth = 8;                 // blanks between tab stops
    bool CheckAsYouType = true;       // the page check runs after a pause in typing

    // The session: the pages open at exit, in the order of their tabs, and the one shown.
    bool ReopenLastPages = true;
    struct SessionPage {
        QString path;
        int caretLine = 0;
        int caretColumn = 0;
        int firstVisibleLine = 0;
    };
    QList<SessionPage> SessionPages;
    int SessionCurrent = 0;
    // The folder opened as the site, empty for none, and whether its panel was shown.
    QString SiteFolder;
    bool SitePanelShown = false;
    static constexpr int kSessionPages = 500;

    // Newest first.
    const QStringList &RecentPages() const { return m_recentPages; }
    void AddRecentPage(const QString &path);
    void RemoveRecentPage(const QString &path);
    void ClearRecentPages();
    // A file or folder moved from `from` to `to`: the recent pages and remembered caret lines
    // inside it follow.
    void FollowMove(const QString &from, const QString &to);

    // The caret line the page had when it was last left; -1 when not remembered.
    int CaretLine(const QString &path) const;
    void RememberCaretLine(const QString &path, int line);

    // Writes everything to the file; false when it cannot be written (a folder in its place, or
    // the file or its folder not writable).
    bool Save() const;

private:
    struct PageLine {
        QString path;
        int line;
    };
    QString m_file;
    QStringList m_recentPages;
    QList<PageLine> m_caretLines; // newest first
};

} // namespace velbrook
