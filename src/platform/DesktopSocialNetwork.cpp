/*
 * Keeps one account in memory and answers session, login and graph requests for it. openSession
 * judges a stored token from the event loop, while webLogin parks its callback in m_pendingLogin
 * until an accept, a cancel, a logout or another webLogin takes it out through takePendingLogin.
 * m_hasSession gates the user details, the access token and graph calls, and changes only in
 * setSession. graphCall posts the query to the development server, and readGraphAnswer turns the
 * reply into a GraphResult.
 */
#include "DesktopSocialNetwork.h"
#include "NetworkGuard.h"
#include "PlatformLog.h"
#include "PlatformSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

DesktopSocialNetwork::DesktopSocialNetwork(QObject *parent)
    : SocialNetwork(parent)
{
    const PlatformSettings defaults;
    // The same person as the development server's member, so the greeting and
    // the profile name one person.
    m_account = { QStringLiteral("100004000000001"), QStringLiteral("Alex Fairweather"), defaults.developmentEmail,
        defaults.developmentAccessToken };
}

SocialNetworkUser DesktopSocialNetwork::sessionUser() const
{
    // The account stays filled in without a session, so this check is what keeps its details from
    // callers until one opens.
    if (!m_hasSession)
        return {};
    return { m_account.id, m_account.name, m_account.email };
}

void DesktopSocialNetwork::setSession(bool open)
{
    if (m_hasSession == open)
        return;
    // Stored before the signal, so a slot that asks hasSession() or sessionUser() sees the new
    // state.
    m_hasSession = open;
    emit sessionChanged();
}

void DesktopSocialNetwork::openSession(const QString &appId, const QString &accessToken, const QDateTime &expires,
    QObject *context, SocialNetworkCallback done)
{
    const SocialNetworkReply<SocialNetworkResult> reply(context, std::move(done));
    // Judged when the answer is due; a logout in between ends it as cancelled.
    QMetaObject::invokeMethod(
        this,
        [this, reply, appId, accessToken, expires, generation = m_logoutCount] {
            SocialNetworkResult result;
            // The count was captured when openSession was called: captured as 0, then one logout
            // makes it 1, and the token is not judged at all. The session stays as the logout left
            // it.
            if (generation != m_logoutCount) {
                reply.deliver(SocialNetworkResult::cancel());
                return;
            }
            // The first check that fails decides the answer. An invalid expires counts as no
            // expiry, while one equal to the current time has already expired.
            if (appId.isEmpty())
                result = SocialNetworkResult::failure({}, QStringLiteral("No application id"));
            else if (accessToken.isEmpty())
                result = SocialNetworkResult::failure({}, QStringLiteral("No access token"));
            else if (accessToken != m_account.accessToken)
                result = SocialNetworkResult::failure(QStringLiteral("190"), QStringLiteral("Invalid access token"));
            else if (expires.isValid() && expires <= timersNow(m_timers))
                result
                    = SocialNetworkResult::failure(QStringLiteral("190"), QStringLiteral("Access token has expired"));
            else
                result = SocialNetworkResult::success();
            // A refused token also closes a session that was open before. This comes ahead of the
            // delivery, so the callback finds the session state matching its result.
            setSession(result.succeeded());
            // Having no stored session at all is the ordinary first start.
            if (!result.succeeded() && !accessToken.isEmpty())
                qCInfo(lcPlatform) << "social network: session refused" << result.errorCode << result.errorMessage;
            reply.deliver(result);
        },
        Qt::QueuedConnection);
}

SocialNetworkReply<SocialNetworkResult> DesktopSocialNetwork::takePendingLogin()
{
    // The member is emptied before the signal goes out and before the caller delivers, so a slot
    // or callback that starts a new login does not have it wiped afterwards.
    SocialNetworkReply<SocialNetworkResult> reply = m_pendingLogin;
    m_pendingLogin = {};
    m_pendingPermissions.clear();
    if (!reply.isNull())
        emit webLoginPendingChanged();
    return reply;
}

void DesktopSocialNetwork::webLogin(const QStringList &permissions, QObject *context, SocialNetworkCallback done)
{
    // A second login replaces the first, which ends as cancelled.
    const SocialNetworkReply<SocialNetworkResult> previous = takePendingLogin();
    // Queued, so the old callback runs only after the new login is in place and webLogin has
    // returned.
    if (!previous.isNull())
        QMetaObject::invokeMethod(
            this, [previous] { previous.deliver(SocialNetworkResult::cancel()); }, Qt::QueuedConnection);

    // A missing callback becomes one that does nothing, so the pending reply wraps something
    // callable.
    if (!done)
        done = [](const SocialNetworkResult &) {};
    m_pendingLogin = SocialNetworkReply<SocialNetworkResult>(context, std::move(done));
    // Set before the signals below, because their slots may read webLoginPermissions() at once.
    m_pendingPermissions = permissions;
    emit webLoginPendingChanged();
    emit webLoginRequested();
}

void DesktopSocialNetwork::acceptWebLogin()
{
    const SocialNetworkReply<SocialNetworkResult> reply = takePendingLogin();
    // With no login waiting, an accept must not open a session.
    if (reply.isNull())
        return;
    setSession(true);
    reply.deliver(SocialNetworkResult::success());
}

