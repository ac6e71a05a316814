#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The one application event: a type and a free-form payload.
class KestranaEvent
{
    Q_GADGET
    QML_VALUE_TYPE(kestranaEvent)
    Q_PROPERTY(QString type READ type CONSTANT)
    Q_PROPERTY(QVariantMap params READ params CONSTANT)
    Q_PROPERTY(bool bubbles READ bubbles CONSTANT)
    Q_PROPERTY(bool cancelable READ cancelable CONSTANT)
public:
    static inline const QString PROFILE_UPDATED = QStringLiteral("PROFILE_UPDATED");
    static inline const QString COUNTDOWN_COMPLETE = QStringLiteral("COUNTDOWN_COMPLETE");
    static inline const QString MATCH_COMMENT_NOTIFICATION = QStringLiteral("MATCH_COMMENT_NOTIFICATION");
    static inline const QString MATCH_EVENT_NOTIFICATION = QStringLiteral("MATCH_EVENT_NOTIFICATION");
    static inline const QString MATCH_STARTED_NOTIFICATION = QStringLiteral("MATCH_STARTED_NOTIFICATION");
    static inline const QString MATCH_ENDED_NOTIFICATION = QStringLiteral("MATCH_ENDED_NOTIFICATION");
    static inline const QString LOCALE_CHANGED = QStringLiteral("LOCALE_CHANGED");

    KestranaEvent() = default;
    explicit KestranaEvent(
        const QString &type, const QVariantMap &params = {}, bool bubbles = false, bool cancelable = false)
        : m_type(type)
        , m_params(params)
        , m_bubbles(bubbles)
        , m_cancelable(cancelable)
    {
    }

    QString type() const { return m_type; }
    QVariantMap params() const { return m_params; }
    bool bubbles() const { return m_bubbles; }
    bool cancelable() const { return m_cancelable; }

private:
    QString m_type;
    QVariantMap m_params;
    bool m_bubbles = false;
    bool m_cancelable = false;
};

Q_DECLARE_METATYPE(KestranaEvent)

// Base of every source of application events (Config, NotificationsManager,
// MatchItemRenderer). Dispatching is a synchronous signal: every connected
// listener has run when dispatchEvent returns.
//
// A listener connects to kestranaEvent while its screen is active and filters
// on type(); it disconnects when the screen is deactivated:
//
//     connect(session, &KestranaEventDispatcher::kestranaEvent,
//             this, &SideMenuView::onProfileUpdated, Qt::UniqueConnection);
//     ...
//     disconnect(session, &KestranaEventDispatcher::kestranaEvent,
//                this, &SideMenuView::onProfileUpdated);
//
// Use a member-function slot: Qt::UniqueConnection only refuses a second
// connection of the same member function, never of a lambda, so adding a
// listener twice then registers it once.
class KestranaEventDispatcher : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    using QObject::QObject;

    void dispatchEvent(const KestranaEvent &event) { Q_EMIT kestranaEvent(event); }
    void dispatchEvent(const QString &type, const QVariantMap &params = {})
    {
        dispatchEvent(KestranaEvent(type, params));
    }

Q_SIGNALS:
    void kestranaEvent(const KestranaEvent &event);
};
