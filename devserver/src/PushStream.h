#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace devserver {

// The push service the development server stands in for: devices register for a
// token, then long-poll for their pushes. Every push goes to every registered
// device, in the JSON form ("from", "com.urbanairship.push.ALERT", application keys).
class PushStream : public QObject
{
    Q_OBJECT
public:
    // The sender id the pushes come from; the client compares it with its own.
    static inline const QString kSender = QStringLiteral("584130276915");
    static constexpr int kDefaultHoldMs = 25000;
    static constexpr int kMaxQueued = 100;

    using Reply = std::function<void(int status, const QByteArray &body)>;
    using Alive = std::function<bool()>;

    explicit PushStream(QObject *parent = nullptr);
    ~PushStream() override;

    // A new device; returns its token.
    QString registerDevice();
    bool knows(const QString &token) const { return m_queues.contains(token); }
    QStringList devices() const { return m_queues.keys(); }

    // The device's next push: at once when one waits, else as soon as one comes,
    // else 204 after the hold time; 404 for a device it does not know. A second
    // wait of the same device ends the first with 204.
    void next(const QString &token, Alive alive, Reply reply);
    // Queues a push for every device (at most kMaxQueued each, the oldest go first).
    void push(const QByteArray &androidJson);
    // The JSON form of a push from kSender with that alert and those keys.
    static QByteArray payload(const QString &alert, const QHash<QString, QString> &keys);

    void setHoldMs(int ms) { m_holdMs = qMax(0, ms); }
    int holdMs() const { return m_holdMs; }
    int waitingCount() const;
    int queuedCount(const QString &token) const { return int(m_queues.value(token).size()); }

    // How many waits devices have begun.
    int pollCount() const { return int(m_nextWaiter); }
    // Ends every wait with 204, as its hold time running out would; returns how many.
    int endWaits();
    // Ends every wait with 204 and drops the queued pushes; devices stay registered.
    void reset();

private:
    struct Waiter
    {
        quint64 id = 0;
        QString token;
        Alive alive;
        Reply reply;
    };
    void deliver();
    void expire(quint64 id);

    QHash<QString, QList<QByteArray>> m_queues;
    QList<Waiter> m_waiters;
    quint64 m_nextWaiter = 0;
    int m_holdMs = kDefaultHoldMs;
};

} // namespace devserver
