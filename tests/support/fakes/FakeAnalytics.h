#pragma once

#include "Analytics.h"

#include <QList>

#include <functional>

// Records the session keys and events a test can read back.
class FakeAnalytics : public Analytics
{
public:
    struct Event
    {
        QString name;
        QVariantMap params;
    };

    bool isSupported() const override { return m_supported; }
    void startSession(const QString &key) override { m_sessionKeys.append(key); }
    void logEvent(const QString &name, const QVariantMap &params = {}) override
    {
        m_events.append({ name, params });
        if (m_observer)
            m_observer(name);
    }
    // Called with each event's name as it is logged: what else stands at that moment.
    void setObserver(std::function<void(const QString &)> observer) { m_observer = std::move(observer); }

    void setSupported(bool supported) { m_supported = supported; }
    const QStringList &sessionKeys() const { return m_sessionKeys; }
    const QList<Event> &events() const { return m_events; }
    QStringList eventNames() const
    {
        QStringList names;
        // Repeated events give repeated names, so a test can check order and number.
        for (const Event &e : m_events)
            names.append(e.name);
        return names;
    }
    void clear()
    {
        // The supported flag keeps its value.
        m_sessionKeys.clear();
        m_events.clear();
    }

private:
    bool m_supported = true;
    QStringList m_sessionKeys;
    QList<Event> m_events;
    std::function<void(const QString &)> m_observer;
};
