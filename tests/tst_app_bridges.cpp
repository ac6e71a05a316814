// The native-extension bridges: one context per bridge class, status events on
// the first instance only, the native functions and their arguments, and the
// sign-on callback forwarding.
#include "Config.h"
#include "FacebookSSO.h"
#include "FakeAppLifecycle.h"
#include "FakeExtensionRegistry.h"
#include "IOSTwitter.h"
#include "IOSUpload.h"
#include "NorvaneGCM.h"
#include "TestEnvironment.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>

using MakeBridge = std::function<NativeExtensionBridge *()>;
// Test data travels through QVariant, so the factory type has to be known as a meta-type before
// addColumn() and QFETCH can use it. The macro must stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(MakeBridge)

namespace {
// The bridges talk to the fake extension registry and not over the network, so these tests do
// without the development server.
TestEnvironment::Options noServer()
{
    return { .desktopSocialNetwork = true, .manualTimers = true, .server = false };
}
} // namespace

class TestBridges : public QObject
{
    Q_OBJECT

private slots:
    void oneContextPerClass_data();
    void oneContextPerClass();
    void callsBeforeTheFirstInstanceDoNothing();
    void nativeFunctions_data();
    void nativeFunctions();
    void tweetWithoutTheExtension();
    void signOnCallbackForwarding_data();
    void signOnCallbackForwarding();
    void startInvocationForwardedAtFirstInstance();
};

// Each row holds a factory, not a bridge. The bridge has to be built inside the test body, after
// the environment and its fake extension exist; the application id is likewise read from Config
// only when the factory runs.
void TestBridges::oneContextPerClass_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<MakeBridge>("make");
    QTest::newRow("IOSTwitter") << IOSTwitter::extensionID << MakeBridge([] { return new IOSTwitter; });
    QTest::newRow("NorvaneGCM") << NorvaneGCM::EXTENSION_ID << MakeBridge([] { return new NorvaneGCM; });
    QTest::newRow("FacebookSSO") << FacebookSSO::extensionID
                                 << MakeBridge([] { return new FacebookSSO(Config::getInstance()->FACEBOOK_APP_ID); });
    QTest::newRow("IOSUpload") << IOSUpload::extensionID << MakeBridge([] { return new IOSUpload; });
}

// Builds two bridges of one class and sends a single status event. Both share one native context,
// and the event reaches the first instance alone, so listeners on a later instance hear nothing.
void TestBridges::oneContextPerClass()
{
    QFETCH(QString, extension);
    QFETCH(MakeBridge, make);
    TestEnvironment env(noServer());
    // Must come before the first bridge: the context is made with the first instance, and without
    // the extension there would be none.
    env.extensions->addExtension(extension);
    // The bridges are declared after env and are therefore destroyed before it, so the environment
    // outlives both.
    std::unique_ptr<NativeExtensionBridge> first(make());
    std::unique_ptr<NativeExtensionBridge> second(make());
    QCOMPARE(env.extensions->contexts(extension).size(), 1);
    QSignalSpy onFirst(first.get(), &NativeExtensionBridge::status);
    QSignalSpy onSecond(second.get(), &NativeExtensionBridge::status);
    // The fake context plays the native side. Its two strings arrive unchanged and in the same
    // order as the arguments of status().
    env.extensions->context(extension)->emitStatus(QStringLiteral("apid"), QStringLiteral("APA91b-registration"));
    QCOMPARE(onFirst.count(), 1);
    QCOMPARE(onFirst.first().at(0).toString(), QStringLiteral("apid"));
    QCOMPARE(onFirst.first().at(1).toString(), QStringLiteral("APA91b-registration"));
    QCOMPARE(onSecond.count(), 0);
}

// The static functions can be called at any time, but they do not create a context themselves. Two
// of the extensions are present here, so the empty context lists show that it is the instance that
// is lacking, not the extension.
void TestBridges::callsBeforeTheFirstInstanceDoNothing()
{
    TestEnvironment env(noServer());
    env.extensions->addExtension(NorvaneGCM::EXTENSION_ID);
    env.extensions->addExtension(FacebookSSO::extensionID);
    NorvaneGCM::setBackgroundMode();
    FacebookSSO::logout();
    IOSUpload::uploadPicture(QStringLiteral("127.0.0.1:3000"), QStringLiteral("/up"), QStringLiteral("t"));
    QVERIFY(env.extensions->contexts(NorvaneGCM::EXTENSION_ID).isEmpty());
    QVERIFY(env.extensions->contexts(FacebookSSO::extensionID).isEmpty());
}

