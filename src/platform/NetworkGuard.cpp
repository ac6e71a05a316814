/*
 * Builds network managers that store no cookies and follow no redirects, and puts time and size
 * limits on transfers. A manager made with Limits applies prepare and watch to each web request
 * itself and refuses other schemes. One made without them passes requests on unchanged, so its
 * user calls prepare before sending and watch on the reply. A limit that is hit aborts the reply,
 * which then finishes with an error like any failed transfer.
 */
#include "NetworkGuard.h"

#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <optional>

namespace NetworkGuard {

namespace {
class KeepNoCookies : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    // False tells the manager that no cookie was stored.
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
};

// The answer to a request that is not sent: it fails from the event loop, as a
// transfer would, and nothing behind its address is opened.
class RefusedReply : public QNetworkReply
{
public:
    RefusedReply(QNetworkAccessManager::Operation operation, const QNetworkRequest &request, QObject *parent)
        : QNetworkReply(parent)
    {
        setOperation(operation);
        setRequest(request);
        setUrl(request.url());
        setOpenMode(QIODevice::ReadOnly);
        setError(ProtocolUnknownError, QStringLiteral("Only web addresses are fetched."));
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Queued because the caller can connect to the reply only after the constructor
                // returns. The flag comes first, so slots find isFinished() true.
                setFinished(true);
                emit errorOccurred(error());
                emit finished();
            },
            Qt::QueuedConnection);
    }
    // No transfer exists to stop, and the queued finish still arrives after an abort.
    void abort() override { }

protected:
    qint64 readData(char *, qint64) override { return -1; }
};

class GuardedManager : public QNetworkAccessManager
{
public:
    GuardedManager(QObject *parent, std::optional<Limits> eachRequest)
        : QNetworkAccessManager(parent)
        , m_limits(eachRequest)
    {
        prepare(this);
    }

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &original, QIODevice *data) override
    {
        // Without limits, only the manager-wide settings from the constructor apply.
        if (!m_limits)
            return QNetworkAccessManager::createRequest(op, original, data);
        const QString scheme = original.url().scheme();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
            return new RefusedReply(op, original, this);
        QNetworkRequest request(original);
        // Must run before the redirect policy below, since it sets the manual policy that the next
        // statement overrides.
        prepare(request, m_limits->idleTimeoutMs);
        // Asked about every redirect, and refusing each: the transfer ends as aborted.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
        QNetworkReply *reply = QNetworkAccessManager::createRequest(op, request, data);
        connect(reply, &QNetworkReply::redirected, reply, [reply] { reply->abort(); });
        watch(reply, m_limits->deadlineMs, m_limits->sizeLimit);
        return reply;
    }

private:
    std::optional<Limits> m_limits;
};
} // namespace

QNetworkAccessManager *makeManager(QObject *parent)
{
    return new GuardedManager(parent, std::nullopt);
}

QNetworkAccessManager *makeManager(QObject *parent, const Limits &eachRequest)
{
    return new GuardedManager(parent, eachRequest);
}

void prepare(QNetworkAccessManager *manager)
{
    manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // The manager takes ownership of the jar.
    manager->setCookieJar(new KeepNoCookies(manager));
}

void prepare(QNetworkRequest &request, int idleTimeoutMs)
{
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setTransferTimeout(idleTimeoutMs);
}

void watch(QNetworkReply *reply, int deadlineMs, qint64 sizeLimit, std::function<void(Stop)> stopped)
{
    auto stop = [reply, stopped = std::move(stopped)](Stop why) {
        // Several signals share this stop, so the mark lives on the reply, where each copy of the
        // lambda sees it. The first reason wins, and a finished reply is left alone.
        if (reply->property("kestranaGuardStopped").toBool() || reply->isFinished())
            return;
        // Set before the callback and the abort, as either may lead back here. The callback runs
        // first, so its owner knows the reason when finished arrives.
        reply->setProperty("kestranaGuardStopped", true);
        if (stopped)
            stopped(why);
        reply->abort();
    };
    // A child of the reply, so the timer cannot outlive it.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [stop] { stop(Stop::Deadline); });
    QObject::connect(reply, &QNetworkReply::finished, deadline, &QTimer::stop);
    deadline->start(deadlineMs);

    // The read buffer bounds what Qt holds; the checks refuse an answer that is
    // declared or has grown beyond the limit.
    reply->setReadBufferSize(sizeLimit + 1);
    // A missing length reads as 0 and passes, leaving the check on arriving data to catch it. With
    // a limit of 100, a declared 100 passes and 101 stops.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, sizeLimit, stop] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > sizeLimit)
            stop(Stop::TooLarge);
    });
    // Counts bytes not yet read, which suits callers that leave the body until finished. The
    // buffer's one extra byte lets the count exceed the limit.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, sizeLimit, stop] {
        if (reply->bytesAvailable() > sizeLimit)
            stop(Stop::TooLarge);
    });
}

} // namespace NetworkGuard
