/*
 * Offers the member's profile, points and team picker to the QML look as properties with change
 * signals, and takes taps back through invokable methods. Of the properties only selectedTeamIndex
 * can be written by the look. Everything derived from the member shares memberChanged, so one
 * signal refreshes name, pictures and favourite team together.
 */
#pragma once

#include "ValueObject.h"
#include "View.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class Member;
class ProgressDialog;
class Team;
namespace services {
class Kestrana;
}

// The member's own screen: name, avatar, spendable points, the favourite team
// with its picker, the go-to-matches option and the ways to buy points and to
// edit the profile. Rebuilt at every uncovering, so each return reloads the
// profile.
class MyProfileView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are created by their view stack")
    Q_CLASSINFO("look", "views/MainView/ProfileView/MyProfileView.qml")
    Q_PROPERTY(Member *member READ memberObject NOTIFY memberChanged)
    Q_PROPERTY(QString memberName READ memberName NOTIFY memberChanged)
    Q_PROPERTY(QString avatarSource READ avatarSource NOTIFY memberChanged)
    Q_PROPERTY(bool hasFavoriteTeam READ hasFavoriteTeam NOTIFY memberChanged)
    Q_PROPERTY(QString favoriteTeamName READ favoriteTeamName NOTIFY memberChanged)
    Q_PROPERTY(QString favoriteTeamImage READ favoriteTeamImage NOTIFY memberChanged)
    Q_PROPERTY(QString currentPoints READ currentPoints NOTIFY currentPointsChanged)
    Q_PROPERTY(bool backable READ backable NOTIFY backableChanged)
    Q_PROPERTY(bool spinnerVisible READ spinnerVisible NOTIFY spinnerVisibleChanged)
    Q_PROPERTY(QStringList teamNames READ teamNames NOTIFY teamsChanged)
    Q_PROPERTY(int selectedTeamIndex READ selectedTeamIndex WRITE setSelectedTeamIndex NOTIFY selectedTeamIndexChanged)
    Q_PROPERTY(bool goToMatchesSelected READ goToMatchesSelected NOTIFY goToMatchesSelectedChanged)
public:
    Q_INVOKABLE explicit MyProfileView(QObject *parent = nullptr);
    ~MyProfileView() override;

    Ref<Member> member() const { return m_member; }
    // A plain pointer for QML, valid only as long as m_member holds the object; C++ callers that
    // keep it should take member().
    Member *memberObject() const { return m_member.data(); }
    QString memberName() const;
    // Pictures only from web addresses; empty otherwise.
    QString avatarSource() const;
    bool hasFavoriteTeam() const;
    QString favoriteTeamName() const;
    QString favoriteTeamImage() const;
    // The formatted points_net of the last profile answer; null before it.
    QString currentPoints() const { return m_currentPoints; }
    bool backable() const { return m_backable; }
    bool spinnerVisible() const { return m_spinnerVisible; }
    QList<QSharedPointer<Team>> teams() const { return m_teams; }
    QStringList teamNames() const;
    // -1 when no team is selected.
    int selectedTeamIndex() const { return m_selectedTeamIndex; }
    void setSelectedTeamIndex(int index);
    bool goToMatchesSelected() const { return m_goToMatchesSelected; }

    Q_INVOKABLE void favTeamGroupClicked();
    Q_INVOKABLE void chooseTeamClicked();
    Q_INVOKABLE void selectButtonClicked();
    Q_INVOKABLE void goToMatchesRowClicked();
    Q_INVOKABLE void buyPointsClicked();
    Q_INVOKABLE void editProfileClicked();
    Q_INVOKABLE void backClicked();

Q_SIGNALS:
    // Sent when another member object is set and also when the held one is edited in place.
    void memberChanged();
    void currentPointsChanged();
    void backableChanged();
    void spinnerVisibleChanged();
    void teamsChanged();
    // Also sent for each team list that arrives, even if the index keeps its value.
    void selectedTeamIndexChanged();
    void goToMatchesSelectedChanged();

protected:
    void onActivate() override;
    void onDeactivate() override;

private:
    // Moves the connection to ValueObject::changed from the old member to the new one.
    void setMember(const Ref<Member> &member);
    void loadProfile();
    void profileReloaded();
    void openTeamPicker();
    void teamsArrived(const ValueObjectListRef &list);
    void setSpinnerVisible(bool visible);
    void showBusy(const QString &message);
    // May be called with no dialog up.
    void endBusy();
    void pushByName(const QString &className);
    void log(const QString &name);

    Ref<Member> m_member;
    QString m_currentPoints;
    // Replaced as a whole by each answer; m_selectedTeamIndex refers to positions in this list.
    QList<QSharedPointer<Team>> m_teams;
    // The team last submitted as favourite. It is kept whatever the server answers, so it does not
    // tell the accepted favourite; m_member does.
    QSharedPointer<Team> m_selectedTeam;
    // Becomes null by itself when the dialog is destroyed elsewhere.
    QPointer<ProgressDialog> m_busy;
    // From -1 to the last position in m_teams, except for a moment in teamsArrived(), which uses
    // -2 to force a signal.
    int m_selectedTeamIndex = -1;
    bool m_backable = false;
    bool m_spinnerVisible = false;
    // The constructor replaces this default with the session's value.
    bool m_goToMatchesSelected = false;
};
