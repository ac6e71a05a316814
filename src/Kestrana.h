#pragma once

#include "HeaderImage.h"
#include "IOSTwitter.h"
#include "NetworkGuard.h"
#include "Shell.h"
#include "SideMenuEffect.h"
#include "ViewStack.h"
#include "ViewTransition.h"

#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class NotificationsManager;
class SecondClock;
class TimerSource;
class QQmlEngine;
class View;
namespace services {
class Kestrana;
}

Q_DECLARE_LOGGING_CATEGORY(lcApp)

// The application: the navigation shell with its two view stacks (mainNav for
// the screens, menuNav for the side menu beneath it), the header picture, the
// side-menu effects and the one shared server interface. Screens reach it as
// the Shell their stack hands them (View::app()), the looks as the QML singleton
// Kestrana. Its look is KestranaWindow.qml (the name Kestrana is this class in QML).
//
// Construction builds everything; start() is "application complete": the
// analytics session, the tweet bridge, and the first activation of both stacks.
class Kestrana : public QObject, public Shell
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(ViewStack *mainNav READ mainNav CONSTANT)
    Q_PROPERTY(ViewStack *menuNav READ menuNav CONSTANT)
    Q_PROPERTY(HeaderImage *headerImage READ headerImage CONSTANT)
    Q_PROPERTY(SideMenuEffect *showSideMenu READ showSideMenuEffect CONSTANT)
    Q_PROPERTY(SideMenuEffect *hideSideMenu READ hideSideMenuEffect CONSTANT)
    Q_PROPERTY(double mainNavX READ mainNavX NOTIFY sideMenuChanged)
    Q_PROPERTY(bool menuNavVisible READ menuNavVisible NOTIFY sideMenuChanged)
    Q_PROPERTY(bool sideMenuOpen READ sideMenuOpen NOTIFY sideMenuChanged)
    Q_PROPERTY(double quarterWidth READ quarterWidth NOTIFY sideMenuChanged)
    Q_PROPERTY(double actionBarPaddingTop READ actionBarPaddingTop NOTIFY actionBarPaddingTopChanged)
    Q_PROPERTY(QString bgImageSource READ getBgImageSource NOTIFY bgImageSourceChanged)
    Q_PROPERTY(bool debugButtonVisible READ debugButtonVisible NOTIFY debugButtonVisibleChanged)
    Q_PROPERTY(bool isInBackground READ isInBackground NOTIFY isInBackgroundChanged)
    Q_PROPERTY(QSize applicationSize READ applicationSize WRITE setApplicationSize NOTIFY applicationSizeChanged)
    // Device pixels per layout unit: pictures are drawn at this resolution.
    Q_PROPERTY(double renderScale READ renderScale WRITE setRenderScale NOTIFY renderScaleChanged)
