// The live preview pane: the page rendered by the web engine, updated in place.
#pragma once

#include "preview/preview_view.h"

#include <QPointF>
#include <QWidget>

class QLabel;
class QWebEngineProfile;
class QWebEngineView;

namespace velbrook {

class PreviewPage;
class PreviewScheme;

class WebPreviewView : public QWidget, public PreviewView {
    Q_OBJECT
public:
    explicit WebPreviewView(QWidget *parent);

    QWidget *widget() override { return this; }
    void show(const PreviewContent &content) override;
    void revealLine(int line) override;
    QString engineVersion() const override;
    PreviewUpdate lastUpdate() const override { return m_lastUpdate; }

private:
    void onLoadFinished(bool ok);
    void updateStretch(const PreviewContent &content, const QByteArray &shownHtml);
    void updateWhole(const PreviewContent &content);
    void updatedInPlace(PreviewUpdate how);
    void reload();
    void keepScrollPosition();

    QLabel *m_untitledNote;
    QWebEngineView *m_view;
    QWebEngineProfile *m_profile;
    PreviewScheme *m_scheme;
    PreviewPage *m_page;
    QPointF m_scroll;         // where the page was scrolled to when it was last updated
    int m_updateRequests = 0; // counts updates, so that only the newest one reloads
    bool m_loading = false;
    int m_pendingLine = -1; // asked for while a load was under way
    bool m_shownScripted = false; // the page shown has scripts of its own
    QByteArray m_shownHtml; // the marked text the page shows (or is about to)
    PreviewUpdate m_lastUpdate = PreviewUpdate::Load;
};

} // namespace velbrook
