#pragma once

#include "PushService.h"
#include "Timers.h"

#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;

// Push on this machine: the development server stands in for the phone's push
// service. Registering gives a device token; pushes arrive by long-polling the
// server's stream, in the JSON form. Without a development server (outside local
// mode) the device has no push service.
class DesktopPushService : public PushService
{
    Q_OBJECT
public:
    explicit DesktopPushService(QObject *parent = nullptr);
    ~DesktopPushService() override;

    // The development server's root, e.g. http://127.0.0.1:3000/; an empty URL
    // means none. A different server drops the token and the stream.
    void setServerUrl(const QUrl &url);
    QUrl serverUrl() const { return m_serverUrl; }

    QStringList supportedStyles() const override;
    void subscribe(const QStringList &styles) override;
    int deviceType() const override { return 2; }

    QString deviceToken() const { return m_token; }
    bool isStreaming() const { return m_poll != nullptr; }

    // Waits between failed attempts: first, doubled each time up to the most.
    void setRetryDelays(int firstMs, int maxMs);
    // How long one poll may go without an answer before it is given up (ms).
    void setPollTimeout(int ms) { m_pollTimeout = ms; }
    // The timers and clock the waits between polls and attempts run on; not owned.
    // Without them, a QTimer and the system clock.
    void setTimers(Timers *timers);

private:
    QNetworkAccessManager *network();
    void registerDevice();
    void poll();
    void stop();
    void retryLater();
    void waitThenResume(int ms);
    void cancelWait();
    bool isWaiting() const;
    void resume();
    qint64 nowMs() const;
    void onRegisterFinished(QNetworkReply *reply);
    void onPollFinished(QNetworkReply *reply, qint64 startedMs);

    QNetworkAccessManager *m_network = nullptr;
    QUrl m_serverUrl;
    QString m_token;
    bool m_subscribed = false;
    QPointer<QNetworkReply> m_register;
    QPointer<QNetworkReply> m_poll;
    Timers *m_timers = nullptr;
    Timers::Id m_wait = 0;
    QTimer m_retry;
    int m_firstDelay = 1000;
    int m_maxDelay = 30000;
    int m_nextDelay = 1000;
    int m_pollTimeout = 35000;
};