// Every row pairs a static call with the function name and the exact argument list the native side
// must receive. Default arguments are spelled out in the expected list, because the native side is
// sent them too.
void TestBridges::nativeFunctions_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<MakeBridge>("make");
    QTest::addColumn<std::function<void()>>("call");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QVariantList>("arguments");
    const auto twitter = MakeBridge([] { return new IOSTwitter; });
    const auto gcm = MakeBridge([] { return new NorvaneGCM; });
    const auto sso = MakeBridge([] { return new FacebookSSO(Config::getInstance()->FACEBOOK_APP_ID); });
    const auto upload = MakeBridge([] { return new IOSUpload; });
    using Call = std::function<void()>;
    // With no text given, one empty string is still passed; the argument list itself is not empty.
    QTest::newRow("sendTweet without text")
        << IOSTwitter::extensionID << twitter << Call([] { IOSTwitter::sendTweet(); }) << "sendTweet"
        << QVariantList { QString("") };
    QTest::newRow("sendTweet") << IOSTwitter::extensionID << twitter
                               << Call([] { IOSTwitter::sendTweet(QStringLiteral("Goal! #kestrana")); }) << "sendTweet"
                               << QVariantList { QStringLiteral("Goal! #kestrana") };
    QTest::newRow("verifyCredentials") << IOSTwitter::extensionID << twitter
                                       << Call([] { IOSTwitter::verifyCredentials(); }) << "verifyCredentials"
                                       << QVariantList {};
    QTest::newRow("cancelNotification") << NorvaneGCM::EXTENSION_ID << gcm
                                        << Call([] { NorvaneGCM::cancelNotification(7); }) << "cancelNotification"
                                        << QVariantList { 7 };
    // Three values are given and six arrive: the defaults add false and two empty strings.
    QTest::newRow("initializeConfig defaults")
        << NorvaneGCM::EXTENSION_ID << gcm << Call([] { NorvaneGCM::initializeConfig("123", "devKey", "devSecret"); })
        << "initializeConfig"
        << QVariantList { QString("123"), QString("devKey"), QString("devSecret"), false, QString(""), QString("") };
    QTest::newRow("enablePush") << NorvaneGCM::EXTENSION_ID << gcm << Call([] { NorvaneGCM::enablePush(true); })
                                << "enablePush" << QVariantList { true };
    QTest::newRow("setForegroundMode") << NorvaneGCM::EXTENSION_ID << gcm
                                       << Call([] { NorvaneGCM::setForegroundMode(); }) << "setForegroundMode"
                                       << QVariantList {};
    // The optional values are sent as three invalid QVariants, so the native function gets four
    // arguments however many the caller gave.
    QTest::newRow("init with the id alone")
        << FacebookSSO::extensionID << sso << Call([] { FacebookSSO::init(QStringLiteral("418365027194653")); })
        << "init" << QVariantList { QString("418365027194653"), QVariant(), QVariant(), QVariant() };
    // The permissions form a single argument that is itself a list, not one argument for each
    // permission.
    QTest::newRow("login") << FacebookSSO::extensionID << sso
                           << Call([] { FacebookSSO::login({ QStringLiteral("email") }); }) << "login"
                           << QVariantList { QStringList { QStringLiteral("email") } };
    // Without parameters the message is a single dot rather than an empty string; the second
    // argument is empty.
    QTest::newRow("invite defaults") << FacebookSSO::extensionID << sso << Call([] { FacebookSSO::invite(); })
                                     << "invite" << QVariantList { QString("."), QString("") };
    QTest::newRow("extendAccessToken") << FacebookSSO::extensionID << sso
                                       << Call([] { FacebookSSO::extendAccessToken(); }) << "extendAccessToken"
                                       << QVariantList {};
    QTest::newRow("uploadPicture") << IOSUpload::extensionID << upload << Call([] {
        IOSUpload::uploadPicture("api.kestrana.com", "/api/v1/members/upload_avatar", "T");
    }) << "uploadPicture"
                                   << QVariantList { QString("api.kestrana.com"),
                                          QString("/api/v1/members/upload_avatar"), QString("T") };
}

