#pragma once

#include "Helpers.h"
#include "OncePerDrag.h"

#include "View.h"

#include <QList>
#include <QSet>
#include <QString>

class FacebookFriend;
struct GraphResult;

// The member's social-network friends who do not play yet, 15 at a time, each
// with an invite button. A further page is asked for when the list is scrolled
// to its very end, until a page brings nobody new or the list is full.
class InviteFriendsView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are created by their view stack")
    Q_CLASSINFO("look", "views/MainView/SettingsView/InviteFriendsView.qml")
    Q_PROPERTY(QVariantList facebookFriends READ friendObjectsModel NOTIFY facebookFriendsChanged)
    Q_PROPERTY(bool isLoadingList READ isLoadingList NOTIFY isLoadingListChanged)
    Q_PROPERTY(int offset READ offset NOTIFY offsetChanged)
    // The first page came and held nobody to invite.
    Q_PROPERTY(bool nobodyToInvite READ nobodyToInvite NOTIFY facebookFriendsChanged)
public:
    Q_INVOKABLE explicit InviteFriendsView(QObject *parent = nullptr);
    ~InviteFriendsView() override;

    static constexpr int PAGE_SIZE = 15;
    static inline const QString INVITATION_TEXT
        = QStringLiteral("Join me predicting soccer scores and get prizes on Kestrana!");
    static QString friendsQuery(int offset);
    // The most friends listed: the social network's own limit of friends.
    static constexpr int defaultFriendsLimit = 5000;
    void setFriendsLimit(int limit) { m_friendsLimit = limit > 0 ? limit : defaultFriendsLimit; }
    int friendsLimit() const { return m_friendsLimit; }
    // The list holds as many friends as it may: no further page is asked for.
    bool listEnded() const { return m_listEnded; }

    QList<FacebookFriend *> facebookFriends() const { return m_friends; }
    QList<QObject *> friendObjects() const;
    // The same rows for the look, in a list type its tools can check.
    QVariantList friendObjectsModel() const { return Helpers::objectList(friendObjects()); }
    bool isLoadingList() const { return m_isLoadingList; }
    // The OFFSET of the page asked for last.
    int offset() const { return m_offset; }
    bool nobodyToInvite() const { return m_answered && m_friends.isEmpty(); }

    // The friend row's invite button.
    Q_INVOKABLE void onInvite(FacebookFriend *facebookFriend);
    // The list's scroll position changed; at its very end the next page is asked for.
    Q_INVOKABLE void contentScrolled(double contentY, double contentHeight, double visibleHeight);
    // The member takes hold of the list (or it starts moving) at that position.
    Q_INVOKABLE void dragStarted(double contentY, double contentHeight, double visibleHeight);
    Q_INVOKABLE void backPressed();

    void fetchFacebookFriends();
    void loadNext();

Q_SIGNALS:
    void facebookFriendsChanged();
    void isLoadingListChanged();
    void offsetChanged();

protected:
    void onActivate() override;
    void onDeactivate() override;

private:
    void friendsArrived(const GraphResult &result);
    void setLoadingList(bool loading);
    void setOffset(int offset);

    QList<FacebookFriend *> m_friends;
    int m_offset = 0;
    // Where the next page starts: past the last page that arrived, so a failed
    // page is asked for again rather than skipped.
    int m_nextOffset = 0;
    bool m_isLoadingList = false;
    bool m_watchingEnd = false;
    bool m_requestOut = false;
    bool m_answered = false;
    bool m_listEnded = false;
    int m_friendsLimit = defaultFriendsLimit;
    QSet<QString> m_uids;
    OncePerDrag m_nextPage;
};
