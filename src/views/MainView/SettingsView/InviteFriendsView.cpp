/*
 * Lists social-network friends who can be invited, one page at a time. Activation requests the
 * page at the current offset. Later pages come from contentScrolled, which passes through loadNext
 * and fetchFacebookFriends to the asynchronous graph call, and friendsArrived merges the answer
 * into the list. The flags for a request under way, a loading list and a full list, shared by
 * these steps, keep scrolling from asking twice.
 */
#include "InviteFriendsView.h"

#include "FacebookFriend.h"
#include "FacebookSSO.h"
#include "Platform.h"
#include "PopUpComponent.h"
#include "Shell.h"
#include "SocialNetwork.h"
#include "ViewStack.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcInvite, "kestrana.invite")

namespace {
// How near the greatest scroll position counts as the end: positions are reals,
// and a flick rarely settles on the exact value.
constexpr double kEndTolerance = 1.0;
} // namespace

InviteFriendsView::InviteFriendsView(QObject *parent)
    : View(parent)
{
}

InviteFriendsView::~InviteFriendsView() = default;

QString InviteFriendsView::friendsQuery(int offset)
{
    // The literal 15 has to equal PAGE_SIZE, since friendsArrived advances by that constant; a
    // mismatch would skip or repeat friends.
    return QStringLiteral("SELECT uid, name, pic_square FROM user WHERE is_app_user = 0 AND uid IN ( SELECT uid2 "
                          "FROM friend WHERE uid1 = me() ) LIMIT 15 OFFSET ")
        + QString::number(offset);
}

QList<QObject *> InviteFriendsView::friendObjects() const
{
    QList<QObject *> out;
    out.reserve(m_friends.size());
    for (FacebookFriend *f : m_friends)
        out.append(f);
    return out;
}

void InviteFriendsView::onActivate()
{
    // A later activation asks for the page at m_offset again; m_uids keeps its friends from being
    // listed twice.
    fetchFacebookFriends();
    m_watchingEnd = true;
}

void InviteFriendsView::onDeactivate()
{
    m_watchingEnd = false;
}

void InviteFriendsView::setLoadingList(bool loading)
{
    if (m_isLoadingList == loading)
        return;
    m_isLoadingList = loading;
    emit isLoadingListChanged();
}

void InviteFriendsView::setOffset(int offset)
{
    if (m_offset == offset)
        return;
    m_offset = offset;
    emit offsetChanged();
}

void InviteFriendsView::fetchFacebookFriends()
{
    // The busy state is only for a first load with nothing to show.
    if (m_friends.isEmpty() && !m_requestOut)
        setBusy(true);
    SocialNetwork *social = Platform::instance()->socialNetwork();
    if (!social)
        return;
    // Set before the call, because friendsArrived clears it.
    m_requestOut = true;
    const QVariantMap params { { QStringLiteral("q"), friendsQuery(m_offset) } };
    social->graphCall(
        QStringLiteral("/fql"), params, this, [this](const GraphResult &result) { friendsArrived(result); });
}

void InviteFriendsView::loadNext()
{
    // The offset moves first, as the query is built from it.
    setOffset(m_nextOffset);
    fetchFacebookFriends();
}

void InviteFriendsView::friendsArrived(const GraphResult &result)
{
    m_requestOut = false;
    setBusy(false);
    setLoadingList(false);
    if (!result.ok) {
        qCInfo(lcInvite) << "friends not loaded:" << result.errorCode;
        PopUpComponent::showDialog(QStringLiteral("Error getting facebook friends"));
        return;
    }
    // Only a successful answer gets here. If the page at 15 fails, m_nextOffset stays 15 and the
    // next request repeats it; if it succeeds, the next one starts at 30.
    m_nextOffset = m_offset + PAGE_SIZE;
    // The first answer is announced even without rows, because nobodyToInvite changes with it and
    // shares the signal.
    bool added = !m_answered;
    m_answered = true;
    for (const QVariant &row : result.data.toList()) {
        // Checked per row, so a page can be cut: with a limit of 20 and 15 held, five more are
        // taken.
        if (m_friends.size() >= m_friendsLimit)
            break;
        FacebookFriend *f = FacebookFriend::fromRow(row.toMap(), this);
        // A friend without a usable id could not be invited; one listed already stays listed once.
        if (f->facebookId().isEmpty() || m_uids.contains(f->uid())) {
            delete f;
            continue;
        }
        m_uids.insert(f->uid());
        m_friends.append(f);
        added = true;
    }
    // There is no last page: an empty one adds nothing, and the next arrival at the
    // end asks for the one after it. Only a server that keeps sending new friends
    // meets the bound, and there the list ends.
    if (m_friends.size() >= m_friendsLimit)
        m_listEnded = true;
    if (added)
        emit facebookFriendsChanged();
}

void InviteFriendsView::contentScrolled(double contentY, double contentHeight, double visibleHeight)
{
    if (!m_watchingEnd || m_isLoadingList || m_requestOut || m_listEnded || m_friends.isEmpty()
        || !m_nextPage.mayAsk())
        return;
    // With a content height of 900 and 600 visible the end is 300, so positions from 299 on count.
    // Content shorter than the view gives a negative end and asks for nothing.
    const double end = contentHeight - visibleHeight;
    if (end < 0 || contentY < end - kEndTolerance)
        return;
    setLoadingList(true);
    m_nextPage.asked();
    loadNext();
}

void InviteFriendsView::dragStarted(double contentY, double contentHeight, double visibleHeight)
{
    m_nextPage.dragStarted(contentY, contentHeight - visibleHeight);
}

void InviteFriendsView::onInvite(FacebookFriend *facebookFriend)
{
    if (!facebookFriend || !FacebookSSO::isSupported())
        return;
    FacebookSSO::invite(INVITATION_TEXT, facebookFriend->facebookId());
    if (Shell *app = View::app()) {
        app->log(QStringLiteral("InviteFriendsView invite click"));
        app->passCheckPoint(QStringLiteral("INVITED_FRIEND"));
    }
}

void InviteFriendsView::backPressed()
{
    // Pops only while this screen is the active one, so a late press cannot remove another.
    if (ViewStack *stack = navigator(); stack && stack->activeView() == this)
        stack->popView();
}
