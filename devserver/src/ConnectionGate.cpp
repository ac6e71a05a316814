#include "ConnectionGate.h"

#include <QTcpSocket>

namespace devserver {

namespace {

const QByteArray kHeadEnd = QByteArrayLiteral("\r\n\r\n");

} // namespace

GatedTcpServer::GatedTcpServer(const ConnectionLimits &limits, QObject *parent)
    : QTcpServer(parent)
    , m_limits(limits)
{
    setListenBacklogSize(1024);
    m_resume.setSingleShot(true);
    m_resume.setInterval(100);
    connect(&m_resume, &QTimer::timeout, this, &QTcpServer::resumeAccepting);
    connect(this, &QTcpServer::acceptError, this, [this] {
        pauseAccepting();
        m_resume.start();
    });
}

void GatedTcpServer::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    if (m_gates.size() >= m_limits.maxConnections && !makeRoom()) {
        // Every connection waits for an answer of ours: this one has to go.
        socket->write("HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
        socket->disconnectFromHost();
        connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        return;
    }
    // Made before the HTTP layer connects to the socket, so the gate sees each read first.
    new ConnectionGate(socket, this);
    addPendingConnection(socket);
}

GatedTcpServer::~GatedTcpServer()
{
    // The sockets, and their gates with them, go after this object's members.
    for (ConnectionGate *gate : std::as_const(m_gates))
        gate->m_server = nullptr;
}

bool GatedTcpServer::makeRoom()
{
    ConnectionGate *oldest = nullptr;
    for (ConnectionGate *gate : std::as_const(m_gates))
        if (gate->isIdle() && (!oldest || gate->idleSince() < oldest->idleSince()))
            oldest = gate;
    if (!oldest)
        return false;
    oldest->close();
    return true;
}

ConnectionGate::ConnectionGate(QTcpSocket *socket, GatedTcpServer *server)
    : QObject(socket)
    , m_socket(socket)
    , m_server(server)
    , m_bodyLimit(server->m_limits.bodyLimit)
    , m_idleSince(++server->m_tick)
{
    server->m_gates.insert(this);
    m_idle.setSingleShot(true);
    m_idle.setInterval(server->m_limits.idleTimeoutMs);
    m_headDeadline.setSingleShot(true);
    m_headDeadline.setInterval(server->m_limits.headDeadlineMs);
    connect(&m_idle, &QTimer::timeout, this, &ConnectionGate::onIdle);
    connect(&m_headDeadline, &QTimer::timeout, this, [this] { refuse(408, "Request Timeout"); });
    connect(socket, &QTcpSocket::readyRead, this, &ConnectionGate::onReadyRead);
    connect(socket, &QTcpSocket::bytesWritten, this, &ConnectionGate::onBytesWritten);
    connect(socket, &QAbstractSocket::disconnected, this, &ConnectionGate::leave);
    m_idle.start();
}

ConnectionGate::~ConnectionGate()
{
    leave();
}

// A closed connection no longer counts, even while the HTTP layer still holds its socket.
void ConnectionGate::leave()
{
    releaseBody();
    if (m_server)
        m_server->m_gates.remove(this);
    m_server = nullptr;
    m_idle.stop();
    m_headDeadline.stop();
}

void ConnectionGate::releaseBody()
{
    if (m_server)
        m_server->m_bodiesArriving -= m_bodyCharged;
    m_bodyCharged = 0;
}

void ConnectionGate::close()
{
    leave();
    m_socket->abort();
}

void ConnectionGate::onReadyRead()
{
    if (m_refused) {
        m_socket->readAll();
        return;
    }
    m_idle.start();
    const QByteArray data = m_socket->peek(m_socket->bytesAvailable());
    qsizetype at = 0;
    while (at < data.size()) {
        if (m_bodyLeft > 0) {
            const qsizetype skip = qsizetype(qMin<qint64>(m_bodyLeft, data.size() - at));
            m_bodyLeft -= skip;
            at += skip;
            if (m_bodyLeft == 0) {
                releaseBody();
                ++m_unanswered;
            }
            continue;
        }
        if (m_head.isEmpty())
            m_headDeadline.start();
        // The end of the head may straddle two reads.
        qsizetype end = -1;
        if (!m_head.isEmpty()) {
            const QByteArray tail = m_head.right(3);
            const qsizetype joint = (tail + data.mid(at, 3)).indexOf(kHeadEnd);
            if (joint >= 0)
                end = at + joint + kHeadEnd.size() - tail.size();
        }
        if (end < 0) {
            const qsizetype found = data.indexOf(kHeadEnd, at);
            if (found >= 0)
                end = found + kHeadEnd.size();
        }
        if (end < 0) {
            m_head += data.mid(at);
            if (m_head.size() > GatedTcpServer::headLimit)
                refuse(431, "Request Header Fields Too Large");
            return;
        }
        m_head += data.mid(at, end - at);
        at = end;
        m_headDeadline.stop();
        if (m_head.size() > GatedTcpServer::headLimit) {
            refuse(431, "Request Header Fields Too Large");
            return;
        }
        const bool ok = readHead(m_head);
        m_head.clear();
        if (!ok)
            return;
    }
}

bool ConnectionGate::readHead(const QByteArray &head)
{
    // Tolerates the stray CRLF some clients send between requests.
    qsizetype start = 0;
    while (head.mid(start, 2) == "\r\n")
        start += 2;
    if (start == head.size())
        return true;
    qint64 length = 0;
    bool chunked = false;
    bool close = false;
    bool keepAlive = false;
    const QList<QByteArray> lines = head.mid(start).split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed().toLower();
        if (name == "content-length") {
            bool ok = false;
            length = value.toLongLong(&ok);
            if (!ok || length < 0) {
                refuse(400, "Bad Request");
                return false;
            }
        } else if (name == "transfer-encoding") {
            chunked = true;
        } else if (name == "connection") {
            close = value.contains("close");
            keepAlive = value.contains("keep-alive");
        }
    }
    if (chunked) {
        refuse(411, "Length Required");
        return false;
    }
    if (length > m_bodyLimit) {
        refuse(413, "Payload Too Large");
        return false;
    }
    // The HTTP layer holds a body whole until it has arrived: many at once would add up.
    if (length > 0 && m_server) {
        if (m_server->m_bodiesArriving + length > m_server->m_limits.bodyBudget) {
            refuse(503, "Service Unavailable");
            return false;
        }
        m_server->m_bodiesArriving += length;
        m_bodyCharged = length;
    }
    // HTTP/1.0 keeps a connection only when asked to.
    const bool http10 = lines.constFirst().trimmed().endsWith("HTTP/1.0");
    m_closeAfterAnswer = m_closeAfterAnswer || close || (http10 && !keepAlive);
    m_bodyLeft = length;
    if (length == 0)
        ++m_unanswered;
    return true;
}

