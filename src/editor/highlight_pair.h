// One kind of stretch that tag colouring draws: from a start delimiter through the next stop.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>

namespace velbrook {

struct HighlightPair {
    QByteArray start;
    QByteArray stop;
    QFont::Weight weight = QFont::Normal;
    bool italic = false;
    QColor background;
    QColor text;
};

} // namespace velbrook
