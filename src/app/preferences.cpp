/*
 * Loads the user's settings from an INI file when the object is made, holds them as plain members
 * for the program to read and change, and writes them back when Save is called. Reading tolerates
 * damage: a missing or malformed value leaves the member's initial value, a single integer out of
 * range is pulled to the nearest limit, and a malformed list entry is dropped by itself. The
 * constructor and Save share the key names and the text form of the list entries, so a change to
 * one needs the same change in the other. Recent pages and caret lines stand newest first, so
 * cutting a list at its end drops the oldest.
 */
#include "app/preferences.h"

#include "editor/plus_memo.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>

namespace velbrook {

namespace {

// Zoom steps the editing engine accepts.
constexpr int kLeastZoom = -10;
constexpr int kMostZoom = 20;

// Takes only the words "true" and "false", in any case. QVariant's own conversion would turn
// nearly any other text into true; here a missing key, "yes" or "1" gives the fallback.
bool readBool(const QSettings &settings, const QString &key, bool fallback)
{
    const QVariant value = settings.value(key);
    const QString text = value.toString().toLower();
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return fallback;
}

// The whole text must be a number: "12" gives 12, while "12px" or a missing key, which reads as
// empty text, gives the fallback.
int readInt(const QSettings &settings, const QString &key, int fallback)
{
    bool ok = false;
    const int value = settings.value(key).toString().toInt(&ok);
    return ok ? value : fallback;
}

// A settings file that cannot be read goes aside under a new name, so that the next save does
// not overwrite what the user may want back.
void setAsideIfUnreadable(const QString &file)
{
    const QFileInfo info(file);
    // exists() follows a symbolic link, so a link whose target is gone counts as absent. The
    // second test lets such a link go on to be renamed; with nothing at the path there is nothing
    // to put aside.
    if (!info.exists() && !info.isSymLink())
        return;
    // A folder or a file without read permission fails here and is not parsed at all.
    bool readable = info.isFile() && info.isReadable();
    if (readable) {
        // Constructing QSettings parses the file, and a syntax error shows in status(). The block
        // closes this object before the rename below.
        const QSettings settings(file, QSettings::IniFormat);
        readable = settings.status() == QSettings::NoError;
    }
    if (!readable)
        QFile::rename(file, file + QStringLiteral(".unreadable-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
}

} // namespace

Preferences::Preferences(QString file) : m_file(std::move(file))
{
    // Must come before the settings are opened for reading, so that a damaged file is already out
    // of the way and the values below come from an absent file, that is, from the defaults.
    setAsideIfUnreadable(m_file);
    const QSettings settings(m_file, QSettings::IniFormat);
    const QSize size = settings.value(QStringLiteral("window/size")).toSize();
    // A missing or malformed size reads as invalid, with width and height -1, and fails the test
    // like one out of range. WindowSize then stays invalid, which stands for the design size.
    if (size.width() >= 200 && size.height() >= 150 && size.width() <= 20000 && size.height() <= 20000)
        WindowSize = size;
    Maximized = readBool(settings, QStringLiteral("window/maximized"), Maximized);
    LineNumbers = readBool(settings, QStringLiteral("view/lineNumbers"), LineNumbers);
    WordWrap = readBool(settings, QStringLiteral("view/wordWrap"), WordWrap);
    // The member's initial value is passed as the fallback, so the defaults are written in the
    // header alone. A stored 35 becomes 20, and text that is no number gives 0.
    Zoom = std::clamp(readInt(settings, QStringLiteral("view/zoom"), Zoom), kLeastZoom, kMostZoom);
    EditorFont = settings.value(QStringLiteral("view/font")).toString();
    PreviewWidth = std::clamp(readInt(settings, QStringLiteral("view/previewWidth"), PreviewWidth), 0, 20000);
    PreviewScripts = readBool(settings, QStringLiteral("view/previewScripts"), PreviewScripts);
    SpellCheck = readBool(settings, QStringLiteral("spelling/check"), SpellCheck);
    SpellLanguage = settings.value(QStringLiteral("spelling/language")).toString();
    FileDialogFolder = settings.value(QStringLiteral("files/dialogFolder")).toString();
    StampPages = readBool(settings, QStringLiteral("saving/stamp"), StampPages);
    KeepPlaceAfterStamp = readBool(settings, QStringLiteral("saving/keepPlace"), KeepPlaceAfterStamp);
    const QString lineEnds = settings.value(QStringLiteral("files/newPageLineEnds")).toString();
    // Any text but exactly "LF" leaves the default, CR LF.
    if (lineEnds == QLatin1String("LF"))
        NewPageLineEnds = LineEnds::Lf;
    TabWidth = std::clamp(readInt(settings, QStringLiteral("view/tabWidth"), TabWidth), TPlusMemo::kLeastTabWidth,
                          TPlusMemo::kMostTabWidth);
    CheckAsYouType = readBool(settings, QStringLiteral("check/asYouType"), CheckAsYouType);

    // Of a path listed twice the first, newer entry stays, and reading stops adding at
    // kRecentPages.
    for (const QString &path : settings.value(QStringLiteral("files/recent")).toStringList()) {
        if (!path.isEmpty() && !m_recentPages.contains(path) && m_recentPages.size() < kRecentPages)
            m_recentPages << path;
    }
    const QStringList caretLines = settings.value(QStringLiteral("files/caretLines")).toStringList();
    // Each entry is "line path"; the path may hold blanks, the line never does.
    for (const QString &entry : caretLines) {
        const qsizetype blank = entry.indexOf(QLatin1Char(' '));
        bool ok = false;
        const int line = entry.left(blank).toInt(&ok);
        const QString path = entry.mid(blank + 1);
        if (blank > 0 && ok && line >= 0 && !path.isEmpty() && CaretLine(path) < 0
            && m_caretLines.size() < kRememberedCaretLines)
            m_caretLines.append({path, line});
    }

    ProblemsShown = readBool(settings, QStringLiteral("session/problems"), ProblemsShown);
    PreviewShown = readBool(settings, QStringLiteral("session/preview"), PreviewShown);
    ReopenLastPages = readBool(settings, QStringLiteral("session/reopen"), ReopenLastPages);
    SiteFolder = settings.value(QStringLiteral("session/site")).toString();
    SitePanelShown = readBool(settings, QStringLiteral("session/sitePanel"), SitePanelShown);
    // Each page is "caretLine caretColumn firstVisibleLine path"; the path may hold blanks.
    for (const QString &entry : settings.value(QStringLiteral("session/pages")).toStringList()) {
        // "3 0 1 /home/my page.html" gives five parts, as the path is split too. The first three
        // are the numbers, and section() below takes the path whole from the fourth field to the
        // end.
        const QStringList parts = entry.split(QLatin1Char(' '));
        if (parts.size() < 4 || SessionPages.size() >= kSessionPages)
            continue;
        SessionPage page;
        bool ok[3] = {};
        page.caretLine = parts[0].toInt(&ok[0]);
        page.caretColumn = parts[1].toInt(&ok[1]);
        page.firstVisibleLine = parts[2].toInt(&ok[2]);
        page.path = entry.section(QLatin1Char(' '), 3);
        // One bad number, a negative one or a relative path drops this page only; a relative path
        // would depend on the folder the program was started in.
        if (ok[0] && ok[1] && ok[2] && page.caretLine >= 0 && page.caretColumn >= 0 && page.firstVisibleLine >= 0
            && QFileInfo(page.path).isAbsolute())
            SessionPages.append(page);
    }
    // With no pages the upper limit would be -1, below the lower one, which std::clamp does not
    // allow; std::max keeps it at 0.
    SessionCurrent = std::clamp(readInt(settings, QStringLiteral("session/current"), 0), 0,
                                std::max(0, int(SessionPages.size()) - 1));
}

// Moves a path already listed to the front instead of listing it twice; an eleventh path pushes
// out the oldest.
void Preferences::AddRecentPage(const QString &path)
{
    m_recentPages.removeAll(path);
    m_recentPages.prepend(path);
    while (m_recentPages.size() > kRecentPages)
        m_recentPages.removeLast();
}

// The page's remembered caret line stays; only the list of recent pages changes.
void Preferences::RemoveRecentPage(const QString &path)
{
    m_recentPages.removeAll(path);
}

void Preferences::ClearRecentPages()
{
    m_recentPages.clear();
}

void Preferences::FollowMove(const QString &from, const QString &to)
{
    // Moving "/site/a" to "/site/b" turns "/site/a/x.html" into "/site/b/x.html". The added slash
    // keeps "/site/ab.html" out, which merely begins with the same letters.
    const auto follow = [&](QString &path) {
        if (path == from || path.startsWith(from + QLatin1Char('/')))
            path = to + path.mid(from.size());
    };
    for (QString &path : m_recentPages)
        follow(path);
    // A page open in a tab is listed under its new name already.
    m_recentPages.removeDuplicates();
    // Two entries can end up with one path here. CaretLine then answers with the newer, and
    // RememberCaretLine removes both before adding its own.
    for (PageLine &page : m_caretLines)
        follow(page.path);
}

int Preferences::CaretLine(const QString &path) const
{
    for (const PageLine &page : m_caretLines) {
        if (page.path == path)
            return page.line;
    }
    return -1;
}

void Preferences::RememberCaretLine(const QString &path, int line)
{
    // Removing before adding keeps one entry for the path and puts it in front, so the limit cuts
    // the page left longest ago.
    m_caretLines.removeIf([&](const PageLine &page) { return page.path == path; });
    m_caretLines.prepend({path, line});
    while (m_caretLines.size() > kRememberedCaretLines)
        m_caretLines.removeLast();
}

bool Preferences::Save() const
{
    QSettings settings(m_file, QSettings::IniFormat);
    // An invalid size is not written, so a size already in the file stays.
    if (WindowSize.isValid())
        settings.setValue(QStringLiteral("window/size"), WindowSize);
    settings.setValue(QStringLiteral("window/maximized"), Maximized);
    settings.setValue(QStringLiteral("view/lineNumbers"), LineNumbers);
    settings.setValue(QStringLiteral("view/wordWrap"), WordWrap);
    settings.setValue(QStringLiteral("view/zoom"), Zoom);
    settings.setValue(QStringLiteral("view/font"), EditorFont);
    settings.setValue(QStringLiteral("view/previewWidth"), PreviewWidth);
    settings.setValue(QStringLiteral("view/previewScripts"), PreviewScripts);
    settings.setValue(QStringLiteral("spelling/check"), SpellCheck);
    settings.setValue(QStringLiteral("spelling/language"), SpellLanguage);
    settings.setValue(QStringLiteral("files/dialogFolder"), FileDialogFolder);
    settings.setValue(QStringLiteral("saving/stamp"), StampPages);
    settings.setValue(QStringLiteral("saving/keepPlace"), KeepPlaceAfterStamp);
    settings.setValue(QStringLiteral("files/newPageLineEnds"),
                      NewPageLineEnds == LineEnds::Lf ? QStringLiteral("LF") : QStringLiteral("CRLF"));
    settings.setValue(QStringLiteral("view/tabWidth"), TabWidth);
    settings.setValue(QStringLiteral("check/asYouType"), CheckAsYouType);
    settings.setValue(QStringLiteral("files/recent"), m_recentPages);
    QStringList caretLines;
    for (const PageLine &page : m_caretLines)
        caretLines << QString::number(page.line) + QLatin1Char(' ') + page.path;
    settings.setValue(QStringLiteral("files/caretLines"), caretLines);
    settings.setValue(QStringLiteral("session/problems"), ProblemsShown);
    settings.setValue(QStringLiteral("session/preview"), PreviewShown);
    settings.setValue(QStringLiteral("session/reopen"), ReopenLastPages);
    settings.setValue(QStringLiteral("session/site"), SiteFolder);
    settings.setValue(QStringLiteral("session/sitePanel"), SitePanelShown);
    QStringList pages;
    // The path is filled in last: a "%1" inside a path would otherwise be taken as a place for a
    // later argument.
    for (const SessionPage &page : SessionPages)
        pages << QStringLiteral("%1 %2 %3 %4").arg(page.caretLine).arg(page.caretColumn).arg(page.firstVisibleLine).arg(page.path);
    settings.setValue(QStringLiteral("session/pages"), pages);
    settings.setValue(QStringLiteral("session/current"), SessionCurrent);
    // Writes now rather than when the object is destroyed, so that the status below tells how the
    // writing went.
    settings.sync();
    return settings.status() != QSettings::AccessError;
}

} // namespace velbrook
