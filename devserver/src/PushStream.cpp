/*
 * Keeps a queue of pushes for each registered device and a list of open long polls, and brings the
 * two together. A poll is answered from the queue if it can be; otherwise it becomes a waiter that
 * ends through a push, its timer, a newer poll of the same device, or endWaits. Waiters are taken
 * out of m_waiters before their reply is called, and alive is asked first so that a closed
 * connection gets no reply.
 */
#include "PushStream.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTimer>

namespace devserver {

PushStream::PushStream(QObject *parent)
    : QObject(parent)
{
}

PushStream::~PushStream() = default;

QString PushStream::registerDevice()
{
    QString token;
    do {
        const quint64 a = QRandomGenerator::global()->generate64();
        const quint64 b = QRandomGenerator::global()->generate64();
        // Each number is padded to 16 hex digits, so a token is "dev-" plus 32 digits. The loop
        // draws again should the token already be registered.
        token = QStringLiteral("dev-%1%2").arg(a, 16, 16, QLatin1Char('0')).arg(b, 16, 16, QLatin1Char('0'));
    } while (m_queues.contains(token));
    m_queues.insert(token, {});
    return token;
}

void PushStream::next(const QString &token, Alive alive, Reply reply)
{
    if (!m_queues.contains(token)) {
        reply(404, QByteArrayLiteral("{\"code\":\"404\",\"message\":\"there is no such device\"}"));
        return;
    }
    QList<QByteArray> &queue = m_queues[token];
    if (!queue.isEmpty()) {
        reply(200, queue.takeFirst());
        return;
    }
    // Walks backwards so that removing an entry does not shift those still to be looked at.
    for (qsizetype i = m_waiters.size() - 1; i >= 0; --i) {
        if (m_waiters.at(i).token == token) {
            const Waiter old = m_waiters.takeAt(i);
            if (old.alive())
                old.reply(204, {});
        }
    }
    // Ids only count up, so a timer that fires after its waiter was answered finds no match in
    // expire and does nothing. pollCount reads the same counter.
    const quint64 id = ++m_nextWaiter;
    m_waiters.append({ id, token, std::move(alive), std::move(reply) });
    // Passing this as the context drops the timer if the stream is destroyed first.
    QTimer::singleShot(m_holdMs, this, [this, id] { expire(id); });
}

void PushStream::expire(quint64 id)
{
    for (qsizetype i = 0; i < m_waiters.size(); ++i) {
        if (m_waiters.at(i).id == id) {
            const Waiter w = m_waiters.takeAt(i);
            if (w.alive())
                w.reply(204, {});
            return;
        }
    }
}

void PushStream::push(const QByteArray &androidJson)
{
    for (auto it = m_queues.begin(); it != m_queues.end(); ++it) {
        it->append(androidJson);
        // Trims after appending: the 101st push drops the oldest and leaves 100.
        while (it->size() > kMaxQueued)
            it->removeFirst();
    }
    deliver();
}

void PushStream::deliver()
{
    // Replies may start new waits; work on the waiters of this moment.
    const QList<Waiter> waiting = std::exchange(m_waiters, {});
    for (const Waiter &w : waiting) {
        // A dead waiter is dropped before the queue is touched, so the push stays for the device's
        // next poll.
        if (!w.alive())
            continue;
        QList<QByteArray> &queue = m_queues[w.token];
        if (queue.isEmpty()) {
            m_waiters.append(w);
            continue;
        }
        w.reply(200, queue.takeFirst());
    }
}

int PushStream::waitingCount() const
{
    int n = 0;
    for (const Waiter &w : m_waiters)
        n += w.alive() ? 1 : 0;
    return n;
}

int PushStream::endWaits()
{
    // Emptying the list first means that a wait begun from within a reply is kept and not ended by
    // this same pass.
    const QList<Waiter> waiting = std::exchange(m_waiters, {});
    int ended = 0;
    for (const Waiter &w : waiting) {
        if (w.alive()) {
            w.reply(204, {});
            ++ended;
        }
    }
    return ended;
}

void PushStream::reset()
{
    endWaits();
    // Clears the queues but keeps their keys, since a key in m_queues is what makes a device
    // known.
    for (auto it = m_queues.begin(); it != m_queues.end(); ++it)
        it->clear();
}

QByteArray PushStream::payload(const QString &alert, const QHash<QString, QString> &keys)
{
    QJsonObject o;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        o.insert(it.key(), it.value());
    // Set after the caller's keys, so a key named "from" or like the alert cannot replace these
    // two.
    o.insert(QStringLiteral("from"), kSender);
    o.insert(QStringLiteral("com.urbanairship.push.ALERT"), alert);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace devserver
