// The user's set-up, kept between runs in a settings file: the window's size, the view options,
// the folder the file dialogs start in, the recent pages and the caret line of the pages opened
// last. A settings file that cannot be read is passed over: the program then starts from its
// defaults. One that cannot be written is reported by Save.
#pragma once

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

    // Newest first.
    const QStringList &RecentPages() const { return m_recentPages; }
    void AddRecentPage(const QString &path);
    void RemoveRecentPage(const QString &path);
    void ClearRecentPages();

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
