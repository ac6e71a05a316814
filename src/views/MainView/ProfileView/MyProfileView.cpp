/*
 * Shows the member's profile and lets them pick a favourite team, switch the go-to-matches setting
 * and open the screens for buying points and editing the profile. The session owns the current
 * profile: reloads are asked of it, and its meChanged signal brings the result back through
 * profileReloaded(). Picking a team runs from openTeamPicker() through teamsArrived() to
 * selectButtonClicked(), which sends the choice and has the session reload the profile if it is
 * accepted. The name, picture and team getters compute from m_member at each call, so setMember()
 * must emit memberChanged for the look to read them again.
 */
#include "MyProfileView.h"

#include "Config.h"
#include "Helpers.h"
#include "Member.h"
#include "Messages.h"
#include "PopUpComponent.h"
#include "ProgressDialog.h"
#include "Response.h"
#include "Screens.h"
#include "Shell.h"
#include "Team.h"
#include "TimezoneDialog.h"
#include "ViewStack.h"
#include "WelcomeView.h"
#include "services/kestrana/Kestrana.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcProfile, "kestrana.profile")

MyProfileView::MyProfileView(QObject *parent)
    : View(parent)
    , m_goToMatchesSelected(session()->goToMatches())
{
    connect(session(), &Config::meChanged, this, &MyProfileView::profileReloaded);
}

MyProfileView::~MyProfileView()
{
    endBusy();
}

void MyProfileView::onActivate()
{
    Config *config = session();
    // The member already held is shown at once; the reload below replaces it when the fresh
    // profile arrives.
    setMember(config->me());
    const QVariantMap data = this->data().toMap();
    // This only ever turns on: a later activation without the "backable" entry leaves the back
    // button working.
    if (!m_backable && data.value(QStringLiteral("backable")).toBool()) {
        m_backable = true;
        emit backableChanged();
    }
    // The setting may have changed in the session since this screen was built, so the copy is
    // brought into line.
    if (m_goToMatchesSelected != config->goToMatches()) {
        m_goToMatchesSelected = config->goToMatches();
        emit goToMatchesSelectedChanged();
    }
    loadProfile();
    // Decided on the member held now, before the fresh profile arrives.
    const Ref<Member> me = config->me();
    // isNull() tells a time zone that was never set from an empty string; only the former opens
    // the dialog.
    if (me && me->time_zone().isNull())
        TimezoneDialog::showDialog(api(), session(), timers());
}

void MyProfileView::onDeactivate()
{
    // An answer still out is not delivered once the screen is gone; its busy
    // dialog must not stay up.
    endBusy();
}

void MyProfileView::setMember(const Ref<Member> &member)
{
    // Compares the object, not its contents. The same member edited in place is announced by its
    // own changed signal instead.
    if (m_member == member)
        return;
    // Without this, later edits to the former member would still emit memberChanged here.
    if (m_member)
        disconnect(m_member.data(), nullptr, this, nullptr);
    m_member = member;
    // Edits made in place (a new name, a new picture) show at once.
    if (m_member)
        connect(m_member.data(), &ValueObject::changed, this, &MyProfileView::memberChanged);
    emit memberChanged();
}

QString MyProfileView::memberName() const
{
    if (!m_member)
        return QString();
    // Trimming removes the joining space when one name is missing: "Ann" with no last name gives
    // "Ann", not "Ann ".
    return QStringList { m_member->first_name(), m_member->last_name() }.join(QLatin1Char(' ')).trimmed();
}

QString MyProfileView::avatarSource() const
{
    const QString source = m_member ? m_member->avatar_thumb() : QString();
    return Helpers::webPicture({ source });
}

bool MyProfileView::hasFavoriteTeam() const
{
    return m_member && m_member->favorite_team();
}

QString MyProfileView::favoriteTeamName() const
{
    // hasFavoriteTeam() also covers a missing member, so both pointers followed here are set.
    return hasFavoriteTeam() ? m_member->favorite_team()->name() : QString();
}

QString MyProfileView::favoriteTeamImage() const
{
    const QString source = hasFavoriteTeam() ? m_member->favorite_team()->picture_thumb() : QString();
    return Helpers::webPicture({ source });
}

void MyProfileView::loadProfile()
{
    // Only the fault is handled here, since a loaded profile arrives through meChanged. A failure
    // is logged without a dialog, and the member already shown stays.
    session()->reloadProfile(api())->onFault(
        this, [](const services::Fault &f) { qCDebug(lcProfile) << "profile not loaded:" << f.kind; });
}

void MyProfileView::profileReloaded()
{
    // The session takes every profile answer, also one that comes after a team
    // change this screen no longer waits for.
    const Ref<Member> member = session()->me();
    // When the session has no member, the screen keeps the last one and its points.
    if (!member)
        return;
    setMember(member);
    const QString points = Helpers::formatPoints(member->points_net(), session()->locale());
    // The null test makes the first profile announce its points even if their text is empty,
    // because an empty and a null QString compare equal.
    if (m_currentPoints != points || m_currentPoints.isNull()) {
        m_currentPoints = points;
        emit currentPointsChanged();
    }
}

QStringList MyProfileView::teamNames() const
{
    QStringList out;
    out.reserve(m_teams.size());
    for (const auto &team : m_teams)
        out.append(team->name());
    return out;
}

void MyProfileView::setSelectedTeamIndex(int index)
{
    // Any index outside the list means no selection: with three teams, 3 becomes -1.
    if (index < -1 || index >= m_teams.size())
        index = -1;
    if (m_selectedTeamIndex == index)
        return;
    m_selectedTeamIndex = index;
    emit selectedTeamIndexChanged();
}

