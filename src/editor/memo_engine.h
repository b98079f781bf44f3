// The editing engine inside TPlusMemo: QScintilla, seen only by src/editor/ and the editor's own
// tests. Every event it handles is one batch of changes, so a key press or a mouse drag raises
// the memo's change event once, at its end.
#pragma once

#include <Qsci/qsciscintilla.h>

namespace velbrook {

class TPlusMemo;

class MemoEngine : public QsciScintilla {
    Q_OBJECT
public:
    explicit MemoEngine(TPlusMemo &memo);

    TPlusMemo &memo() const { return m_memo; }
    long call(unsigned int message, long long wParam = 0, long long lParam = 0) const;

protected:
    bool event(QEvent *e) override;
    bool viewportEvent(QEvent *e) override;
    // The typing aids see a typed key first.
    void keyPressEvent(QKeyEvent *e) override;
    // The engine's own menu with the memo's owner's items on top.
    void contextMenuEvent(QContextMenuEvent *e) override;
    // Ctrl and the wheel zoom.
    void wheelEvent(QWheelEvent *e) override;
    // Local files dropped on the text are handed to the memo; text drops as text.
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    TPlusMemo &m_memo;
};

// The engine of a memo, for the editor's own tests.
MemoEngine &engineOf(const TPlusMemo &memo);

} // namespace velbrook
