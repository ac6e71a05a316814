#include "NetworkGuard.h"

#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace NetworkGuard {

namespace {
class KeepNoCookies : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
};
} // namespace

void prepare(QNetworkAccessManager *manager)
{
    manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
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
        if (reply->property("kestranaGuardStopped").toBool() || reply->isFinished())
            return;
        reply->setProperty("kestranaGuardStopped", true);
        if (stopped)
            stopped(why);
        reply->abort();
    };
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [stop] { stop(Stop::Deadline); });
    QObject::connect(reply, &QNetworkReply::finished, deadline, &QTimer::stop);
    deadline->start(deadlineMs);

    // The read buffer bounds what Qt holds; the checks refuse an answer that is
    // declared or has grown beyond the limit.
    reply->setReadBufferSize(sizeLimit + 1);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, sizeLimit, stop] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > sizeLimit)
            stop(Stop::TooLarge);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, sizeLimit, stop] {
        if (reply->bytesAvailable() > sizeLimit)
            stop(Stop::TooLarge);
    });
}

} // namespace NetworkGuard
