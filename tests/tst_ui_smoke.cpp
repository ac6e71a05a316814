// Every look loads without a warning; the app, started offscreen, signs in as the
// development account, opens and closes the side menu; a screenshot of each
// screen goes under the build folder.
#include "AppWindow.h"
#include "Config.h"
#include "DevServer.h"
#include "Kestrana.h"
#include "LoginView.h"
#include "LookHelpers.h"
#include "MyProfileView.h"
#include "PopUpComponent.h"
#include "ProgressDialog.h"
#include "SideMenuView.h"
#include "TestEnvironment.h"
#include "Theme.h"
#include "TimezoneDialog.h"
#include "View.h"
#include "ViewStack.h"
#include "WelcomeView.h"

#include <QDir>
#include <QDirIterator>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {
using looks::findItem;
using looks::screenshotFolder;

QStringList g_warnings;
QtMessageHandler g_previous = nullptr;

void recordWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg) {
        // Not about the looks: the machine's runtime folder.
        if (!message.startsWith(QLatin1String("QStandardPaths:")))
            g_warnings.append(message);
    }
    if (g_previous)
        g_previous(type, context, message);
}

} // namespace

class TestUiSmoke : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Theme::loadFonts();
        g_previous = qInstallMessageHandler(recordWarnings);
    }
    void cleanupTestCase() { qInstallMessageHandler(g_previous); }
    void init() { g_warnings.clear(); }
    void cleanup() { QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join(QLatin1Char('\n')))); }

    void everyLookCompiles();
    void signInOpenAndCloseTheMenu();

private:
    void shoot(QQuickWindow *window, const QString &name);
    void tap(QQuickWindow *window, const QString &objectName);
};

void TestUiSmoke::shoot(QQuickWindow *window, const QString &name)
{
    // Frames, not rest: some shots are of spinners, which never come to rest; two
    // frames let animations that just started draw.
    QVERIFY(looks::waitForFrames(window));
    const QImage image = window->grabWindow();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(QDir(screenshotFolder()).filePath(name + QStringLiteral(".png"))));
}

