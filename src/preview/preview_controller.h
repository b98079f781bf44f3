// Keeps the live preview beside the editor: loads the renderer the first time it is shown, gives
// it the text as it stands a moment after typing stops (never at every key), and scrolls it to
// the element under the caret when the caret goes to another line.
#pragma once

#include "preview/preview_loader.h"
#include "preview/text_change.h"

#include <QObject>
#include <QByteArray>
#include <QString>
#include <functional>

class QSplitter;
class QTimer;

namespace velbrook {

class Platform;
class PreviewView;
class TPlusMemo;

class PreviewController : public QObject {
    Q_OBJECT
public:
    // How long typing must pause before the preview follows.
    static constexpr int kPauseMs = 250;

    // pagePath gives the page's file, empty while it has none. The pane goes into the splitter,
    // after the editor.
    PreviewController(TPlusMemo &memo, QSplitter &splitter, Platform &platform,
                      std::function<QString()> pagePath, const QStringList &rendererFolders,
                      QWidget *window);

    // Shows or hides the pane. Showing fails, with a message, when the renderer cannot load.
    bool setShown(bool shown);
    bool isShown() const;

    // The pane's width in pixels: the one it is shown at, else the one it will first be shown at
    // (0: half the window).
    int paneWidth() const;
    void setPaneWidth(int width) { m_paneWidth = width; }

    // Whether the page's own scripts run in the pane (they do unless set); a page shown is
    // loaded again.
    void setScriptsEnabled(bool enabled);
    bool scriptsEnabled() const { return m_scriptsEnabled; }

    // Gives the folder the page shown may take its files from; empty, or never set: the page's
    // own folder. Nothing outside it reaches the pane.
    void setSiteFolder(std::function<QString()> siteFolder) { m_siteFolder = std::move(siteFolder); }

    // How long typing must pause before the preview follows (kPauseMs unless set).
    void setPause(int ms);
    // Sends the text now instead of after the pause (the pause's end does this). While the view
    // is still taking the text sent before, the text follows once it has.
    void update();
    // The page stands for another file (or none): it is shown again after the pause, as after
    // typing, with its files found from the new place.
    void PageFileChanged();
    // The window shows another page: the pane follows its editor from now on and shows it.
    void setEditor(TPlusMemo &memo);
    // The renderer's view, once it has been shown; for tests and the benchmark.
    PreviewView *view() const { return m_view; }
    PreviewLoader &loader() { return m_loader; }

private:
    void textChanged();
    void caretLineChanged(int line);
    void settled();
    // Scrolls the pane to the element of a line of the text as it stands.
    void reveal(int line);
    void followEditor();

    TPlusMemo *m_memo;
    QSplitter &m_splitter;
    Platform &m_platform;
    std::function<QString()> m_pagePath;
    std::function<QString()> m_siteFolder;
    QWidget *m_window;
    PreviewLoader m_loader;
    PreviewView *m_view = nullptr;
    int m_paneWidth = 0;
    bool m_scriptsEnabled = true;
    QTimer *m_pause;
    int m_shownLine = -1; // the caret line the pane was last scrolled to
    SentText m_sent; // the text the pane was last given, to tell what changed since
    QString m_sentPath;
    bool m_viewBusy = false; // the view is still taking the text last sent
    bool m_updateWanted = false; // ...and the text has changed since
    int m_lineToReveal = -1; // the caret line to scroll to once the view has settled
};

} // namespace velbrook
