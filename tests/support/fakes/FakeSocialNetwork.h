/*
 * Pairs a call log with a remote control: the requests that take a callback leave a record in one
 * list and a pending reply in another, and the test ends them with the complete methods. The logs
 * only grow, whereas the pending lists shrink with each completion. The account from setUser()
 * stays stored while signed out and shows through sessionUser() and accessToken() only during a
 * session.
 */
#pragma once

#include "SocialNetwork.h"

#include <QList>

// A social network a test scripts: every call is recorded and waits until the test completes it
// (oldest first). The login sheet's accept signs in user()/token().
class FakeSocialNetwork : public SocialNetwork
{
    Q_OBJECT
public:
    struct OpenSessionCall
    {
        QString appId;
        QString accessToken;
        QDateTime expires;
    };
    struct GraphCall
    {
        QString path;
        QVariantMap params;
    };

    explicit FakeSocialNetwork(QObject *parent = nullptr);

    void openSession(const QString &appId, const QString &accessToken, const QDateTime &expires, QObject *context,
        SocialNetworkCallback done) override;
    void webLogin(const QStringList &permissions, QObject *context, SocialNetworkCallback done) override;
    void logout(const QString &redirectUrl) override;

    bool hasSession() const override { return m_hasSession; }
    // An empty user while signed out, even though m_user is set; user() reads the stored account
    // regardless of the session.
    SocialNetworkUser sessionUser() const override { return m_hasSession ? m_user : SocialNetworkUser(); }
    QString accessToken() const override { return m_hasSession ? m_token : QString(); }

    void graphCall(const QString &path, const QVariantMap &params, QObject *context, GraphCallback done) override;

    bool webLoginPending() const override { return !m_pendingLogins.isEmpty(); }
    // The permissions of the latest login call, kept after it completes; with two waiting they
    // belong to the newer one, while completion serves the older.
    QStringList webLoginPermissions() const override { return m_lastPermissions; }
    void acceptWebLogin() override;
    void cancelWebLogin() override;

    // The account a successful completion signs in.
    void setUser(const SocialNetworkUser &user, const QString &token);
    const SocialNetworkUser &user() const { return m_user; }
    QString token() const { return m_token; }

    // Completes the oldest waiting call; a success opens the session with user()/token().
    bool completeOpenSession(const SocialNetworkResult &result);
    // False means that nothing was waiting; acceptWebLogin() and cancelWebLogin() drop that
    // answer, so a test that needs it calls this directly.
    bool completeWebLogin(const SocialNetworkResult &result);
    bool completeGraphCall(const GraphResult &result);

    const QList<OpenSessionCall> &openSessionCalls() const { return m_openCalls; }
    const QList<QStringList> &webLoginCalls() const { return m_loginCalls; }
    const QList<GraphCall> &graphCalls() const { return m_graphCalls; }
    const QStringList &logoutRedirects() const { return m_logoutRedirects; }
    // Counts what still waits, not what was asked: after three calls and one completion it gives
    // 2, with three records in openSessionCalls().
    int pendingOpenSessions() const { return int(m_pendingOpens.size()); }
    int pendingGraphCalls() const { return int(m_pendingGraphs.size()); }

private:
    void setSession(bool open);

    SocialNetworkUser m_user;
    QString m_token;
    bool m_hasSession = false;
    QStringList m_lastPermissions;
    QList<OpenSessionCall> m_openCalls;
    QList<QStringList> m_loginCalls;
    QList<GraphCall> m_graphCalls;
    QStringList m_logoutRedirects;
    QList<SocialNetworkReply<SocialNetworkResult>> m_pendingOpens;
    QList<SocialNetworkReply<SocialNetworkResult>> m_pendingLogins;
    QList<SocialNetworkReply<GraphResult>> m_pendingGraphs;
};
