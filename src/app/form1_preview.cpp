// The live preview beside the editor: View, Preview and its tool bar button.
#include "app/form1.h"
#include "preview/preview_controller.h"

#include <QAction>

namespace velbrook {

void TForm1::Preview1Click()
{
    if (!Preview) {
        Preview = new PreviewController(*PlusMemo1, *Splitter1, m_platform, [this] { return Document->FilePath(); }, PreviewFolders, this);
        Preview->setPaneWidth(m_setUp->PreviewWidth);
        Preview->setScriptsEnabled(m_setUp->PreviewScripts);
        Preview->setSiteFolder([this] { return previewSiteFolder(); });
    }
    Preview->setShown(!Preview->isShown());
    // The menu item and the tool bar button both show whether the pane is there (it is not when
    // the renderer could not start).
    for (const char *name : {"Preview1", "PreviewButton"})
        action(QString::fromLatin1(name))->setChecked(Preview->isShown());
}

void TForm1::PreviewScripts1Click()
{
    m_setUp->PreviewScripts = action(QStringLiteral("PreviewScripts1"))->isChecked();
    if (Preview)
        Preview->setScriptsEnabled(m_setUp->PreviewScripts);
}

} // namespace velbrook
