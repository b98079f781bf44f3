// Inside the editor control only: gathers the modifications of one user action or operation
// into one change event.
#pragma once

#include "editor/plus_memo.h"

#include <Qsci/qsciscintillabase.h>

namespace velbrook {

// Collects the modifications of one user action or one operation into one change event.
class TPlusMemo::ChangeBatch {
public:
    explicit ChangeBatch(TPlusMemo &memo) : m_memo(memo)
    {
        if (m_memo.m_batchDepth++ == 0)
            m_memo.call(QsciScintillaBase::SCI_SETMODEVENTMASK, m_memo.modificationEvents());
    }
    ~ChangeBatch()
    {
        if (--m_memo.m_batchDepth > 0)
            return;
        m_memo.call(QsciScintillaBase::SCI_SETMODEVENTMASK, m_memo.modificationEvents());
        if (m_memo.m_changePending) {
            m_memo.m_changePending = false;
            emit m_memo.Change();
        }
    }
    ChangeBatch(const ChangeBatch &) = delete;
    ChangeBatch &operator=(const ChangeBatch &) = delete;

private:
    TPlusMemo &m_memo;
};

} // namespace velbrook
