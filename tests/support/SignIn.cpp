/*
 * Puts a token and a member straight into Config and sends the application to its main stack, so
 * no login screen is involved. Landing is reached once the active view is a WelcomeView and no
 * transition runs.
 */
#include "SignIn.h"

#include "Config.h"
#include "DevServer.h"
#include "Kestrana.h"
#include "TestEnvironment.h"
#include "ViewStack.h"
#include "WelcomeView.h"

#include <QTest>

namespace signin {

Ref<Member> member(int pointsNet)
{
    auto m = ValueObject::create<Member>();
    m->set_first_name(QStringLiteral("Alex"));
    m->set_last_name(QStringLiteral("Fairweather"));
    m->set_points_net(pointsNet);
    m->set_time_zone(QStringLiteral("Europe/London"));
    return m;
}

void signIn(TestEnvironment &env, int pointsNet)
{
    Config *config = Config::getInstance();
    // The token is issued by the environment's own server, so env must have been built with the
    // server option on.
    config->setApiToken(env.server().issueTokenForTests());
    config->setMe(member(pointsNet));
    config->setDefaultLeagueId(devserver::DevServer::kLeagueId);
    env.server().clearLog();
}

void addLocaleRows()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("en_US") << QStringLiteral("en_US");
    QTest::newRow("id_ID") << QStringLiteral("id_ID");
}

bool landIn(TestEnvironment &env, Kestrana *app, const QString &locale)
{
    looks::setLanguage(locale);
    signIn(env);
    app->goToMain();
    return QTest::qWaitFor([app] {
        return qobject_cast<WelcomeView *>(app->mainNav()->activeView()) && !app->mainNav()->transitionRunning();
    });
}

bool LandedWindow::open(const QString &locale)
{
    // When start fails, landIn is skipped and the session stays untouched.
    return start(locale) && landIn(env, app, locale);
}

} // namespace signin