void TestBridges::nativeFunctions()
{
    QFETCH(QString, extension);
    QFETCH(MakeBridge, make);
    QFETCH(std::function<void()>, call);
    QFETCH(QString, function);
    QFETCH(QVariantList, arguments);
    TestEnvironment env(noServer());
    env.extensions->addExtension(extension);
    // One instance has to exist before the static call, since the context belongs to the class and
    // comes with its first instance.
    std::unique_ptr<NativeExtensionBridge> bridge(make());
    FakeExtensionContext *context = env.extensions->context(extension);
    // Forgets anything the construction may have called, so that the single call counted below is
    // the one under test.
    context->clearCalls();
    call();
    QCOMPARE(context->calls().size(), 1);
    QCOMPARE(context->calls().first().function, function);
    QCOMPARE(context->calls().first().arguments, arguments);
}

// Without the extension the bridge can still be constructed and called. It makes no context, and
// the tweet is simply dropped, so callers need not ask isSupported() first.
void TestBridges::tweetWithoutTheExtension()
{
    TestEnvironment env(noServer());
    QVERIFY(!IOSTwitter::isSupported());
    IOSTwitter twitter;
    IOSTwitter::sendTweet(QStringLiteral("x"));
    QVERIFY(env.extensions->contexts(IOSTwitter::extensionID).isEmpty());
}

// Only an address whose scheme is fb followed by the application's own id is passed on to the
// native side.
void TestBridges::signOnCallbackForwarding_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("forwarded");
    // Has to match FACEBOOK_APP_ID in Config, from which the test builds its bridge; if the two
    // differ, the first two rows fail.
    const QString appId = QStringLiteral("418365027194653");
    QTest::newRow("own sign-on callback")
        << QStringList { "fb" + appId + "://authorize#access_token=SECRET&expires_in=0" } << true;
    // The first argument decides, and it alone is forwarded; the second is ignored.
    QTest::newRow("first argument counts")
        << QStringList { "fb" + appId + "://authorize", "https://example.org" } << true;
    QTest::newRow("another address") << QStringList { QStringLiteral("https://evil.example/authorize") } << false;
    // It has the right form but another id, so a check for the fb prefix alone would let it
    // through.
    QTest::newRow("another application's callback") << QStringList { QStringLiteral("fb1234://authorize") } << false;
    QTest::newRow("no arguments") << QStringList {} << false;
}

// The invocation arrives while the bridge is alive. On a match the full address is handed over,
// including the part after the # sign.
void TestBridges::signOnCallbackForwarding()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, forwarded);
    TestEnvironment env(noServer());
    env.extensions->addExtension(FacebookSSO::extensionID);
    FacebookSSO sso(Config::getInstance()->FACEBOOK_APP_ID);
    FakeExtensionContext *context = env.extensions->context(FacebookSSO::extensionID);
    env.lifecycle->invoke(arguments);
    if (forwarded) {
        // first() is read only in this branch, which the row with an empty argument list does not
        // reach.
        QCOMPARE(context->functionNames(), QStringList { QStringLiteral("openFacebookURL") });
        QCOMPARE(context->calls().first().arguments, QVariantList { arguments.first() });
    } else {
        QVERIFY(context->calls().isEmpty());
    }
}

// Covers an application that was itself started by the callback. The address is waiting before any
// bridge exists, so the first instance has to pick it up.
void TestBridges::startInvocationForwardedAtFirstInstance()
{
    TestEnvironment env(noServer());
    env.extensions->addExtension(FacebookSSO::extensionID);
    const QString callback = QStringLiteral("fb%1://authorize#code=1").arg(Config::getInstance()->FACEBOOK_APP_ID);
    // Set before the first bridge is built, because the start arguments are looked at during that
    // construction.
    env.lifecycle->setInvocationArguments({ callback });
    FacebookSSO first(Config::getInstance()->FACEBOOK_APP_ID);
    FacebookSSO second(Config::getInstance()->FACEBOOK_APP_ID);
    FakeExtensionContext *context = env.extensions->context(FacebookSSO::extensionID);
    // One call after two constructions: the second instance does not forward the start address
    // again.
    QCOMPARE(context->functionNames(), QStringList { QStringLiteral("openFacebookURL") });
    env.lifecycle->invoke({ callback });
    QCOMPARE(context->calls().size(), 2); // once per invocation, not per instance
}

QTEST_MAIN(TestBridges)
#include "tst_app_bridges.moc"
