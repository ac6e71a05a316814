#pragma once

#include "Config.h"
#include "KestranaEvent.h"
#include "Match.h"
#include "SecondClock.h"

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One row of the match list. It takes its look from the match's phase and, for a
// match that has not started, counts down to kick-off from the server's
// seconds_to_kickoff plus Config's buffer; when the count runs out it switches
// itself to the live look and dispatches COUNTDOWN_COMPLETE on itself.
//
// The count starts when the row is given its match and ticks 1000 ms apart from
// that moment, on the timers and the clock its screen hands it; a row takes in
// its match once it has that clock. Every answer gives the rows new matches, so
// each count starts again from the server's latest value.
//
// The countdown runs only while the row is active; its list turns it off when
// its screen is deactivated. A row made active again catches up with the ticks
// that fell due meanwhile.
class MatchItemRenderer : public KestranaEventDispatcher
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Match *match READ matchObject WRITE setMatchObject NOTIFY matchChanged)
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(SecondClock *clock READ clock WRITE setClock NOTIFY clockChanged)
    Q_PROPERTY(double startSecondsBuffer READ startSecondsBuffer WRITE setStartSecondsBuffer NOTIFY
            startSecondsBufferChanged)
    Q_PROPERTY(QString currentState READ currentState NOTIFY currentStateChanged)
    Q_PROPERTY(int seconds_to_kickoff READ seconds_to_kickoff NOTIFY countdownChanged)
    Q_PROPERTY(int days READ days NOTIFY countdownChanged)
    Q_PROPERTY(QString hrs READ hrs NOTIFY countdownChanged)
    Q_PROPERTY(QString mins READ mins NOTIFY countdownChanged)
    Q_PROPERTY(QString secs READ secs NOTIFY countdownChanged)
    Q_PROPERTY(bool counting READ isCounting NOTIFY countingChanged)
    Q_PROPERTY(QString homeTeamName READ homeTeamName NOTIFY displayChanged)
    Q_PROPERTY(QString visitingTeamName READ visitingTeamName NOTIFY displayChanged)
    Q_PROPERTY(QString homeBadge READ homeBadge NOTIFY displayChanged)
    Q_PROPERTY(QString visitingBadge READ visitingBadge NOTIFY displayChanged)
    Q_PROPERTY(QString dateLabel READ dateLabel NOTIFY displayChanged)
    Q_PROPERTY(QString hourLabel READ hourLabel NOTIFY displayChanged)
    Q_PROPERTY(QString homeScore READ homeScore NOTIFY displayChanged)
    Q_PROPERTY(QString visitingScore READ visitingScore NOTIFY displayChanged)
    Q_PROPERTY(QString centreLabel READ centreLabel NOTIFY currentStateChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusTextChanged)
    Q_PROPERTY(QString predictionText READ predictionText NOTIFY displayChanged)
    Q_PROPERTY(QString predictedHomeScore READ predictedHomeScore NOTIFY displayChanged)
    Q_PROPERTY(QString predictedVisitingScore READ predictedVisitingScore NOTIFY displayChanged)
public:
    static constexpr int tickMs = 1000;

    explicit MatchItemRenderer(QObject *parent = nullptr);
    explicit MatchItemRenderer(SecondClock *clock, QObject *parent = nullptr);
    ~MatchItemRenderer() override;

    Ref<Match> match() const { return m_match; }
    Match *matchObject() const { return m_match.data(); }
    void setMatch(const Ref<Match> &match);
    void setMatchObject(Match *match);

    bool isActive() const { return m_active; }
    void setActive(bool active);
    SecondClock *clock() const { return m_clock; }
    void setClock(SecondClock *clock);
    // Seconds added to the server's count before kick-off, as the list's session says.
    double startSecondsBuffer() const { return m_startSecondsBuffer; }
    void setStartSecondsBuffer(double seconds);

    QString currentState() const { return m_currentState; }
    int seconds_to_kickoff() const { return m_seconds_to_kickoff; }
    int days() const { return m_days; }
    QString hrs() const { return m_hrs; }
    QString mins() const { return m_mins; }
    QString secs() const { return m_secs; }
    bool isCounting() const { return m_counting; }

    QString homeTeamName() const;
    QString visitingTeamName() const;
    QString homeBadge() const;
    QString visitingBadge() const;
    QString dateLabel() const;
    QString hourLabel() const;
    QString homeScore() const;
    QString visitingScore() const;
    QString centreLabel() const;
    QString statusText() const;
    // The member's predicted score, "2 - 1"; empty without a prediction.
    QString predictionText() const;
    QString predictedHomeScore() const;
    QString predictedVisitingScore() const;

    void onTimer();
    void onTimerComplete();
    void updateTimerLabel(int seconds);
    static QString updateHrs(int hours) { return twoDigits(hours); }
    static QString updateMins(int minutes) { return twoDigits(minutes); }
    static QString updateSeconds(int seconds) { return twoDigits(seconds); }
    static QString twoDigits(int value);

    // Only web addresses are shown as pictures.

Q_SIGNALS:
    void startSecondsBufferChanged();
    void matchChanged();
    void activeChanged();
    void clockChanged();
    void currentStateChanged();
    void countdownChanged();
    void countingChanged();
    void displayChanged();
    void statusTextChanged();

private:
    void setState(const QString &state);
    static bool textEqual(const QString &a, const QString &b);
    // Takes the match's phase and count again, when they changed since the last
    // time, or always when forced (a new match).
    void applyMatch(bool force);
    void startTimer();
    void stopTimer();
    // Runs the ticks that are due by now, then waits for the next one.
    void catchUp();

    Ref<Match> m_match;
    QString m_currentState = QStringLiteral("matchday");
    int m_seconds_to_kickoff = 0;
    int m_days = 0;
    QString m_hrs = QStringLiteral("00");
    QString m_mins = QStringLiteral("00");
    QString m_secs = QStringLiteral("00");
    bool m_counting = false;
    bool m_active = true;
    double m_startSecondsBuffer = Config::defaultMatchStartSecondsBuffer;
    QPointer<SecondClock> m_clock;
    // The moment the count started, in milliseconds of the clock, the count it
    // started from and the ticks run since.
    qint64 m_givenMs = 0;
    int m_count = 0;
    int m_ticks = 0;
    TimerSource::Id m_timer = 0;
    struct Applied
    {
        QString state;
        double seconds = 0;
    };
    Applied m_applied;
};
