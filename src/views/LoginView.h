#pragma once

#include "View.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QString>
#include <QVariant>

class FacebookSSO;
struct SocialNetworkResult;
namespace services {
class Kestrana;
}

Q_DECLARE_LOGGING_CATEGORY(lcLogin)

// The first screen: signs the member in with the social network (through the
// single-sign-on bridge where the device has it, else the social network's web
// login), exchanges that session for the server's token, loads the profile and
// hands over to the application's goToMain. On its first activation in a run it
// tries all of this silently with the stored social-network session.
//
// States: "start", "loggedOut" (the login button shows), "loggingIn".
class LoginView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are created by their view stack")
    Q_CLASSINFO("look", "views/LoginView.qml")
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusTextChanged)
    Q_PROPERTY(QString bgImageSource READ bgImageSource CONSTANT)
    Q_PROPERTY(bool webLoginShown READ webLoginShown NOTIFY webLoginShownChanged)
public:
    static inline const QString STORED_PROFILE_KEY = QStringLiteral("facebookProfile");

    Q_INVOKABLE explicit LoginView(QObject *parent = nullptr);
    ~LoginView() override;

    QString statusText() const { return m_statusText; }
    QString bgImageSource() const;
    // By the screen's height in device pixels.
    static QString bgImageSourceFor(int screenHeight);

    // The login button.
    Q_INVOKABLE void facebookLogin();
    // The loading image: leads on only when a member is known.
    Q_INVOKABLE void loadingImageClicked();

    // The web login sheet (shown while the social network waits for the member).
    bool webLoginShown() const;
    Q_INVOKABLE void acceptWebLogin();
    Q_INVOKABLE void cancelWebLogin();

    // The shown login screen, if any: the bridge's status goes to it.
    static LoginView *shown();

Q_SIGNALS:
    void statusTextChanged();
    void webLoginShownChanged();

protected:
    void onActivate() override;

private:
    bool usesBridge() const;
    void setStatusText(const QString &text);
    void checkFacebook();
    void checkSession(const QString &token);
    void onSessionChecked(int attempt, const SocialNetworkResult &result);
    void onBridgeStatus(const QString &code, const QString &level);
    void onWebLogin(int attempt, const SocialNetworkResult &result);
    void serverLogin(int attempt);
    void loadProfile();
    void profileFailed();
    void refuseLogin(const QString &message);
    void backToLoggedOut(const QString &message = QString());
    void storeProfile(bool withExpiry);
    void loadStoredProfile();
    void ensureBridge();

    QString m_statusText;
    QString m_accessToken;
    QVariant m_accessExpires;
    // One server login per attempt (a silent login or a press of the button),
    // however many token checks confirm it.
    int m_attempt = 0;
    int m_serverLoginAttempt = -1;
};
