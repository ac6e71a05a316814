/*
 * Fills the landing screen from the shared session. Names and points are computed when read, so
 * memberChanged is enough to refresh them. Activation asks for a missing time zone, shows the
 * header picture and looks for a banner, taken from the parameters kept in the session or else
 * from a server call that stores them there.
 */
#include "WelcomeView.h"

#include "Config.h"
#include "HeaderImage.h"
#include "Helpers.h"
#include "Member.h"
#include "MobileParameter.h"
#include "Platform.h"
#include "Screens.h"
#include "Shell.h"
#include "SocialNetwork.h"
#include "TimezoneDialog.h"
#include "UrlOpener.h"
#include "services/kestrana/Kestrana.h"

#include <QUrl>

WelcomeView::WelcomeView(QObject *parent)
    : View(parent)
    , m_goToMatchesSelected(session()->goToMatches())
{
    // Forwarding the session's signal makes QML read the three member properties again.
    connect(session(), &Config::meChanged, this, &WelcomeView::memberChanged);
}

WelcomeView::~WelcomeView() = default;

QString WelcomeView::getFirstName() const
{
    return signedInFirstName();
}

QString WelcomeView::memberName() const
{
    const Ref<Member> me = session()->me();
    if (me && !me->first_name().isEmpty())
        return me->first_name().toUpper();
    return getFirstName();
}

QString WelcomeView::pointsText() const
{
    const Ref<Member> me = session()->me();
    return me ? Helpers::formatPoints(me->points_net(), session()->locale()) : QString();
}

void WelcomeView::onActivate()
{
    Config *config = session();
    const Ref<Member> me = config->me();
    // The landing screen passes no close handler.
    if (me && me->time_zone().isNull())
        TimezoneDialog::showDialog(api(), session(), timers());
    if (Shell *app = View::app())
        app->headerImage()->setVisible(true);
    emit memberChanged();
    showBanner();
}

void WelcomeView::showBanner()
{
    Config *config = session();
    if (const Ref<MobileParameter> parameter = config->mobileParameter()) {
        const QString image = parameter->banner_image_normal();
        // Only a web address that differs from the current one is taken, so returning with the
        // same banner emits nothing; an empty address leaves the earlier banner in place.
        if (!image.isEmpty() && Helpers::isWebAddress(image) && m_bannerImageSource != image) {
            m_bannerImageSource = image;
            emit bannerChanged();
        }
        return;
    }
    // The handler stores the parameters and calls showBanner again, which then takes the branch
    // above. A null answer stores nothing, so the next activation asks again.
    ownApi()->getMobileParameters(config->apiToken())->onResult(this, [this](const Ref<MobileParameter> &parameter) {
        if (!parameter)
            return;
        session()->setMobileParameter(parameter);
        showBanner();
    });
}

void WelcomeView::bannerClicked()
{
    const Ref<MobileParameter> parameter = session()->mobileParameter();
    if (!parameter || parameter->banner_link().isEmpty() || !Helpers::isWebAddress(parameter->banner_link()))
        return;
    if (UrlOpener *opener = Platform::instance()->urlOpener())
        opener->openUrl(QUrl(parameter->banner_link(), QUrl::StrictMode));
}

void WelcomeView::profileButtonClicked()
{
    if (Shell *app = View::app())
        app->log(QStringLiteral("WelcomeView updateProfileButton"));
    pushToView(Screens::MyProfileView);
}

void WelcomeView::matchesButtonClicked()
{
    if (Shell *app = View::app())
        app->log(QStringLiteral("WelcomeView matchesButton"));
    pushToView(Screens::FeaturedMatchView);
}

void WelcomeView::goToMatchesRowClicked()
{
    // The session is read for this flag only in the constructor; afterwards the flag is flipped
    // here and written back below.
    m_goToMatchesSelected = !m_goToMatchesSelected;
    emit goToMatchesSelectedChanged();
    if (Shell *app = View::app())
        app->log(QStringLiteral("WelcomeView goToMatchesCheckbox"));
    session()->setGoToMatches(m_goToMatchesSelected);
}

void WelcomeView::pushToView(const QString &viewClassName)
{
    if (Shell *app = View::app())
        app->pushMainNavTo(viewClassName);
}
