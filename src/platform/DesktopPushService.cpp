#include "DesktopPushService.h"

#include "NetworkGuard.h"
#include "PlatformLog.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {
// A stream answer quicker than this was not held by the server: the next poll
// waits as long, so that a server that never holds cannot make a busy loop.
constexpr int kMinPollGapMs = 1000;
constexpr int kMaxPayloadBytes = 64 * 1024;
constexpr int kRegisterTimeoutMs = 15000;

bool isPlainToken(const QString &token)
{
    if (token.isEmpty() || token.size() > 128)
        return false;
    for (const QChar c : token) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'-' && c != u'_')
            return false;
    }
    return true;
}
} // namespace

DesktopPushService::DesktopPushService(QObject *parent)
    : PushService(parent)
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &DesktopPushService::resume);
}

DesktopPushService::~DesktopPushService()
{
    stop();
}

// Made with the first request: the app makes its push service at start-up, and a
// member who never subscribes has it send nothing.
QNetworkAccessManager *DesktopPushService::network()
{
    if (!m_network)
        m_network = NetworkGuard::makeManager(this);
    return m_network;
}

void DesktopPushService::setTimers(Timers *timers)
{
    if (timers == m_timers)
        return;
    const bool waiting = isWaiting();
    cancelWait();
    m_timers = timers;
    // A pending wait starts over on the new timers.
    if (waiting)
        waitThenResume(m_nextDelay);
}

void DesktopPushService::waitThenResume(int ms)
{
    cancelWait();
    if (m_timers)
        m_wait = m_timers->start(ms, this, [this] {
            m_wait = 0;
            resume();
        });
    else
        m_retry.start(ms);
}

void DesktopPushService::cancelWait()
{
    m_retry.stop();
    if (m_wait && m_timers)
        m_timers->cancel(m_wait);
    m_wait = 0;
}

bool DesktopPushService::isWaiting() const
{
    return m_wait != 0 || m_retry.isActive();
}

void DesktopPushService::resume()
{
    if (m_token.isEmpty())
        registerDevice();
    else
        poll();
}

qint64 DesktopPushService::nowMs() const
{
    return timersNow(m_timers).toMSecsSinceEpoch();
}

void DesktopPushService::setServerUrl(const QUrl &url)
{
    if (url == m_serverUrl)
        return;
    stop();
    m_serverUrl = url;
    m_token.clear();
    m_subscribed = false;
}

QStringList DesktopPushService::supportedStyles() const
{
    if (!m_serverUrl.isValid() || m_serverUrl.isEmpty())
        return {};
    return { QStringLiteral("alert"), QStringLiteral("badge"), QStringLiteral("sound") };
}

void DesktopPushService::setRetryDelays(int firstMs, int maxMs)
{
    m_firstDelay = qMax(1, firstMs);
    m_maxDelay = qMax(m_firstDelay, maxMs);
    m_nextDelay = m_firstDelay;
}

void DesktopPushService::subscribe(const QStringList &styles)
{
    if (styles.isEmpty() || supportedStyles().isEmpty())
        return;
    m_subscribed = true;
    if (!m_token.isEmpty()) {
        // A renewed subscription reports the address again, as a phone's service does.
        emit tokenReceived(m_token);
        if (!m_poll && !isWaiting())
            poll();
        return;
    }
    if (!m_register && !isWaiting())
        registerDevice();
}

void DesktopPushService::stop()
{
    cancelWait();
    if (m_register) {
        m_register->disconnect(this);
        m_register->abort();
        m_register->deleteLater();
    }
    if (m_poll) {
        m_poll->disconnect(this);
        m_poll->abort();
        m_poll->deleteLater();
    }
    m_register = nullptr;
    m_poll = nullptr;
}

void DesktopPushService::retryLater()
{
    emit statusChanged(QStringLiteral("retrying"));
    waitThenResume(m_nextDelay);
    m_nextDelay = qMin(m_maxDelay, m_nextDelay * 2);
}

void DesktopPushService::registerDevice()
{
    QNetworkRequest request(m_serverUrl.resolved(QUrl(QStringLiteral("__push/register"))));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    NetworkGuard::prepare(request, kRegisterTimeoutMs);
    QNetworkReply *reply = network()->post(request, QByteArray());
    NetworkGuard::watch(reply, kRegisterTimeoutMs, 4096);
    m_register = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onRegisterFinished(reply); });
}

void DesktopPushService::onRegisterFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    if (m_register == reply)
        m_register = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A cut connection's reply is closed: it is read only when it came whole.
    const bool whole = reply->error() == QNetworkReply::NoError && status == 200;
    const QString token = whole
        ? QJsonDocument::fromJson(reply->read(4096)).object().value(QStringLiteral("device_token")).toString()
        : QString();
    if (!isPlainToken(token)) {
        qCInfo(lcPlatform) << "push: registration failed, status" << status;
        retryLater();
        return;
    }
    m_token = token;
    m_nextDelay = m_firstDelay;
    emit statusChanged(QStringLiteral("registered"));
    if (m_subscribed)
        emit tokenReceived(m_token);
    poll();
}

void DesktopPushService::poll()
{
    if (m_poll || m_token.isEmpty())
        return;
    QUrl url = m_serverUrl.resolved(QUrl(QStringLiteral("__push/next")));
    // The token is checked to be plain letters, digits, '-' and '_': nothing to encode.
    url.setQuery(QStringLiteral("device_token=") + m_token);
    QNetworkRequest request(url);
    NetworkGuard::prepare(request, m_pollTimeout);
    QNetworkReply *reply = network()->get(request);
    NetworkGuard::watch(reply, m_pollTimeout, kMaxPayloadBytes);
    m_poll = reply;
    const qint64 started = nowMs();
    connect(reply, &QNetworkReply::finished, this, [this, reply, started] { onPollFinished(reply, started); });
}

void DesktopPushService::onPollFinished(QNetworkReply *reply, qint64 startedMs)
{
    reply->deleteLater();
    if (m_poll == reply)
        m_poll = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError && status != 404) {
        qCInfo(lcPlatform) << "push: stream interrupted, status" << status;
        retryLater();
        return;
    }
    if (status == 404) {
        // The server no longer knows this device (it was restarted): register again.
        m_token.clear();
        retryLater();
        return;
    }
    if (status != 200 && status != 204) {
        // A redirect or any other answer the stream never gives: a fault, retried with backoff.
        qCInfo(lcPlatform) << "push: unexpected stream answer" << status;
        retryLater();
        return;
    }
    if (status == 200) {
        const QByteArray body = reply->read(kMaxPayloadBytes + 1);
        if (body.size() <= kMaxPayloadBytes)
            emit payloadReceived(body);
    }
    m_nextDelay = m_firstDelay;
    if (nowMs() - startedMs < kMinPollGapMs) {
        waitThenResume(kMinPollGapMs);
        return;
    }
    poll();
}
