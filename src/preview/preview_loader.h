// Finds and loads the preview plug-in the first time the preview is asked for.
#pragma once

#include "preview/preview_view.h"

#include <QString>
#include <QStringList>

namespace velbrook {

class PreviewLoader {
public:
    // The folders searched, in order: beside the program (a build), then the installed folder.
    static QStringList defaultFolders();

    explicit PreviewLoader(QStringList folders = defaultFolders()) : m_folders(std::move(folders)) {}

    // The plug-in, loaded on the first call; nullptr when it cannot be loaded (see error()).
    PreviewPlugin *plugin();
    QString error() const { return m_error; }

private:
    QStringList m_folders;
    PreviewPlugin *m_plugin = nullptr;
    QString m_error;
};

} // namespace velbrook