void MyProfileView::setSpinnerVisible(bool visible)
{
    if (m_spinnerVisible == visible)
        return;
    m_spinnerVisible = visible;
    emit spinnerVisibleChanged();
}

// Only the latest dialog is remembered, so an earlier one has to be closed with endBusy() before
// the next is shown.
void MyProfileView::showBusy(const QString &message)
{
    m_busy = ProgressDialog::showDialog(message);
}

void MyProfileView::endBusy()
{
    if (m_busy)
        m_busy->close();
    m_busy = nullptr;
}

void MyProfileView::log(const QString &name)
{
    if (Shell *app = View::app())
        app->log(name);
}

void MyProfileView::favTeamGroupClicked()
{
    log(QStringLiteral("MyProfileView favTeamGroup"));
    openTeamPicker();
}

void MyProfileView::chooseTeamClicked()
{
    log(QStringLiteral("MyProfileView chooseTeam"));
    openTeamPicker();
}

void MyProfileView::openTeamPicker()
{
    Config *config = session();
    showBusy(Messages::loading);
    api()
        ->getTeams(config->defaultLeagueId(), config->apiToken())
        ->onResult(this,
            [this](const ValueObjectListRef &list) {
                // The dialog goes first, so the picker does not open beneath it.
                endBusy();
                teamsArrived(list);
            })
        ->onFault(this, [this](const services::Fault &) {
            endBusy();
            PopUpComponent::showDialog(Messages::somethingWentWrongLower);
            log(QStringLiteral("MyProfileView getTeamsFail"));
        });
}

void MyProfileView::teamsArrived(const ValueObjectListRef &list)
{
    // The old teams go even when the answer holds no list; the picker then opens empty with
    // selection -1.
    m_teams.clear();
    if (list) {
        for (int i = 0; i < list->count(); ++i) {
            if (const auto team = list->valueAs<Team>(i))
                m_teams.append(team);
        }
    }
    emit teamsChanged();
    // A favourite the list does not hold leaves the selection as it was, unless
    // that points past this list.
    int index = m_selectedTeamIndex < m_teams.size() ? m_selectedTeamIndex : -1;
    if (m_member && m_member->favorite_team()) {
        const int favourite = m_member->favorite_team()->id();
        for (int i = 0; i < m_teams.size(); ++i) {
            if (m_teams[i]->id() == favourite) {
                index = i;
                break;
            }
        }
    } else if (!m_teams.isEmpty()) {
        index = 0;
    }
    // The setter never stores -2, so the next call always sees a change and emits, even when the
    // index is the same as before. The look thus sets its selection again after the list was
    // replaced.
    m_selectedTeamIndex = -2;
    setSelectedTeamIndex(index);
    setSpinnerVisible(true);
}

void MyProfileView::selectButtonClicked()
{
    // The picker closes even when nothing valid is selected; in that case no request is sent.
    setSpinnerVisible(false);
    if (m_selectedTeamIndex < 0 || m_selectedTeamIndex >= m_teams.size())
        return;
    m_selectedTeam = m_teams[m_selectedTeamIndex];
    showBusy(Messages::submitting);
    const services::CallRef call = api()->updateFavoriteTeam(session()->apiToken(), m_selectedTeam->id());
    call->onResult(this,
            [this](const Ref<Response> &response) {
                endBusy();
                if (!response || !response->isSuccess()) {
                    PopUpComponent::showDialog(Response::messageOr(response, Messages::somethingWentWrong));
                    log(QStringLiteral("MyProfileView updateFavoriteTeamFail"));
                    return;
                }
                // The new favourite is not written into m_member here; it shows once the reloaded
                // profile arrives.
                log(QStringLiteral("MyProfileView updateFavoriteTeamSuccess"));
                if (Shell *app = View::app())
                    app->passCheckPoint(QStringLiteral("FAVORITE_TEAM"));
            })
        ->onFault(this, [this](const services::Fault &) {
            endBusy();
            PopUpComponent::showDialog(Messages::somethingWentWrong);
            log(QStringLiteral("MyProfileView updateFavoriteTeamFail"));
        });
    // After the screen's own handling: the success is logged before the profile is asked for.
    session()->reloadProfileWhenAccepted(call, api());
}

void MyProfileView::goToMatchesRowClicked()
{
    log(QStringLiteral("MyProfileView goToMatchesCheckbox"));
    // The local copy flips and is announced before the session is told, so the checkbox answers
    // the tap directly.
    m_goToMatchesSelected = !m_goToMatchesSelected;
    emit goToMatchesSelectedChanged();
    session()->setGoToMatches(m_goToMatchesSelected);
}

void MyProfileView::pushByName(const QString &className)
{
    // Screens that are not part of this build leave the button without effect.
    const QMetaObject *viewClass = ViewStack::viewClass(className);
    if (!viewClass || !navigator())
        return;
    navigator()->pushView(viewClass);
}

void MyProfileView::buyPointsClicked()
{
    log(QStringLiteral("MyProfileView buyPoints"));
    pushByName(Screens::BuyPointsView);
}

void MyProfileView::editProfileClicked()
{
    pushByName(Screens::EditProfileView);
}

void MyProfileView::backClicked()
{
    // Popping needs both a stack and an opener that passed "backable"; otherwise the tap has no
    // effect.
    if (m_backable && navigator())
        navigator()->popView();
}
