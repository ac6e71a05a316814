#pragma once

#include "ValueObject.h"
#include "View.h"

#include <QList>

class MemberPreference;
class NotificationSettingRow;

// The member's notification preferences: one row per kind with a device and an
// e-mail switch. Every tap is sent at once as a one-key JSON object. A failed or
// refused request reloads the stored values once, so a switch whose change did
// not reach the server shows what is stored.
class NotificationSettingsView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are created by their view stack")
    Q_CLASSINFO("look", "views/MainView/SettingsView/NotificationSettingsView.qml")
    Q_PROPERTY(QVariantList items READ itemObjects NOTIFY itemsChanged)
    Q_PROPERTY(bool listVisible READ listVisible NOTIFY listVisibleChanged)
public:
    Q_INVOKABLE explicit NotificationSettingsView(QObject *parent = nullptr);

    // The preference field of a kind's channel; null for none (the match-events
    // kind has no e-mail, kind 5 has no row but a device field).
    static QString devicePreference(int id);
    static QString emailPreference(int id);
    // The text sent for one change: {"<field>":<value>}, without blanks.
    static QString updateText(const QString &field, int value);

    Ref<MemberPreference> preferences() const { return m_mp; }
    QList<NotificationSettingRow *> items() const { return m_items; }
    QVariantList itemObjects() const;
    bool listVisible() const { return m_listVisible; }
    bool failed() const { return m_failed; }

    // The rows' switches.
    Q_INVOKABLE void deviceChanged(int id, int value);
    Q_INVOKABLE void emailChanged(int id, int value);
    Q_INVOKABLE void backPressed();

Q_SIGNALS:
    void itemsChanged();
    void listVisibleChanged();

protected:
    void onActivate() override;

private:
    void load();
    void arrived(const Ref<MemberPreference> &preferences);
    void send(const QString &field, int value);
    void fault();
    void setListVisible(bool visible);

    Ref<MemberPreference> m_mp;
    QList<NotificationSettingRow *> m_items;
    QList<NotificationSettingRow *> m_retired;
    bool m_listVisible = false;
    bool m_failed = false;
};
