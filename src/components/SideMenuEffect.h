#pragma once

#include "TimerSource.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// One move of the main view stack to a horizontal position. The stack's look
// animates to `to` over `duration` while the effect plays; the effect ends when
// that time is over.
class SideMenuEffect : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the application")
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged)
    Q_PROPERTY(double to READ to NOTIFY isPlayingChanged)
    Q_PROPERTY(int duration READ duration CONSTANT)
public:
    // Plays on the given timers; not owned, they outlive the effect.
    SideMenuEffect(int duration, TimerSource *timers, QObject *parent = nullptr);
    ~SideMenuEffect() override;

    bool isPlaying() const { return m_timer != 0; }
    double to() const { return m_to; }
    int duration() const { return m_duration; }

    void play(double to);
    // Stops without sending effectEnd.
    void stop();

Q_SIGNALS:
    void isPlayingChanged();
    void effectStart();
    void effectEnd();

private:
    int m_duration;
    TimerSource *m_timers;
    double m_to = 0;
    TimerSource::Id m_timer = 0;
};
