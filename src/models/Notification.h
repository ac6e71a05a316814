#pragma once

#include <QMetaType>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// A received push message: its alert text and its application parameters.
class Notification
{
    Q_GADGET
    QML_VALUE_TYPE(notification)
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(QVariantMap params READ params CONSTANT)
    Q_PROPERTY(bool hasParams READ hasParams CONSTANT)
    Q_PROPERTY(bool isRead READ isRead CONSTANT)
public:
    Notification() = default;
    // A notification without parameters.
    explicit Notification(const QString &message)
        : m_message(message)
    {
    }
    Notification(const QString &message, const QVariantMap &params)
        : m_message(message)
        , m_params(params)
        , m_hasParams(true)
    {
    }

    QString message() const { return m_message; }
    QVariantMap params() const { return m_params; }
    // False when the push carried no parameters at all (an empty map is still parameters).
    bool hasParams() const { return m_hasParams; }
    bool isRead() const { return m_isRead; }
    void setRead(bool read) { m_isRead = read; }

    bool operator==(const Notification &other) const = default;

private:
    QString m_message;
    QVariantMap m_params;
    bool m_hasParams = false;
    bool m_isRead = false;
};

Q_DECLARE_METATYPE(Notification)