void ConnectionGate::onBytesWritten()
{
    m_idle.start();
    m_writeStalled = false;
    if (m_socket->bytesToWrite() > 0)
        return;
    // An answer is written whole at once: all written means the oldest request is answered.
    if (m_unanswered > 0 && --m_unanswered == 0 && m_server)
        m_idleSince = ++m_server->m_tick;
    if (m_closeAfterAnswer && m_unanswered == 0 && !requestUnderway())
        m_socket->disconnectFromHost();
}

void ConnectionGate::onIdle()
{
    // A whole request still waiting for its answer (a held push poll) keeps its
    // connection; one that stopped arriving does not, nor a client that stopped reading
    // (an answer written just now has had no time to leave: it gets one more round).
    const bool waiting = m_unanswered > 0 && !requestUnderway() && !m_refused;
    if (waiting && (m_socket->bytesToWrite() == 0 || !m_writeStalled)) {
        m_writeStalled = m_socket->bytesToWrite() > 0;
        m_idle.start();
        return;
    }
    close();
}

void ConnectionGate::refuse(int status, const QByteArray &reason)
{
    m_refused = true;
    m_headDeadline.stop();
    // Drained here, so the HTTP layer never sees the request.
    m_socket->readAll();
    const QByteArray body
        = "{\"code\":\"" + QByteArray::number(status) + "\",\"message\":\"" + reason.toLower() + "\"}";
    m_socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason
        + "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    m_socket->disconnectFromHost();
}

} // namespace devserver
