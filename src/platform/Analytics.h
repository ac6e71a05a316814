/*
 * Abstract interface for event logging: an implementation reports whether it is supported, opens a
 * session by key and records named events with parameters.
 */
#pragma once

#include <QString>
#include <QVariantMap>

// The analytics service client.
class Analytics
{
public:
    virtual ~Analytics() = default;

    virtual bool isSupported() const = 0;
    virtual void startSession(const QString &key) = 0;
    virtual void logEvent(const QString &name, const QVariantMap &params = {}) = 0;
};
