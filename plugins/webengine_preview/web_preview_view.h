// The live preview pane: the page rendered by the web engine, updated in place.
#pragma once

#include "preview/preview_view.h"

#include <QPointF>
#include <QWebEnginePage>
#include <QWidget>

class QLabel;
class QWebEngineProfile;
class QTimer;
class QWebEngineView;

namespace velbrook {

class PreviewPage;
class PreviewScheme;
class UserActivation;

class WebPreviewView : public QWidget, public PreviewView {
    Q_OBJECT
public:
    // An update that has not settled after kBusyMs has the renderer asked to answer; one that
    // does not answer within kAnswerMs more is stopped.
    static constexpr int kBusyMs = 3000;
    static constexpr int kAnswerMs = 4000;

    explicit WebPreviewView(QWidget *parent);

    QWidget *widget() override { return this; }
    void show(const PreviewContent &content) override;
    void revealLine(int line) override;
    QString engineVersion() const override;
    PreviewUpdate lastUpdate() const override { return m_lastUpdate; }
    void setScriptsEnabled(bool enabled) override;

private:
    void onLoadFinished(bool ok);
    void onRendererGone(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode);
    void startUpdate();
    void finishUpdate(bool ok);
    void askRendererToAnswer();
    void stopRenderer();
    void updateStretch(const PreviewContent &content, const QByteArray &shownHtml);
    void updateWhole(const PreviewContent &content);
    void updatedInPlace(PreviewUpdate how);
    void reload();
    // Puts the page back at m_scroll after the next load, then brings the caret line's element
    // into view (-1: none).
    void keepScrollPosition(int caretLine);

    QLabel *m_untitledNote;
    QLabel *m_stoppedNote; // why the renderer stopped, until the page is shown again
    QWebEngineView *m_view;
    QWebEngineProfile *m_profile;
    PreviewScheme *m_scheme;
    PreviewPage *m_page;
    UserActivation *m_activation;
    QTimer *m_busyCheck;
    QTimer *m_answerWait;
    int m_answerRequests = 0; // counts the questions to the renderer, so only the last one's answer counts
    int m_renderers = 0;      // counts the renderers stopped, so a stopped one's answers are dropped
    bool m_updating = false;  // content was given and has not settled yet
    bool m_stoppedByUs = false;
    QPointF m_scroll;         // where the page was scrolled to when it was last updated
    int m_updateRequests = 0; // counts updates, so that only the newest one reloads
    bool m_loading = false;
    int m_pendingLine = -1; // asked for while a load was under way
    int m_caretLine = -1;   // the caret's source line in the content shown
    bool m_shownScripted = false; // the page shown has scripts of its own
    QByteArray m_shownHtml; // the marked text the page shows (or is about to)
    PreviewUpdate m_lastUpdate = PreviewUpdate::Load;
};

} // namespace velbrook