public:
    // The layout is authored for this density and scaled to the device.
    static constexpr int applicationDPI = 160;
    static constexpr int authoredWidth = 320;
    static constexpr int authoredHeight = 568;
    static inline const QString splashScreenScaleMode = QStringLiteral("zoom");
    static constexpr unsigned backgroundColor = 0x000000;
    static constexpr int sideMenuDuration = 250;

    // Not default-constructible on purpose: QML must take the one instance
    // through create(), never make a second.
    explicit Kestrana(QObject *parent);
    ~Kestrana() override;

    // The one application object, or nullptr.
    static Kestrana *instance();
    static Kestrana *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // Application complete.
    void start();
    bool isStarted() const { return m_started; }
    // QML errors of this engine count as uncaught errors; its pictures are fetched under the picture limits.
    void watchEngine(QQmlEngine *engine);
    // The largest picture the looks take and how long one may take; for engines watched from now on.
    static NetworkGuard::Limits pictureLimits();
    static void setPictureLimits(const NetworkGuard::Limits &limits);

    ViewStack *mainNav() const override { return m_mainNav; }
    ViewStack *menuNav() const { return m_menuNav; }
    HeaderImage *headerImage() const override { return m_headerImage; }
    SideMenuEffect *showSideMenuEffect() const { return m_showSideMenu; }
    SideMenuEffect *hideSideMenuEffect() const { return m_hideSideMenu; }
    services::Kestrana *kestrana() const { return m_kestrana; }
    IOSTwitter *iosTwitter() const { return m_iosTwitter; }
    ViewTransition replaceTransition() const { return m_replaceTransition; }

    double mainNavX() const { return m_mainNavX; }
    bool menuNavVisible() const { return m_menuNavVisible; }
    bool sideMenuOpen() const { return m_mainNavX != 0 || hidePlaying(); }
    double quarterWidth() const { return m_quarterWidth; }
    double actionBarPaddingTop() const { return m_actionBarPaddingTop; }
    bool isInBackground() const { return m_isInBackground; }
    bool debugButtonVisible() const;
    QSize applicationSize() const { return m_applicationSize; }
    void setApplicationSize(const QSize &size);
    double renderScale() const { return m_renderScale; }
    void setRenderScale(double scale);

    // Services to the screens.
    Q_INVOKABLE void log(const QString &name) override;
    Q_INVOKABLE void passCheckPoint(const QString &name) override;
    Q_INVOKABLE void goToMain() override;
    // Puts a new screen of that class in place of mainNav's top screen and closes
    // the side menu. The transition argument is ignored.
    void pushMainNavTo(const QMetaObject *viewClass, const QVariant &data = {}, const QVariant &context = {},
        const QVariant &transition = {}) override;
    // By class name; a name of no screen leads nowhere.
    Q_INVOKABLE void pushMainNavTo(
        const QString &viewClassName, const QVariant &data = {}, const QVariant &context = {}) override;
    Q_INVOKABLE void toggleSideMenu();
    Q_INVOKABLE void logout() override;

    // Gestures and taps on mainNav, forwarded by the look.
    Q_INVOKABLE void mainNavSwiped(double offsetX);
    Q_INVOKABLE void mainNavClicked();
    // The debug button's entry: the trivia screen for question "66".
    Q_INVOKABLE void testShowTrivia();

    // What a push opens. The match list, then the match centre of that match;
    // never over the login screen or an open match centre.
    void pushToMatchView(const QString &matchId);
    // The trivia question (SHOW of a trivia push), over whatever screen is active.
    void showTrivia(const QString &triviaId, const QString &matchId = {});

    QString getBgImageSource() const;
    // By the screen's height in device pixels.
    static QString bgImageSourceFor(int screenHeight);
    // The iOS 7 status-bar offset: 40 or 20 on iOS 7 and later, else 0.
    static double statusBarOffset(const QString &platformText, const QString &osText, double applicationHeight);

Q_SIGNALS:
    void sideMenuChanged();
    void actionBarPaddingTopChanged();
    void bgImageSourceChanged();
    void debugButtonVisibleChanged();
    void isInBackgroundChanged();
    void applicationSizeChanged();
    void renderScaleChanged();

private:
    bool hidePlaying() const;
    void startAnalyticsSession();
    void applyStatusBarCorrection();
    void onActivate();
    void onDeactivate();
    void onUncaughtError(const QString &dump);
    // The push manager, obtained (made and set up on first use) when push starts.
    NotificationsManager *notifications();
    void hideSideMenuEnd();
    void checkProfileForAvatar();
    void setMenuNavVisible(bool visible);
    void setMainNavX(double x);

    bool m_started = false;
    ViewStack *m_mainNav = nullptr;
    ViewStack *m_menuNav = nullptr;
    HeaderImage *m_headerImage = nullptr;
    TimerSource *m_timers = nullptr;
    SecondClock *m_clock = nullptr;
    SideMenuEffect *m_showSideMenu = nullptr;
    SideMenuEffect *m_hideSideMenu = nullptr;
    services::Kestrana *m_kestrana = nullptr;
    QPointer<NotificationsManager> m_notifications;
    QPointer<IOSTwitter> m_iosTwitter;
    ViewTransition m_replaceTransition = ViewTransition::immediate();
    double m_quarterWidth = authoredWidth / 4.0;
    double m_mainNavX = 0;
    bool m_menuNavVisible = false;
    double m_actionBarPaddingTop = 0;
    bool m_isInBackground = false;
    QSize m_applicationSize { authoredWidth, authoredHeight };
    double m_renderScale = 1;
};
