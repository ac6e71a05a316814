#pragma once

#include <QByteArray>
#include <QSet>
#include <QTcpServer>
#include <QTimer>

class QTcpSocket;

namespace devserver {

// How much any one client may hold of the development server.
struct ConnectionLimits
{
    qint64 bodyLimit = 1024 * 1024; // bytes of one request body (413 beyond)
    int idleTimeoutMs = 5000; // a connection that sends nothing this long is closed
    int headDeadlineMs = 10000; // from a request head's first byte to its end (408 after)
    int maxConnections = 1024; // when full, the connection idle the longest makes room
    qint64 bodyBudget = 128 * 1024 * 1024; // bytes of bodies being received at once, all connections (503 beyond)
};

class ConnectionGate;

// What the HTTP layer would otherwise let any client do to the development server:
// each connection is watched ahead of it. A request whose body is declared beyond
// the cap, is chunked, or whose head is too long or too slow is refused before its
// body is read; a connection that sends nothing for the idle timeout is closed unless
// it waits for an answer of ours; "Connection: close" and HTTP/1.0 are honoured; the
// number of connections is bounded. Accepting pauses briefly when it fails (no file
// descriptors left) instead of spinning.
class GatedTcpServer : public QTcpServer
{
    Q_OBJECT
public:
    explicit GatedTcpServer(const ConnectionLimits &limits, QObject *parent = nullptr);
    ~GatedTcpServer() override;

    static constexpr qsizetype headLimit = 64 * 1024;

    int connectionCount() const { return int(m_gates.size()); }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    friend class ConnectionGate;
    bool makeRoom();

    ConnectionLimits m_limits;
    QTimer m_resume;
    QSet<ConnectionGate *> m_gates;
    quint64 m_tick = 0; // orders the moments connections fell idle
    qint64 m_bodiesArriving = 0; // declared bytes of the bodies being received
};

class ConnectionGate : public QObject
{
    Q_OBJECT
public:
    ConnectionGate(QTcpSocket *socket, GatedTcpServer *server);
    ~ConnectionGate() override;

    // Neither a request of it waits for our answer: it may be closed to make room.
    bool isIdle() const { return m_unanswered == 0; }
    quint64 idleSince() const { return m_idleSince; }
    void close();

private:
    friend class GatedTcpServer;
    void onReadyRead();
    void onBytesWritten();
    void onIdle();
    void leave();
    void refuse(int status, const QByteArray &reason);
    bool readHead(const QByteArray &head);
    bool requestUnderway() const { return !m_head.isEmpty() || m_bodyLeft > 0; }
    void releaseBody();

    QTcpSocket *m_socket;
    GatedTcpServer *m_server;
    qint64 m_bodyLimit;
    QTimer m_idle;
    QTimer m_headDeadline;
    QByteArray m_head;
    qint64 m_bodyLeft = 0;
    qint64 m_bodyCharged = 0; // of the server's body budget, until the body is whole
    int m_unanswered = 0; // requests read whole, their answers not yet written
    quint64 m_idleSince = 0;
    bool m_writeStalled = false; // an answer was waiting to leave at the last idle timeout
    bool m_closeAfterAnswer = false;
    bool m_refused = false;
};

} // namespace devserver
