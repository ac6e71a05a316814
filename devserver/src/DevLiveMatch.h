#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

namespace devserver {

class DevState;

// The match that plays while the development server runs: the second half of the
// in-progress fixture, one event at a time (goals, cards, a substitution, a trivia
// question, the final whistle), each with the push the real service sends. The
// program plays it on a timer; tests call playNext().
class DevLiveMatch : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMatchId = 203;
    static constexpr int kTriviumId = 308;
    static constexpr int kDefaultIntervalMs = 30000;

    using Push = std::function<void(const QByteArray &androidJson)>;

    DevLiveMatch(DevState &state, Push push, QObject *parent = nullptr);

    // Plays the next event of the script now; returns its event id, 0 once the
    // match is over.
    int playNext(bool withPush = true);
    int played() const { return m_next; }
    int length() const;
    // Plays one event every intervalMs until the script ends; 0 stops.
    void start(int intervalMs);
    // Back to the first event (the state is reloaded separately).
    void rewind();

private:
    DevState &m_state;
    Push m_push;
    int m_next = 0;
    QTimer m_timer;
};

} // namespace devserver
