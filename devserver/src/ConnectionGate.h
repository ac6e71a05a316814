#pragma once

#include <QByteArray>
#include <QTcpServer>
#include <QTimer>

class QTcpSocket;

namespace devserver {

// What the HTTP layer would otherwise let any client do to the development server:
// each connection is watched ahead of it. A request whose body is declared beyond
// the cap, is chunked, or whose head never ends is refused before its body is read;
// a connection idle between requests is closed; "Connection: close" is honoured.
// Accepting pauses briefly when it fails (no file descriptors left) instead of spinning.
class GatedTcpServer : public QTcpServer
{
    Q_OBJECT
public:
    explicit GatedTcpServer(QObject *parent = nullptr);

    static constexpr qint64 defaultBodyLimit = 1024 * 1024;
    static constexpr int defaultIdleTimeout = 5000; // ms
    static constexpr qsizetype headLimit = 64 * 1024;

    qint64 bodyLimit = defaultBodyLimit;
    int idleTimeout = defaultIdleTimeout;

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    QTimer m_resume;
};

class ConnectionGate : public QObject
{
    Q_OBJECT
public:
    ConnectionGate(QTcpSocket *socket, qint64 bodyLimit, int idleTimeout);

private:
    void onReadyRead();
    void onBytesWritten();
    void onIdle();
    void refuse(int status, const QByteArray &reason);
    bool readHead(const QByteArray &head);

    QTcpSocket *m_socket;
    qint64 m_bodyLimit;
    QTimer m_idle;
    QByteArray m_head;
    qint64 m_bodyLeft = 0;
    int m_unanswered = 0;
    bool m_closeAfterAnswer = false;
    bool m_refused = false;
};

} // namespace devserver
