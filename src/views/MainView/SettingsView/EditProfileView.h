#pragma once

#include "ValueObject.h"
#include "View.h"

#include <QPointer>

class Member;
class ProgressDialog;

// The member's names and location. Saving sends the three texts exactly as
// typed; an accepted update writes them into the member the session holds, in
// place, and pops the screen.
class EditProfileView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are created by their view stack")
    Q_CLASSINFO("look", "views/MainView/SettingsView/EditProfileView.qml")
    Q_PROPERTY(Member *me READ meObject NOTIFY meChanged)
    Q_PROPERTY(QString firstName READ firstName WRITE setFirstName NOTIFY firstNameChanged)
    Q_PROPERTY(QString lastName READ lastName WRITE setLastName NOTIFY lastNameChanged)
    Q_PROPERTY(QString location READ location WRITE setLocation NOTIFY locationChanged)
    Q_PROPERTY(bool fromGroupVisible READ fromGroupVisible NOTIFY fromGroupVisibleChanged)
public:
    Q_INVOKABLE explicit EditProfileView(QObject *parent = nullptr);
    ~EditProfileView() override;

    Ref<Member> me() const { return m_me; }
    Member *meObject() const { return m_me.data(); }
    // The texts of the three fields.
    QString firstName() const { return m_firstName; }
    void setFirstName(const QString &text);
    QString lastName() const { return m_lastName; }
    void setLastName(const QString &text);
    QString location() const { return m_location; }
    void setLocation(const QString &text);
    bool fromGroupVisible() const { return m_fromGroupVisible; }
    // A field that differs from the member's stored value.
    bool holdsUnsentInput() const override;

    Q_INVOKABLE void save();

Q_SIGNALS:
    void meChanged();
    void firstNameChanged();
    void lastNameChanged();
    void locationChanged();
    void fromGroupVisibleChanged();

protected:
    void onActivate() override;
    void onDeactivate() override;

private:
    void setMe(const Ref<Member> &member);
    void closeDialog();

    Ref<Member> m_me;
    QString m_firstName;
    QString m_lastName;
    QString m_location;
    bool m_fromGroupVisible = false;
    QPointer<ProgressDialog> m_dialog;
};