void DesktopSocialNetwork::cancelWebLogin()
{
    // Ends only the waiting login; a session that is already open stays open.
    const SocialNetworkReply<SocialNetworkResult> reply = takePendingLogin();
    reply.deliver(SocialNetworkResult::cancel());
}

void DesktopSocialNetwork::logout(const QString &redirectUrl)
{
    Q_UNUSED(redirectUrl)
    ++m_logoutCount;
    // Taken out before the session closes, so slots of sessionChanged no longer see a login
    // pending. The account itself is kept, and its token can open a session again.
    const SocialNetworkReply<SocialNetworkResult> pending = takePendingLogin();
    setSession(false);
    pending.deliver(SocialNetworkResult::cancel());
}

namespace {
GraphResult graphFailure(const QString &code, const QString &message)
{
    GraphResult result;
    result.errorCode = code;
    result.errorMessage = message;
    return result;
}

// The graph's answer: {"data": [...]} or {"error": {"code", "message"}}. Numbers
// stay exact: a 64-bit user id read as a double would lose its last digits.
constexpr qint64 kMaxAnswerBytes = 2 * 1024 * 1024;
// Limits silence, not the whole call: a stalled transfer ends after 15 seconds, while one that
// keeps trickling runs until the call deadline, 30 seconds by default.
constexpr int kIdleTimeoutMs = 15000;

GraphResult readGraphAnswer(QNetworkReply *reply)
{
    // An answer stopped by its guard is closed, with nothing left to read.
    const QByteArray body = reply->isOpen() ? reply->read(kMaxAnswerBytes + 1) : QByteArray();
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    // A body that is not a JSON object gives an empty object here, so it falls through to the
    // checks below.
    const QJsonObject answer = doc.object();
    if (answer.contains(QStringLiteral("error"))) {
        const QJsonObject error = answer.value(QStringLiteral("error")).toObject();
        const QJsonValue code = error.value(QStringLiteral("code"));
        // The code may come as text or as a number: 190 becomes "190", and a missing code becomes
        // "0".
        return graphFailure(code.isString() ? code.toString() : QString::number(code.toInteger()),
            error.value(QStringLiteral("message")).toString());
    }
    // Looked at only after the error object, so the server's own code and message survive an HTTP
    // error status. Without any HTTP answer the status is 0 and fails the range, as does an
    // unfollowed redirect such as 302.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
        return graphFailure({}, QStringLiteral("The social network could not be reached"));
    // The read asks for one byte beyond the limit, so 2097152 bytes are accepted and 2097153 show
    // that the answer was too long.
    if (body.size() > kMaxAnswerBytes || parseError.error != QJsonParseError::NoError
        || !answer.value(QStringLiteral("data")).isArray())
        return graphFailure({}, QStringLiteral("The social network's answer could not be read"));
    GraphResult result;
    result.ok = true;
    result.data = answer.value(QStringLiteral("data")).toArray().toVariantList();
    return result;
}
} // namespace

void DesktopSocialNetwork::graphCall(
    const QString &path, const QVariantMap &params, QObject *context, GraphCallback done)
{
    const SocialNetworkReply<GraphResult> reply(context, std::move(done));
    // Queued, so a call refused up front still answers after graphCall has returned, as a real
    // transfer would.
    const auto failLater = [this, reply](const QString &code, const QString &message) {
        QMetaObject::invokeMethod(
            this, [reply, code, message] { reply.deliver(graphFailure(code, message)); }, Qt::QueuedConnection);
    };
    if (!m_hasSession) {
        failLater(QStringLiteral("2500"), QStringLiteral("An active access token is required"));
        return;
    }
    if (path != QLatin1String("/fql")) {
        failLater({}, QStringLiteral("Unsupported graph path"));
        return;
    }
    if (!m_serverUrl.isValid() || m_serverUrl.isEmpty()) {
        failLater({}, QStringLiteral("No social network on this machine"));
        return;
    }
    // Made on the first call that gets this far, then reused. This kind of manager sets no limits
    // of its own, so each request needs the prepare and watch calls below.
    if (!m_network)
        m_network = NetworkGuard::makeManager(this);
    // The relative path replaces whatever follows the last slash: a root ending in "/app/" keeps
    // "app", one ending in "/app" loses it.
    QNetworkRequest request(m_serverUrl.resolved(QUrl(QStringLiteral("__social/fql"))));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    NetworkGuard::prepare(request, kIdleTimeoutMs);
    // Encoding keeps the query in its own field: "a=b&c" is sent as "a%3Db%26c" instead of
    // starting a second field.
    const QByteArray form = "q=" + QUrl::toPercentEncoding(params.value(QStringLiteral("q")).toString())
        + "&access_token=" + QUrl::toPercentEncoding(m_account.accessToken);
    QNetworkReply *network = m_network->post(request, form);
    NetworkGuard::watch(network, m_callDeadline, kMaxAnswerBytes);
    // Also runs when the guard aborts the transfer, so a stopped call is answered here too.
    // Deletion is deferred, which leaves the reply readable below.
    connect(network, &QNetworkReply::finished, this, [network, reply] {
        network->deleteLater();
        const GraphResult result = readGraphAnswer(network);
        if (!result.ok)
            qCInfo(lcPlatform) << "social network: graph call failed" << result.errorCode;
        reply.deliver(result);
    });
}
