#include "DesktopSocialNetwork.h"
#include "PlatformLog.h"
#include "PlatformSettings.h"

#include <QRegularExpression>

DesktopSocialNetwork::DesktopSocialNetwork(QObject *parent)
    : SocialNetwork(parent)
    , m_clock([] { return QDateTime::currentDateTimeUtc(); })
{
    const PlatformSettings defaults;
    // The same person as the development server's member, so the greeting and
    // the profile name one person.
    m_account = { QStringLiteral("100004000000001"), QStringLiteral("Alex Fairweather"), defaults.developmentEmail,
        defaults.developmentAccessToken };
}

SocialNetworkUser DesktopSocialNetwork::sessionUser() const
{
    if (!m_hasSession)
        return {};
    return { m_account.id, m_account.name, m_account.email };
}

void DesktopSocialNetwork::setSession(bool open)
{
    if (m_hasSession == open)
        return;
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
            if (generation != m_logoutCount) {
                reply.deliver(SocialNetworkResult::cancel());
                return;
            }
            if (appId.isEmpty())
                result = SocialNetworkResult::failure({}, QStringLiteral("No application id"));
            else if (accessToken.isEmpty())
                result = SocialNetworkResult::failure({}, QStringLiteral("No access token"));
            else if (accessToken != m_account.accessToken)
                result = SocialNetworkResult::failure(QStringLiteral("190"), QStringLiteral("Invalid access token"));
            else if (expires.isValid() && expires <= m_clock())
                result
                    = SocialNetworkResult::failure(QStringLiteral("190"), QStringLiteral("Access token has expired"));
            else
                result = SocialNetworkResult::success();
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
    if (!previous.isNull())
        QMetaObject::invokeMethod(
            this, [previous] { previous.deliver(SocialNetworkResult::cancel()); }, Qt::QueuedConnection);

    if (!done)
        done = [](const SocialNetworkResult &) {};
    m_pendingLogin = SocialNetworkReply<SocialNetworkResult>(context, std::move(done));
    m_pendingPermissions = permissions;
    emit webLoginPendingChanged();
    emit webLoginRequested();
}

void DesktopSocialNetwork::acceptWebLogin()
{
    const SocialNetworkReply<SocialNetworkResult> reply = takePendingLogin();
    if (reply.isNull())
        return;
    setSession(true);
    reply.deliver(SocialNetworkResult::success());
}

void DesktopSocialNetwork::cancelWebLogin()
{
    const SocialNetworkReply<SocialNetworkResult> reply = takePendingLogin();
    reply.deliver(SocialNetworkResult::cancel());
}

void DesktopSocialNetwork::logout(const QString &redirectUrl)
{
    Q_UNUSED(redirectUrl)
    ++m_logoutCount;
    const SocialNetworkReply<SocialNetworkResult> pending = takePendingLogin();
    setSession(false);
    pending.deliver(SocialNetworkResult::cancel());
}

QVariantList DesktopSocialNetwork::developmentFriends()
{
    const auto row = [](const char *uid, const char *name) {
        return QVariantMap { { QStringLiteral("uid"), QString::fromLatin1(uid) },
            { QStringLiteral("name"), QString::fromUtf8(name) }, { QStringLiteral("pic_square"), QString() } };
    };
    return { row("100004000000011", "Ada Whitfield"), row("100004000000012", "Bima Santoso"),
        row("100004000000013", "Chloe Marsh"), row("100004000000014", "Dewi Lestari"),
        row("100004000000015", "Eamon Clarke") };
}

void DesktopSocialNetwork::graphCall(
    const QString &path, const QVariantMap &params, QObject *context, GraphCallback done)
{
    const SocialNetworkReply<GraphResult> reply(context, std::move(done));
    QMetaObject::invokeMethod(
        this,
        [this, reply, path, params] {
            GraphResult result;
            if (!m_hasSession) {
                result.errorCode = QStringLiteral("2500");
                result.errorMessage = QStringLiteral("An active access token is required");
            } else if (path == QLatin1String("/fql")) {
                // The friend query pages with LIMIT and OFFSET; honour both so paging ends.
                const QString q = params.value(QStringLiteral("q")).toString();
                static const QRegularExpression limitRe(
                    QStringLiteral("\\bLIMIT\\s+(\\d+)"), QRegularExpression::CaseInsensitiveOption);
                static const QRegularExpression offsetRe(
                    QStringLiteral("\\bOFFSET\\s+(\\d+)"), QRegularExpression::CaseInsensitiveOption);
                const QVariantList all = developmentFriends();
                const auto limitMatch = limitRe.match(q);
                const auto offsetMatch = offsetRe.match(q);
                const qsizetype offset = offsetMatch.hasMatch() ? offsetMatch.captured(1).toLongLong() : 0;
                const qsizetype limit = limitMatch.hasMatch() ? limitMatch.captured(1).toLongLong() : all.size();
                result.ok = true;
                result.data
                    = offset >= all.size() || offset < 0 ? QVariantList() : all.mid(offset, qMax<qsizetype>(0, limit));
            } else {
                result.errorMessage = QStringLiteral("Unsupported graph path");
            }
            reply.deliver(result);
        },
        Qt::QueuedConnection);
}
