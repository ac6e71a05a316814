#pragma once

#include "Analytics.h"
#include "Timers.h"


// Appends one line per event to <app data>/analytics.log:
// ISO time, TAB, last four characters of the session key ("-" before a session), TAB, event name, TAB, params as JSON.
class DesktopAnalytics : public Analytics
{
public:
    // folder empty: the application's data folder.
    explicit DesktopAnalytics(const QString &folder = {});

    bool isSupported() const override { return true; }
    void startSession(const QString &key) override;
    void logEvent(const QString &name, const QVariantMap &params = {}) override;

    QString logFilePath() const { return m_path; }
    // The application's timers, whose clock stamps and judges times here; not owned.
    void setTimers(const Timers *timers) { m_timers = timers; }

    // What may be written of outside values: a value under a key naming a token is replaced,
    // the query of any address inside a text is cut off.
    static QVariant scrub(const QString &key, const QVariant &value);
    static QString scrubText(const QString &text);

private:
    QString m_path;
    QString m_keyTail;
    const Timers *m_timers = nullptr;
};
