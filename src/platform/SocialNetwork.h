#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>

struct SocialNetworkUser
{
    QString id;
    QString name;
    QString email;
    bool isNull() const { return id.isEmpty(); }
};

struct SocialNetworkResult
{
    enum class Outcome { Success, Failure, Cancelled };
    Outcome outcome = Outcome::Failure;
    QString errorCode; // the social network's code, empty when the failure carries none ("190": token no longer valid)
    QString errorMessage;

    bool succeeded() const { return outcome == Outcome::Success; }
    bool cancelled() const { return outcome == Outcome::Cancelled; }
    static SocialNetworkResult success() { return { Outcome::Success, {}, {} }; }
    static SocialNetworkResult cancel() { return { Outcome::Cancelled, {}, {} }; }
    static SocialNetworkResult failure(const QString &code, const QString &message)
    {
        return { Outcome::Failure, code, message };
    }
};

struct GraphResult
{
    bool ok = false;
    QVariant data; // the decoded answer, e.g. a list of row maps
    QString errorCode;
    QString errorMessage;
};

using SocialNetworkCallback = std::function<void(const SocialNetworkResult &)>;
using GraphCallback = std::function<void(const GraphResult &)>;

// The social-network SDK. Answers come back through the callback, later, from the event loop; never
// inside the call. A callback given a context object is dropped when that object is gone by then.
class SocialNetwork : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool hasSession READ hasSession NOTIFY sessionChanged)
    Q_PROPERTY(QString userName READ userName NOTIFY sessionChanged)
    // A web login waiting for the member: the login sheet shows itself while this is true.
    Q_PROPERTY(bool webLoginPending READ webLoginPending NOTIFY webLoginPendingChanged)
    Q_PROPERTY(QStringList webLoginPermissions READ webLoginPermissions NOTIFY webLoginPendingChanged)
public:
    using QObject::QObject;

    // Opens the session with a stored access token; expires invalid means no known expiry.
    virtual void openSession(const QString &appId, const QString &accessToken, const QDateTime &expires,
        QObject *context, SocialNetworkCallback done)
        = 0;
    // Signs in through the social network's own login page, asking for the permissions.
    virtual void webLogin(const QStringList &permissions, QObject *context, SocialNetworkCallback done) = 0;
    virtual void logout(const QString &redirectUrl) = 0;

    virtual bool hasSession() const = 0;
    virtual SocialNetworkUser sessionUser() const = 0;
    virtual QString accessToken() const = 0;

    // A graph call, e.g. path "/fql" with the parameter "q".
    virtual void graphCall(const QString &path, const QVariantMap &params, QObject *context, GraphCallback done) = 0;

    virtual bool webLoginPending() const { return false; }
    virtual QStringList webLoginPermissions() const { return {}; }
    // The login sheet's two answers.
    Q_INVOKABLE virtual void acceptWebLogin() { }
    Q_INVOKABLE virtual void cancelWebLogin() { }

    QString userName() const { return sessionUser().name; }

signals:
    void sessionChanged();
    void webLoginPendingChanged();
    void webLoginRequested();
};

// One awaited answer: the callback and the context it depends on.
template <class Result> class SocialNetworkReply
{
public:
    SocialNetworkReply() = default;
    SocialNetworkReply(QObject *context, std::function<void(const Result &)> done)
        : m_context(context)
        , m_hasContext(context != nullptr)
        , m_done(std::move(done))
    {
    }
    bool isNull() const { return !m_done; }
    void deliver(const Result &result) const
    {
        if (m_done && (!m_hasContext || m_context))
            m_done(result);
    }

private:
    QPointer<QObject> m_context;
    bool m_hasContext = false;
    std::function<void(const Result &)> m_done;
};
