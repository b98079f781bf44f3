// The channel between starts of the program in one desktop session: a later start hands its
// pages to the program already running, over a socket private to the user.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace velbrook {

class InstanceChannel : public QObject {
    Q_OBJECT
public:
    explicit InstanceChannel(QObject *parent = nullptr);
    ~InstanceChannel() override;

    // The socket of this user's session and display, in the runtime folder; empty when there is
    // no runtime folder that is the user's own with mode 0700 (then there is no channel).
    static QString socketPath();

    // Hands the pages (full paths; none: "show yourself") to the program running in this
    // session. True only when it acknowledged them; false, soon, in every other case.
    bool forward(const QStringList &paths) const;

    // Serves later starts. False when there is no channel or another program serves it.
    bool listen();

    // What a later start sends for these paths.
    static QByteArray message(const QStringList &paths);

signals:
    // A later start asked for these pages; an empty list asks only to show the window.
    void filesRequested(const QStringList &paths);

private:
    void take(QLocalSocket *socket);
    void read(QLocalSocket *socket);

    QLocalServer *m_server = nullptr;
};

} // namespace velbrook
