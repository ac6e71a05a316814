// The member area through the real window, in both languages, as a member taps
// it: from the profile buy a package and see the stars rise, edit the name and
// see it in the side menu, switch a notification preference off and back; with
// pictures of each screen at both phone heights. Any QML warning fails.
#include "BuyPointsView.h"
#include "Config.h"
#include "DevServer.h"
#include "EditProfileView.h"
#include "Helpers.h"
#include "Kestrana.h"
#include "LocalizedStrings.h"
#include "LookHelpers.h"
#include "Member.h"
#include "ModalDialog.h"
#include "MyProfileView.h"
#include "NotificationSettingsView.h"
#include "PopUpComponent.h"
#include "ProgressDialog.h"
#include "SettingsRow.h"
#include "SettingsView.h"
#include "SideMenuView.h"
#include "TestEnvironment.h"
#include "TimezoneDialog.h"
#include "ViewStack.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {
using looks::findItem;
using looks::shotPath;

QStringList g_qmlWarnings;
QtMessageHandler g_previous = nullptr;
void recordWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && (message.contains(QLatin1String(".qml")) || QByteArray(context.category) == "qml"))
        g_qmlWarnings.append(message);
    g_previous(type, context, message);
}

QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

QString messageShown()
{
    PopUpComponent *p = PopUpComponent::dialog();
    return p && p->isOpen() ? p->messageText() : QString();
}

bool busyShown()
{
    ProgressDialog *d = ProgressDialog::dialog();
    return d && d->isOpen();
}

template <typename T> T *activeScreen(Kestrana *app)
{
    ViewStack *nav = app->mainNav();
    if (!QTest::qWaitFor(
            [nav] {
                return qobject_cast<T *>(nav->activeView()) && nav->activeView()->isActive()
                    && !nav->transitionRunning();
            },
            5000))
        return nullptr;
    return qobject_cast<T *>(nav->activeView());
}
} // namespace

class TestMemberArea : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void throughTheWindow_data();
    void throughTheWindow();

private:
    QQuickWindow *m_window = nullptr;
    QString m_locale;
    // A picture of the window at both phone heights.
    void shoot(const QString &name);
    bool tap(const QString &objectName);
};

void TestMemberArea::init()
{
    g_qmlWarnings.clear();
    g_previous = qInstallMessageHandler(recordWarnings);
}

void TestMemberArea::cleanup()
{
    qInstallMessageHandler(g_previous);
    PopUpComponent::closeDialog();
    ProgressDialog::closeDialog();
    TimezoneDialog::closeDialog();
    TestEnvironment::settle();
}

void TestMemberArea::shoot(const QString &name)
{
    // Pictures and fonts are drawn by then; the shot is only for the eye.
    QTest::qWait(300);
    m_window->grabWindow().save(shotPath(name + QStringLiteral("-") + m_locale + QStringLiteral("-568")));
    m_window->resize(320, 480);
    QTRY_COMPARE(m_window->height(), 480);
    QTest::qWait(300);
    m_window->grabWindow().save(shotPath(name + QStringLiteral("-") + m_locale + QStringLiteral("-480")));
    m_window->resize(320, 568);
    QTRY_COMPARE(m_window->height(), 568);
}

bool TestMemberArea::tap(const QString &objectName)
{
    QQuickItem *item = nullptr;
    if (!QTest::qWaitFor([&] { return (item = findItem(m_window->contentItem(), objectName)); }, 5000))
        return false;
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centreOf(item));
    return true;
}

void TestMemberArea::throughTheWindow_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("en_US") << "en_US";
    QTest::newRow("id_ID") << "id_ID";
}

