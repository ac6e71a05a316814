#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QTcpServer>
#include <QTimer>

class QTcpSocket;

namespace devserver {

// How much any one client may hold of the development server.
struct ConnectionLimits
{
    qint64 bodyLimit = 1024 * 1024; // bytes of one request body (413 beyond)
    int idleTimeoutMs = 5000; // a connection that sends nothing and takes none of its answers this long is closed
    int headDeadlineMs = 10000; // from a request head's first byte to its end (408 after)
    int bodyDeadlineMs = 10000; // from the end of a head to the end of its body (408 after)
    int maxConnections = 1024; // when full, the connection idle the longest makes room
    qint64 bodyBudget = 128 * 1024 * 1024; // bytes received of bodies not yet whole, all connections (503 beyond)
    qint64 queuedAnswerLimit = 1024 * 1024; // bytes of answers waiting to leave one connection: beyond, its
                                            // further requests are not read until they drain to half
};

class ConnectionGate;

// What the HTTP layer would otherwise let any client do to the development server:
// each connection is watched ahead of it. A request whose body is declared beyond
// the cap, is chunked, or whose head is too long or too slow, is refused before its
// body is read; a body has a deadline too. A connection is closed when for the idle
// timeout it neither sends anything nor takes any of its answers, unless a request of
// it waits for our answer; one whose answers pile up unread is read no further.
// "Connection: close" and HTTP/1.0 are honoured; the number of connections is
// bounded. Accepting pauses briefly when it fails (no file descriptors left) instead
// of spinning.
class GatedTcpServer : public QTcpServer
{
    Q_OBJECT
public:
    explicit GatedTcpServer(const ConnectionLimits &limits, QObject *parent = nullptr);
    ~GatedTcpServer() override;

    // The longest request line, and the most of header fields after it, a head may have (431 beyond).
    static constexpr qsizetype requestLineLimit = 256 * 1024;
    static constexpr qsizetype headFieldsLimit = 64 * 1024;

    // Called once the HTTP layer is bound to this server: from then on each gate also
    // sees what the HTTP layer left unread of each read.
    void followHttpLayer();

    int connectionCount() const { return int(m_gates.size()); }
    qint64 bodyBytesArriving() const { return m_bodiesArriving; }
    qint64 answerBytesQueued() const; // written to the connections, not yet gone to the system

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    friend class ConnectionGate;
    bool makeRoom();
    void armNewGates();

    ConnectionLimits m_limits;
    QTimer m_resume;
    QSet<ConnectionGate *> m_gates;
    QList<QPointer<ConnectionGate>> m_unarmed;
    quint64 m_tick = 0; // orders the moments connections fell idle
    qint64 m_bodiesArriving = 0; // bytes received of the bodies not yet whole
    int m_refusing = 0; // connections turned away, still saying so
};

class ConnectionGate : public QObject
{
    Q_OBJECT
public:
    ConnectionGate(QTcpSocket *socket, GatedTcpServer *server);
    ~ConnectionGate() override;

    static ConnectionGate *of(QTcpSocket *socket);

    // The HTTP layer handed one whole request of this connection on; one answer to
    // such a request was written to it. Counted at the same place, they always agree.
    void requestArrived();
    void answerWritten();

    // No request of it waits for our answer and nothing is being written to it: it may
    // be closed to make room.
    bool isIdle() const;
    quint64 idleSince() const { return m_idleSince; }
    void close();

private:
    friend class GatedTcpServer;
    void arm();
    void onReadyRead();
    void onReadDone();
    void onBytesWritten();
    void onIdle();
    void settle();
    void pause();
    void checkPaused();
    void resume();
    void leave();
    void refuse(int status, const QByteArray &reason);
    bool readHead(const QByteArray &head);
    bool headTooLong() const;
    qint64 readBufferBound() const;
    bool requestUnderway() const { return !m_head.isEmpty() || m_bodyLeft > 0; }
    void releaseBody();

    QTcpSocket *m_socket;
    GatedTcpServer *m_server;
    const ConnectionLimits m_limits;
    QTimer m_idle;
    QTimer m_deadline; // of the head arriving, then of its body
    QTimer m_drain; // while reading is paused: whether the answers make their way
    QByteArray m_head;
    qint64 m_seen = 0; // bytes at the front of the unread data already looked at
    qint64 m_bodyLeft = 0;
    qint64 m_bodyCharged = 0; // of the server's body budget, until the body is whole
    quint64 m_heads = 0; // request heads read whole
    quint64 m_closeAfter = 0; // the first of them that asked to close the connection (0: none)
    quint64 m_requests = 0;
    quint64 m_answers = 0;
    quint64 m_idleSince = 0;
    qint64 m_leftToWrite = 0; // at the last look while paused
    bool m_paused = false;
    bool m_refused = false;
    bool m_done = false; // the request that closes the connection is answered: nothing more is read
};

} // namespace devserver
