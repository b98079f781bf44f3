// The live preview's view, as the window sees it. The view that renders pages lives in a plug-in
// (the web engine is large), loaded only when the preview is first shown; this header is all the
// program and the plug-in share, so it holds no QObject.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QtPlugin>
#include <functional>

class QWidget;

namespace velbrook {

// What the preview shows: the text as it stands, and where the page lives.
struct PreviewContent {
    QByteArray html;  // UTF-8, with source lines marked (see source_lines.h)
    QString pagePath; // absolute path of the page's file; empty for an untitled page
    // The folder the page may take its files from (style sheets, pictures, scripts, frames);
    // empty: the page's own folder. Nothing outside it is served, however the page names it.
    QString siteFolder;
    bool scripted = false; // the page has scripts of its own: every update is a full load
    // What changed since the content shown before: the source lines changedFromLine to
    // keptAfterLine of the text before (counted from 0) changed; the lines after them are kept but
    // moved by lineShift. -1: not known.
    int changedFromLine = -1;
    int keptAfterLine = -1;
    int lineShift = 0;
    // The source line the caret is on (from 0), where the user is typing: a page loaded again
    // in full comes back with its element in view. -1: none.
    int caretLine = -1;
};

// How the view took the last content it was given.
enum class PreviewUpdate {
    Load,    // loaded in full
    Whole,   // updated in place, the whole new text parsed and compared with the page
    Stretch, // updated in place, only the stretch of elements around the change parsed and replaced
};

class PreviewView {
public:
    virtual ~PreviewView() = default;

    virtual QWidget *widget() = 0;
    // Shows the content. A page already shown is updated in place where that gives what a load
    // would, else reloaded; either way its scroll position stays. The next content may come only
    // once `settled` has been called for this one: each update builds on the one before.
    virtual void show(const PreviewContent &content) = 0;
    virtual PreviewUpdate lastUpdate() const = 0;
    // Scrolls the element that holds the source line (from 0) into view, when it is not in view.
    virtual void revealLine(int line) = 0;
    // The engine's name and version, for the user to know what renders the page.
    virtual QString engineVersion() const = 0;
    // Whether the page's own scripts run; takes effect at the next load.
    virtual void setScriptsEnabled(bool enabled) = 0;

    // A web or mail link (http, https, mailto) the user clicked with the mouse or keyboard, for
    // the browser. Nothing a script does on its own, and no local file, ever comes here.
    std::function<void(const QUrl &)> linkClicked;
    // The shown content has finished loading (tests and the benchmark wait for it).
    std::function<void(bool ok)> loaded;
    // The view is ready for the next content (the one given is shown, or has failed to load).
    std::function<void()> settled;
};

class PreviewPlugin {
public:
    virtual ~PreviewPlugin() = default;
    virtual PreviewView *createView(QWidget *parent) = 0;
};

} // namespace velbrook

#define VelbrookPreviewPlugin_iid "org.velbrook.Velbrook.PreviewPlugin/3"
Q_DECLARE_INTERFACE(velbrook::PreviewPlugin, VelbrookPreviewPlugin_iid)
