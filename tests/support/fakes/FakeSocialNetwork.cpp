/*
 * Parks each request's callback in a queue of its kind, from which the complete methods take the
 * oldest and deliver the chosen result. The session state changes before delivery, so a callback
 * already sees hasSession() and the user as they are afterwards. The kinds wait in separate
 * queues, so a test may answer a graph call before an older login.
 */
#include "FakeSocialNetwork.h"

FakeSocialNetwork::FakeSocialNetwork(QObject *parent)
    : SocialNetwork(parent)
    , m_user { QStringLiteral("100004000000099"), QStringLiteral("Test Fan"), QStringLiteral("test@kestrana.local") }
    , m_token(QStringLiteral("FAKEFBTOKEN"))
{
}

void FakeSocialNetwork::setUser(const SocialNetworkUser &user, const QString &token)
{
    m_user = user;
    m_token = token;
}

void FakeSocialNetwork::setSession(bool open)
{
    // Signals real changes only: a second logout() or a repeated success stays silent.
    if (m_hasSession == open)
        return;
    m_hasSession = open;
    emit sessionChanged();
}

void FakeSocialNetwork::openSession(const QString &appId, const QString &accessToken, const QDateTime &expires,
    QObject *context, SocialNetworkCallback done)
{
    m_openCalls.append({ appId, accessToken, expires });
    m_pendingOpens.append({ context, std::move(done) });
}

void FakeSocialNetwork::webLogin(const QStringList &permissions, QObject *context, SocialNetworkCallback done)
{
    // An empty callback is swapped for one that does nothing, so a login may be started without
    // interest in its result.
    if (!done)
        done = [](const SocialNetworkResult &) {};
    m_loginCalls.append(permissions);
    m_lastPermissions = permissions;
    // Queued before the signals go out, so a slot that asks webLoginPending() gets true.
    m_pendingLogins.append({ context, std::move(done) });
    emit webLoginPendingChanged();
    emit webLoginRequested();
}

void FakeSocialNetwork::logout(const QString &redirectUrl)
{
    m_logoutRedirects.append(redirectUrl);
    setSession(false);
}

void FakeSocialNetwork::graphCall(const QString &path, const QVariantMap &params, QObject *context, GraphCallback done)
{
    m_graphCalls.append({ path, params });
    m_pendingGraphs.append({ context, std::move(done) });
}

bool FakeSocialNetwork::completeOpenSession(const SocialNetworkResult &result)
{
    if (m_pendingOpens.isEmpty())
        return false;
    const auto reply = m_pendingOpens.takeFirst();
    // A failed open also closes a session that was already there, unlike completeWebLogin(), which
    // leaves it alone.
    setSession(result.succeeded());
    reply.deliver(result);
    return true;
}

bool FakeSocialNetwork::completeWebLogin(const SocialNetworkResult &result)
{
    if (m_pendingLogins.isEmpty())
        return false;
    const auto reply = m_pendingLogins.takeFirst();
    // With two logins waiting, the first completion emits nothing here, because one is still
    // pending.
    if (m_pendingLogins.isEmpty())
        emit webLoginPendingChanged();
    if (result.succeeded())
        setSession(true);
    reply.deliver(result);
    return true;
}

bool FakeSocialNetwork::completeGraphCall(const GraphResult &result)
{
    if (m_pendingGraphs.isEmpty())
        return false;
    m_pendingGraphs.takeFirst().deliver(result);
    return true;
}

void FakeSocialNetwork::acceptWebLogin()
{
    completeWebLogin(SocialNetworkResult::success());
}

void FakeSocialNetwork::cancelWebLogin()
{
    completeWebLogin(SocialNetworkResult::cancel());
}