void TestMemberArea::throughTheWindow()
{
    QFETCH(QString, locale);
    m_locale = locale;
    TestEnvironment env;
    Kestrana *app = env.app(false);
    QQmlApplicationEngine engine;
    m_window = looks::showAppWindow(app, engine);
    QVERIFY(m_window);
    app->start();
    Config *config = Config::getInstance();
    config->setLocale(locale);
    LocalizedStrings::setLocaleChain({ locale });
    config->setApiToken(env.server().issueTokenForTests());
    auto me = ValueObject::create<Member>();
    me->set_first_name(QStringLiteral("Alex"));
    me->set_time_zone(QStringLiteral("London"));
    config->setMe(me);
    app->goToMain();
    env.advance(100);
    TimezoneDialog::closeDialog();
    app->pushMainNavTo(QStringLiteral("MyProfileView"));
    MyProfileView *profile = activeScreen<MyProfileView>(app);
    QVERIFY(profile);
    QTRY_VERIFY(!profile->currentPoints().isNull());
    QTRY_VERIFY(!app->sideMenuOpen());
    auto *menu = qobject_cast<SideMenuView *>(app->menuNav()->activeView());
    QVERIFY(menu);

    // Buy one package with the desktop store; the stars rise everywhere.
    const int before = env.server().memberPointsNet();
    QVERIFY(tap(QStringLiteral("buyPointsButton")));
    BuyPointsView *buy = activeScreen<BuyPointsView>(app);
    QVERIFY(buy);
    QTRY_VERIFY(findItem(m_window->contentItem(), QStringLiteral("productsGroup")));
    shoot(QStringLiteral("buy-points"));
    QVERIFY(tap(QStringLiteral("buyButton2")));
    QTRY_COMPARE(messageShown(), QStringLiteral("Purchase successful. You now have %1 points.").arg(before + 550));
    QTRY_VERIFY(!busyShown());
    shoot(QStringLiteral("buy-points-done"));
    QVERIFY(tap(QStringLiteral("popUpButton")));
    QTRY_COMPARE(messageShown(), QString());
    QCOMPARE(menu->currentPoints(), Helpers::formatPoints(before + 550, locale));
    QVERIFY(tap(QStringLiteral("backButton")));
    profile = activeScreen<MyProfileView>(app);
    QVERIFY(profile);
    QTRY_COMPARE(profile->currentPoints(), Helpers::formatPoints(before + 550, locale));

    // Edit the name; the side menu shows it as typed, markup and all.
    // The server's member has no time zone yet: the profile asks for one.
    QTRY_VERIFY(TimezoneDialog::dialog() && !TimezoneDialog::dialog()->busy());
    if (TimezoneDialog::dialog()->selectedIndex() < 0) // a device offset no zone has
        TimezoneDialog::dialog()->setSelectedIndex(0);
    QVERIFY(tap(QStringLiteral("timezoneOkButton")));
    QTRY_VERIFY(!TimezoneDialog::dialog());
    QVERIFY(tap(QStringLiteral("editProfileButton")));
    EditProfileView *edit = activeScreen<EditProfileView>(app);
    QVERIFY(edit);
    QTRY_VERIFY(edit->fromGroupVisible());
    shoot(QStringLiteral("edit-profile"));
    QVERIFY(tap(QStringLiteral("firstNameField")));
    QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
    for (const char c : QByteArrayLiteral("<b>Sam</b>"))
        QTest::keyClick(m_window, c);
    QTRY_COMPARE(edit->firstName(), QStringLiteral("<b>Sam</b>"));
    QVERIFY(tap(QStringLiteral("saveButton")));
    profile = activeScreen<MyProfileView>(app);
    QVERIFY(profile);
    QTRY_VERIFY(menu->memberName().startsWith(QStringLiteral("<b>Sam</b>")));
    QCOMPARE(env.server()
                 .requestsFor(QStringLiteral("POST members/update_profile"))
                 .first()
                 .formValue(QStringLiteral("first_name")),
        QStringLiteral("<b>Sam</b>"));

    // Switch one notification preference off and on again.
    app->pushMainNavTo(QStringLiteral("SettingsView"));
    SettingsView *settings = activeScreen<SettingsView>(app);
    QVERIFY(settings);
    QTRY_VERIFY(!app->sideMenuOpen());
    int row = -1;
    for (int i = 0; i < settings->items().size(); ++i) {
        if (settings->items()[i]->tag() == QLatin1String("notification"))
            row = i;
    }
    QQuickItem *list = findItem(m_window->contentItem(), QStringLiteral("settingsList"));
    QVERIFY(list && row >= 0);
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier,
        list->mapToScene(QPointF(list->width() / 2, row * 50 + 25)).toPoint());
    NotificationSettingsView *prefs = activeScreen<NotificationSettingsView>(app);
    QVERIFY(prefs);
    QTRY_VERIFY(prefs->listVisible());
    shoot(QStringLiteral("notification-settings"));
    const QString field = QStringLiteral("trivia_question_device");
    QCOMPARE(env.server().memberPreference(field), 1);
    QQuickItem *on = findItem(m_window->contentItem(), QStringLiteral("phone_on"));
    QVERIFY(on);
    const QPoint point = centreOf(on);
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, point);
    QTRY_COMPARE(env.server().memberPreference(field), 0);
    QTRY_VERIFY(findItem(m_window->contentItem(), QStringLiteral("phone_off")));
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, point);
    QTRY_COMPARE(env.server().memberPreference(field), 1);
    QCOMPARE(messageShown(), QString());

    QVERIFY2(g_qmlWarnings.isEmpty(), qPrintable(g_qmlWarnings.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestMemberArea)
#include "tst_memberarea.moc"
