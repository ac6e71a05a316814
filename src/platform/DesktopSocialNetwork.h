#pragma once

#include "SocialNetwork.h"
#include "Timers.h"

#include <QUrl>

class QNetworkAccessManager;

// The social network on this machine: one development account, the one the development server knows.
// A stored token of that account that has not expired opens the session silently; the web login
// asks the login sheet, which signs the account in (acceptWebLogin) or cancels (cancelWebLogin).
// Graph calls go to the development server, which holds the account's friends.
class DesktopSocialNetwork : public SocialNetwork
{
    Q_OBJECT
public:
    struct Account
    {
        QString id;
        QString name;
        QString email;
        QString accessToken;
    };

    explicit DesktopSocialNetwork(QObject *parent = nullptr);

    void setAccount(const Account &account) { m_account = account; }
    const Account &account() const { return m_account; }
    // The application's timers, whose clock stamps and judges times here; not owned.
    void setTimers(const Timers *timers) { m_timers = timers; }
    // The development server's root; without one every graph call fails.
    void setServerUrl(const QUrl &url) { m_serverUrl = url; }
    QUrl serverUrl() const { return m_serverUrl; }
    // The longest a graph call may take, however its answer trickles in.
    static constexpr int defaultCallDeadline = 30000; // ms
    void setCallDeadline(int milliseconds) { m_callDeadline = milliseconds > 0 ? milliseconds : defaultCallDeadline; }

    void openSession(const QString &appId, const QString &accessToken, const QDateTime &expires, QObject *context,
        SocialNetworkCallback done) override;
    void webLogin(const QStringList &permissions, QObject *context, SocialNetworkCallback done) override;
    void logout(const QString &redirectUrl) override;

    bool hasSession() const override { return m_hasSession; }
    SocialNetworkUser sessionUser() const override;
    QString accessToken() const override { return m_hasSession ? m_account.accessToken : QString(); }

    void graphCall(const QString &path, const QVariantMap &params, QObject *context, GraphCallback done) override;

    bool webLoginPending() const override { return !m_pendingLogin.isNull(); }
    QStringList webLoginPermissions() const override { return m_pendingPermissions; }
    void acceptWebLogin() override;
    void cancelWebLogin() override;

private:
    void setSession(bool open);
    SocialNetworkReply<SocialNetworkResult> takePendingLogin();

    Account m_account;
    bool m_hasSession = false;
    quint64 m_logoutCount = 0;
    SocialNetworkReply<SocialNetworkResult> m_pendingLogin;
    QStringList m_pendingPermissions;
    const Timers *m_timers = nullptr;
    QUrl m_serverUrl;
    int m_callDeadline = defaultCallDeadline;
    QNetworkAccessManager *m_network = nullptr;
};
