#include "preview/preview_controller.h"

#include "editor/plus_memo.h"
#include "preview/preview_view.h"
#include "preview/source_lines.h"
#include "toolkit/platform.h"

#include <QSplitter>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace velbrook {

namespace {

// The editor keeps this much room when a remembered pane width would take more.
constexpr int kLeastEditorWidth = 150;

} // namespace

PreviewController::PreviewController(TPlusMemo &memo, QSplitter &splitter, Platform &platform,
                                     std::function<QString()> pagePath,
                                     const QStringList &rendererFolders, QWidget *window)
    : QObject(window), m_memo(&memo), m_splitter(splitter), m_platform(platform),
      m_pagePath(std::move(pagePath)), m_window(window), m_loader(rendererFolders)
{
    m_pause = new QTimer(this);
    m_pause->setSingleShot(true);
    m_pause->setInterval(kPauseMs);
    connect(m_pause, &QTimer::timeout, this, &PreviewController::update);
    followEditor();
}

void PreviewController::followEditor()
{
    connect(m_memo, &TPlusMemo::Change, this, &PreviewController::textChanged);
    connect(m_memo, &TPlusMemo::CaretLineChanged, this, &PreviewController::caretLineChanged);
}

void PreviewController::setEditor(TPlusMemo &memo)
{
    if (&memo == m_memo)
        return;
    disconnect(m_memo, nullptr, this, nullptr);
    m_memo = &memo;
    followEditor();
    // Nothing of what the pane was given belongs to this page: it is sent whole.
    m_sent = SentText();
    m_sentPath.clear();
    if (!isShown())
        return;
    m_shownLine = -1;
    update();
    caretLineChanged(m_memo->CaretLine());
}

void PreviewController::setPause(int ms)
{
    m_pause->setInterval(ms);
}

void PreviewController::setScriptsEnabled(bool enabled)
{
    m_scriptsEnabled = enabled;
    if (!m_view)
        return;
    m_view->setScriptsEnabled(enabled);
    update();
}

void PreviewController::PageFileChanged()
{
    textChanged();
}

bool PreviewController::isShown() const
{
    return m_view && !m_view->widget()->isHidden();
}

bool PreviewController::setShown(bool shown)
{
    if (!shown) {
        m_pause->stop();
        if (m_view)
            m_view->widget()->hide();
        return true;
    }
    if (!m_view) {
        PreviewPlugin *plugin = m_loader.plugin();
        if (!plugin) {
            showError(m_platform, m_window, m_loader.error());
            return false;
        }
        m_view = plugin->createView(&m_splitter);
        m_view->linkClicked = [this](const QUrl &url) { m_platform.openLink(m_window, url); };
        m_view->settled = [this] { settled(); };
        m_view->setScriptsEnabled(m_scriptsEnabled);
        m_splitter.addWidget(m_view->widget());
        // Editor and page side by side: half each, or the width the pane had last time while
        // the editor keeps some room.
        // The handle between them takes its share, or the splitter rescales what it is given.
        const int total = m_splitter.width() - m_splitter.handleWidth();
        const int pane = m_paneWidth > 0 ? std::min(m_paneWidth, total - kLeastEditorWidth) : total / 2;
        m_splitter.setSizes({total - pane, pane});
    }
    m_view->widget()->show();
    m_shownLine = -1;
    update();
    caretLineChanged(m_memo->CaretLine());
    return true;
}

int PreviewController::paneWidth() const
{
    if (m_view && m_view->widget()->isVisible())
        return m_splitter.sizes().value(1, m_paneWidth);
    return m_paneWidth;
}

void PreviewController::textChanged()
{
    if (isShown())
        m_pause->start(); // restarted by every change: the update waits for a pause
}

void PreviewController::update()
{
    m_pause->stop();
    if (!isShown())
        return;
    if (m_viewBusy) {
        m_updateWanted = true;
        return;
    }
    const QByteArrayView text = m_memo->Bytes();
    PreviewContent content;
    content.html = withSourceLines(text, &content.scripted);
    content.pagePath = m_pagePath();
    if (m_siteFolder)
        content.siteFolder = m_siteFolder();
    content.caretLine = m_memo->CaretLine();
    if (content.pagePath == m_sentPath && !m_sent.isNull()) {
        const TextChange change = m_sent.changeTo(text);
        content.changedFromLine = change.fromLine;
        content.keptAfterLine = change.toLine;
        content.lineShift = change.lineShift;
    }
    m_sent.set(text.toByteArray());
    m_sentPath = content.pagePath;
    m_viewBusy = true;
    m_updateWanted = false;
    m_view->show(content);
}

void PreviewController::settled()
{
    m_viewBusy = false;
    if (m_updateWanted) {
        update();
    } else if (m_lineToReveal >= 0) {
        reveal(std::exchange(m_lineToReveal, -1));
    }
}

void PreviewController::caretLineChanged(int line)
{
    if (!isShown() || line == m_shownLine)
        return;
    m_shownLine = line;
    reveal(line);
}

void PreviewController::reveal(int line)
{
    // The pane's marks count the lines of the text it was given; typed lines since move them.
    if (m_viewBusy) {
        m_lineToReveal = line; // the lines it shows are about to change
        return;
    }
    m_lineToReveal = -1;
    if (!m_sent.isNull())
        line = SentText::sentLine(line, m_sent.changeTo(m_memo->Bytes()));
    m_view->revealLine(line);
}

} // namespace velbrook