void TestUiSmoke::tap(QQuickWindow *window, const QString &objectName)
{
    QQuickItem *item = findItem(window->contentItem(), objectName);
    QVERIFY2(item, qPrintable(QStringLiteral("no visible item ") + objectName));
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

void TestUiSmoke::everyLookCompiles()
{
    TestEnvironment env;
    env.app(false);
    QQmlEngine engine;
    int looks = 0;
    QDirIterator it(QStringLiteral(":/qt-project.org/imports/Kestrana"), { QStringLiteral("*.qml") }, QDir::Files,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc") + path));
        QVERIFY2(component.isReady(), qPrintable(path + QLatin1Char(' ') + component.errorString()));
        ++looks;
        // Looks of a screen, row or dialog need theirs and are made by the walk
        // below; the others (skins, widgets) stand on their own.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        if (file.readAll().contains("required property") || path.endsWith(QLatin1String("/KestranaWindow.qml")))
            continue;
        QScopedPointer<QObject> object(component.create());
        QVERIFY2(object, qPrintable(path));
    }
    QVERIFY(looks > 0);
}

void TestUiSmoke::signInOpenAndCloseTheMenu()
{
    looks::AppWindow appWindow;
    auto &[env, engine, app, window] = appWindow;
    QVERIFY(appWindow.start());

    // No stored session: the silent login ends with the button.
    QTRY_COMPARE(app->mainNav()->activeView()->currentState(), QStringLiteral("loggedOut"));
    shoot(window, QStringLiteral("01-login"));

    tap(window, QStringLiteral("loginButton"));
    QTRY_VERIFY(findItem(window->contentItem(), QStringLiteral("webLoginAccept")));
    shoot(window, QStringLiteral("02-web-login"));
    tap(window, QStringLiteral("webLoginAccept"));

    QTRY_VERIFY_WITH_TIMEOUT(
        qobject_cast<WelcomeView *>(app->mainNav()->activeView()) && app->mainNav()->activeView()->isActive(), 10000);
    QCOMPARE(app->mainNav()->length(), 1);
    QVERIFY(Config::getInstance()->me());
    QTRY_VERIFY(app->headerImage()->isVisible());
    // The development member has no time zone yet: the landing screen asks first.
    TimezoneDialog::setDeviceOffsetSource([] { return 0; });
    QTRY_VERIFY(TimezoneDialog::dialog() && !TimezoneDialog::dialog()->busy());
    shoot(window, QStringLiteral("11-timezone"));
    tap(window, QStringLiteral("timezoneOkButton"));
    QTRY_VERIFY(!TimezoneDialog::dialog());
    TimezoneDialog::setDeviceOffsetSource({});
    shoot(window, QStringLiteral("03-welcome"));

    tap(window, QStringLiteral("sideMenuButton"));
    QVERIFY(app->sideMenuOpen());
    QTRY_VERIFY(!app->showSideMenuEffect()->isPlaying());
    QVERIFY(looks::waitUntilStill(window));
    auto *menu = qobject_cast<SideMenuView *>(app->menuNav()->activeView());
    QVERIFY(menu);
    QCOMPARE(menu->menuItems().size(), 6);
    QVERIFY(!menu->currentPoints().isEmpty());
    shoot(window, QStringLiteral("04-side-menu"));

    // A tap on the uncovered strip of the main stack closes the menu.
    const QPoint strip(int(app->mainNavX() + (320 - app->mainNavX()) / 2), 300);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, strip);
    QTRY_VERIFY(!app->sideMenuOpen());
    QTRY_VERIFY(!app->menuNavVisible());
    QVERIFY(looks::waitUntilStill(window));
    shoot(window, QStringLiteral("05-menu-closed"));

    app->pushMainNavTo(QStringLiteral("MyProfileView"));
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<MyProfileView *>(app->mainNav()->activeView())
            && !qobject_cast<MyProfileView *>(app->mainNav()->activeView())->currentPoints().isNull(),
        10000);
    // Until the side menu's closing has run, a tap on the main stack closes the menu.
    QTRY_VERIFY(!app->sideMenuOpen());
    shoot(window, QStringLiteral("12-profile"));
    tap(window, QStringLiteral("favTeamGroup"));
    QTRY_VERIFY(qobject_cast<MyProfileView *>(app->mainNav()->activeView())->spinnerVisible());
    shoot(window, QStringLiteral("13-team-picker"));
    tap(window, QStringLiteral("selectButton"));
    QTRY_VERIFY(!ProgressDialog::dialog() || !ProgressDialog::dialog()->isOpen());

    PopUpComponent::showDialog(QStringLiteral("Product Redemption error:\nOut of stock"));
    shoot(window, QStringLiteral("06-message"));
    tap(window, QStringLiteral("popUpButton"));
    QTRY_VERIFY(!PopUpComponent::dialog()->isOpen());
    ProgressDialog *busy = ProgressDialog::showDialog();
    shoot(window, QStringLiteral("07-busy"));
    busy->close();

    // The match list over the development server's fixtures, its countdowns running.
    app->pushMainNavTo(QStringLiteral("FeaturedMatchView"));
    QTRY_VERIFY_WITH_TIMEOUT(app->mainNav()->activeView()
            && app->mainNav()->activeView()->metaObject()->className() == QByteArray("FeaturedMatchView")
            && app->mainNav()->activeView()->isActive() && !app->mainNav()->activeView()->busy(),
        10000);
    QVERIFY(looks::waitUntilStill(window));
    shoot(window, QStringLiteral("09-match-list"));
    QQuickItem *list = findItem(window->contentItem(), QStringLiteral("matchesList"));
    QVERIFY(list);
    QVERIFY(QMetaObject::invokeMethod(list, "positionViewAtEnd"));
    QVERIFY(looks::waitUntilStill(window));
    shoot(window, QStringLiteral("10-match-list-upcoming"));

    app->logout();
    QTRY_COMPARE(app->mainNav()->activeView()->currentState(), QStringLiteral("loggedOut"));
    shoot(window, QStringLiteral("08-after-logout"));
}

QTEST_MAIN(TestUiSmoke)
#include "tst_ui_smoke.moc"
