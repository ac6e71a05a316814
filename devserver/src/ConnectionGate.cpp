#include "ConnectionGate.h"

#include <QTcpSocket>

#if defined(Q_OS_UNIX)
#include <sys/socket.h>
#endif

namespace devserver {

namespace {

const QByteArray kHeadEnd = QByteArrayLiteral("\r\n\r\n");
constexpr int kLingerMs = 2000;
constexpr int kMaxRefusing = 256;
constexpr int kDrainCheckMs = 20;

// Ends a connection we refuse without resetting it. Closing a socket with data of the
// client's still unread resets the connection, and a reset may reach the client before
// it has read our refusal; so the refusal goes out, then our side is shut, and whatever
// the client still sends is read and dropped until it closes its side or a short while
// has passed.
void endAfterWriting(QTcpSocket *socket)
{
    const auto shutWhenWritten = [socket] {
        if (socket->bytesToWrite() > 0 || socket->state() != QAbstractSocket::ConnectedState)
            return;
#if defined(Q_OS_UNIX)
        ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
#else
        socket->disconnectFromHost();
#endif
    };
    QObject::connect(socket, &QIODevice::readyRead, socket, [socket] { socket->readAll(); });
    QObject::connect(socket, &QIODevice::bytesWritten, socket, shutWhenWritten);
    socket->flush();
    shutWhenWritten();
    QTimer::singleShot(kLingerMs, socket, [socket] { socket->abort(); });
}

// Where a head begins after the stray CRLFs some clients send between requests.
qsizetype headStart(const QByteArray &head)
{
    qsizetype start = 0;
    while (head.mid(start, 2) == "\r\n")
        start += 2;
    return start;
}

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

void GatedTcpServer::followHttpLayer()
{
    // Connected after the HTTP layer's own handler, which connects to each new socket.
    connect(this, &QTcpServer::newConnection, this, &GatedTcpServer::armNewGates, Qt::UniqueConnection);
}

void GatedTcpServer::armNewGates()
{
    for (const QPointer<ConnectionGate> &gate : std::exchange(m_unarmed, {}))
        if (gate)
            gate->arm();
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
        connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        if (m_refusing >= kMaxRefusing) {
            socket->abort();
            return;
        }
        ++m_refusing;
        connect(socket, &QObject::destroyed, this, [this] { --m_refusing; });
        socket->write("HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
        endAfterWriting(socket);
        return;
    }
    // Made before the HTTP layer connects to the socket, so the gate sees each read first.
    m_unarmed.append(new ConnectionGate(socket, this));
    addPendingConnection(socket);
}

GatedTcpServer::~GatedTcpServer()
{
    // The sockets, and their gates with them, go after this object's members.
    for (ConnectionGate *gate : std::as_const(m_gates))
        gate->m_server = nullptr;
}

qint64 GatedTcpServer::answerBytesQueued() const
{
    qint64 bytes = 0;
    for (const ConnectionGate *gate : std::as_const(m_gates))
        bytes += gate->m_socket->bytesToWrite();
    return bytes;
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
    , m_limits(server->m_limits)
    , m_idleSince(++server->m_tick)
{
    server->m_gates.insert(this);
    socket->setReadBufferSize(readBufferBound());
    m_idle.setSingleShot(true);
    m_idle.setInterval(m_limits.idleTimeoutMs);
    m_deadline.setSingleShot(true);
    m_drain.setInterval(kDrainCheckMs);
    connect(&m_idle, &QTimer::timeout, this, &ConnectionGate::onIdle);
    connect(&m_deadline, &QTimer::timeout, this, [this] { refuse(408, "Request Timeout"); });
    connect(&m_drain, &QTimer::timeout, this, &ConnectionGate::checkPaused);
    connect(socket, &QTcpSocket::readyRead, this, &ConnectionGate::onReadyRead);
    connect(socket, &QTcpSocket::bytesWritten, this, &ConnectionGate::onBytesWritten);
    connect(socket, &QAbstractSocket::disconnected, this, &ConnectionGate::leave);
    m_idle.start();
}

ConnectionGate::~ConnectionGate()
{
    leave();
}

ConnectionGate *ConnectionGate::of(QTcpSocket *socket)
{
    return socket ? socket->findChild<ConnectionGate *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void ConnectionGate::arm()
{
    connect(m_socket, &QTcpSocket::readyRead, this, &ConnectionGate::onReadDone);
}

// A closed connection no longer counts, even while the HTTP layer still holds its socket.
void ConnectionGate::leave()
{
    releaseBody();
    if (m_server)
        m_server->m_gates.remove(this);
    m_server = nullptr;
    m_idle.stop();
    m_deadline.stop();
    m_drain.stop();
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
    m_socket->blockSignals(false);
    m_socket->abort();
    // Also when the HTTP layer gave the socket up after a request it could not read.
    m_socket->deleteLater();
}

// What the socket may hold unread of one connection: room for one whole request, which
// the HTTP layer keeps buffered until it has all of it.
qint64 ConnectionGate::readBufferBound() const
{
    return m_limits.bodyLimit + GatedTcpServer::requestLineLimit + GatedTcpServer::headFieldsLimit + 64 * 1024;
}

bool ConnectionGate::isIdle() const
{
    return m_answers == m_requests && m_socket->bytesToWrite() == 0;
}

void ConnectionGate::requestArrived()
{
    ++m_requests;
}

void ConnectionGate::answerWritten()
{
    ++m_answers;
    // The client gets the whole idle timeout to start taking it.
    m_idle.start();
    if (m_closeAfter && m_answers >= m_closeAfter) {
        // Requests after it are not for this connection; their bytes are dropped.
        m_done = true;
        m_socket->readAll();
    }
    if (!m_paused && m_socket->bytesToWrite() > m_limits.queuedAnswerLimit)
        pause();
}

// Answers pile up unread: the HTTP layer is shown nothing more of this connection (its
// signals held back), and only what is read already stays buffered.
void ConnectionGate::pause()
{
    m_paused = true;
    m_leftToWrite = m_socket->bytesToWrite();
    m_socket->setReadBufferSize(qMax<qint64>(1, m_socket->bytesAvailable()));
    m_socket->blockSignals(true);
    m_drain.start();
}

void ConnectionGate::checkPaused()
{
    if (m_socket->state() != QAbstractSocket::ConnectedState) {
        close();
        return;
    }
    const qint64 left = m_socket->bytesToWrite();
    if (left < m_leftToWrite)
        m_idle.start();
    m_leftToWrite = left;
    if (left <= m_limits.queuedAnswerLimit / 2)
        resume();
}

void ConnectionGate::resume()
{
    m_paused = false;
    m_drain.stop();
    m_socket->blockSignals(false);
    m_socket->setReadBufferSize(readBufferBound());
    if (m_socket->bytesToWrite() == 0)
        settle();
    // What arrived meanwhile, and the requests read but not yet handed on, had their signal held back.
    if (m_socket->bytesAvailable() > 0)
        emit m_socket->readyRead();
}

// Runs after the HTTP layer has taken what it wanted of this read: whatever is left unread
// has been looked at.
void ConnectionGate::onReadDone()
{
    if (!m_refused && !m_done)
        m_seen = m_socket->bytesAvailable();
}

void ConnectionGate::onReadyRead()
{
    if (m_refused || m_done) {
        m_socket->readAll();
        return;
    }
    // The HTTP layer hands pipelined requests on one at a time, signalling again for the
    // rest: only what arrived since the last look is new.
    const qint64 available = m_socket->bytesAvailable();
    const qint64 fresh = available > m_seen ? available - m_seen : 0;
    m_seen = available;
    if (fresh == 0)
        return;
    m_idle.start();
    const QByteArray data = m_socket->peek(available).mid(available - fresh);
    qsizetype at = 0;
    while (at < data.size()) {
        if (m_bodyLeft > 0) {
            const qsizetype take = qsizetype(qMin<qint64>(m_bodyLeft, data.size() - at));
            // Charged by what has arrived, so clients that only announce bodies hold nothing.
            if (m_server) {
                if (m_server->m_bodiesArriving + take > m_limits.bodyBudget) {
                    refuse(503, "Service Unavailable");
                    return;
                }
                m_server->m_bodiesArriving += take;
                m_bodyCharged += take;
            }
            m_bodyLeft -= take;
            at += take;
            if (m_bodyLeft == 0) {
                releaseBody();
                m_deadline.stop();
            }
            continue;
        }
        if (m_head.isEmpty())
            m_deadline.start(m_limits.headDeadlineMs);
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
        m_head += data.mid(at, end < 0 ? -1 : end - at);
        if (headTooLong()) {
            refuse(431, "Request Header Fields Too Large");
            return;
        }
        if (end < 0)
            return;
        at = end;
        m_deadline.stop();
        const bool ok = readHead(m_head);
        m_head.clear();
        if (!ok)
            return;
    }
}

bool ConnectionGate::headTooLong() const
{
    const qsizetype start = headStart(m_head);
    const qsizetype lineEnd = m_head.indexOf('\n', start);
    if (lineEnd < 0)
        return m_head.size() - start > GatedTcpServer::requestLineLimit;
    return lineEnd - start > GatedTcpServer::requestLineLimit
        || m_head.size() - lineEnd > GatedTcpServer::headFieldsLimit;
}

bool ConnectionGate::readHead(const QByteArray &head)
{
    const qsizetype start = headStart(head);
    if (start == head.size())
        return true;
    qint64 length = -1;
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
            const qint64 given = value.toLongLong(&ok);
            // Two lengths that differ leave the body's end in doubt: HTTP has it refused.
            if (!ok || given < 0 || (length >= 0 && given != length)) {
                refuse(400, "Bad Request");
                return false;
            }
            length = given;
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
    if (length > m_limits.bodyLimit) {
        refuse(413, "Payload Too Large");
        return false;
    }
    ++m_heads;
    // HTTP/1.0 keeps a connection only when asked to.
    const bool http10 = lines.constFirst().trimmed().endsWith("HTTP/1.0");
    if (!m_closeAfter && (close || (http10 && !keepAlive)))
        m_closeAfter = m_heads;
    if (length > 0) {
        m_bodyLeft = length;
        m_deadline.start(m_limits.bodyDeadlineMs);
    }
    return true;
}

void ConnectionGate::onBytesWritten()
{
    // The client takes its answers.
    m_idle.start();
    if (m_socket->bytesToWrite() == 0)
        settle();
}

// Everything written has left.
void ConnectionGate::settle()
{
    if (m_answers != m_requests)
        return;
    if (m_server)
        m_idleSince = ++m_server->m_tick;
    if (m_closeAfter && m_answers >= m_closeAfter)
        m_socket->disconnectFromHost();
}

void ConnectionGate::onIdle()
{
    // A whole request waiting for our answer (a held push poll) keeps its connection;
    // one that stopped arriving does not, nor a client that took none of its answers
    // for the whole time (an answer written just now restarted the time).
    if (!m_refused && m_socket->bytesToWrite() == 0 && !requestUnderway() && m_requests > m_answers) {
        m_idle.start();
        return;
    }
    close();
}

void ConnectionGate::refuse(int status, const QByteArray &reason)
{
    m_refused = true;
    m_deadline.stop();
    m_idle.start();
    releaseBody();
    if (m_paused) {
        m_paused = false;
        m_drain.stop();
        m_socket->blockSignals(false);
    }
    // Drained here, so the HTTP layer never sees the request.
    m_socket->readAll();
    const QByteArray body
        = "{\"code\":\"" + QByteArray::number(status) + "\",\"message\":\"" + reason.toLower() + "\"}";
    m_socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason
        + "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    endAfterWriting(m_socket);
}

} // namespace devserver
