/*
 * Exercises the Config singleton: the settings it keeps in an INI file, the signals and events it
 * sends on a change, the server address it builds, and its build and session values. Each test
 * gets a new temporary directory and a reset Config, and the first getInstance() after that reads
 * the settings file and the environment. Files and variables must therefore be prepared before
 * that call, or be followed by another resetForTesting(). Tests read the same INI file through
 * their own QSettings to compare what is stored with what Config holds, while EventLog captures
 * both at the moment of an event.
 */
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "Config.h"
#include "KestranaEvent.h"
#include "Member.h"

namespace {

// Records every application event Config dispatches, together with what Config
// and the settings file say at that moment.
struct EventLog : QObject
{
    // The member is kept as a plain pointer for comparing identity. It does not keep the member
    // alive and is never dereferenced here.
    struct Entry
    {
        KestranaEvent event;
        QString localeAtDispatch;
        QString storedLocaleAtDispatch;
        Member *meAtDispatch = nullptr;
    };
    QList<Entry> entries;
    QString storePath;

    // Connecting goes through getInstance(), so creating a log starts Config if nothing has yet.
    // The tests create it after that start, which keeps events from loading the settings out of
    // the count.
    explicit EventLog(const QString &path)
        : storePath(path)
    {
        connect(Config::getInstance(), &KestranaEventDispatcher::kestranaEvent, this, &EventLog::onEvent);
    }
    // Called while Config is still inside its setter, so the entry shows which of the two, memory
    // or file, has already changed. This is what lets a test check the order of saving, announcing
    // and assigning.
    void onEvent(const KestranaEvent &event)
    {
        Config *c = Config::getInstance();
        entries.append({ event, c->locale(), QSettings(storePath, QSettings::IniFormat).value("locale").toString(),
            c->meObject() });
    }
    int count(const QString &type) const
    {
        return int(
            std::count_if(entries.begin(), entries.end(), [&](const Entry &e) { return e.event.type() == type; }));
    }
};

} // namespace

class TestConfig : public QObject
{
    Q_OBJECT

private:
    // Resetting the pointer deletes the previous directory together with its files, so no settings
    // pass from one test to the next.
    QScopedPointer<QTemporaryDir> m_dir;
    QString m_store;

    // The local QSettings writes its values out when it is destroyed at the end of this method, so
    // the file is complete before Config is started.
    void writeStore(const QVariantMap &values)
    {
        QSettings s(m_store, QSettings::IniFormat);
        for (auto it = values.begin(); it != values.end(); ++it)
            s.setValue(it.key(), it.value());
    }
    // A missing key gives an invalid QVariant, which the isValid() checks depend on.
    QVariant stored(const QString &key) const { return QSettings(m_store, QSettings::IniFormat).value(key); }

private Q_SLOTS:
    // Variables inherited from the shell would change the server address and build values the
    // tests expect, so they are removed once at the start. Test mode keeps standard paths away
    // from the user's real settings.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        qunsetenv("KESTRANA_LOCAL");
        qunsetenv("KESTRANA_CONFIG");
    }

    // Runs before each test and each data row. The new path is set before the reset, so that the
    // next start of Config uses it; a failed check here skips the test.
    void init()
    {
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
        m_store = m_dir->filePath("settings.ini");
        Config::setSettingsFile(m_store);
        Config::resetForTesting();
    }

    // Runs after a failed test as well, so the variables set by the override and local mode tests
    // cannot affect the following ones.
    void cleanup()
    {
        Config::resetForTesting();
        Config::setSettingsFile(QString());
        qunsetenv("KESTRANA_LOCAL");
        qunsetenv("KESTRANA_CONFIG");
    }

    // --- persisted settings ---

    void firstStartWritesTheDefaults()
    {
        // The missing file shows that the reset alone writes nothing; the defaults are stored by
        // the first getInstance() below.
        QVERIFY(!QFile::exists(m_store));
        Config *c = Config::getInstance();

        QCOMPARE(c->defaultLeagueId(), 4);
        QCOMPARE(c->defaultLeagueText(), QString("English Premier League"));
        QCOMPARE(c->goToMatches(), false);
        QCOMPARE(c->locale(), QString("en_US"));

        // Saved on disk, all four, goToMatches included although it equals the starting value.
        QSettings disk(m_store, QSettings::IniFormat);
        QCOMPARE(disk.value("defaultLeagueId").toInt(), 4);
        QCOMPARE(disk.value("defaultLeagueText").toString(), QString("English Premier League"));
        // A missing key would also read as false, so the value check alone could not tell a saved
        // false from one never written.
        QVERIFY(disk.contains("goToMatches"));
        QCOMPARE(disk.value("goToMatches").toBool(), false);
        QCOMPARE(disk.value("locale").toString(), QString("en_US"));
    }

    void storedValuesAreLoaded_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("storedValue");
        QTest::addColumn<QVariant>("expected");

        QTest::newRow("league id") << "defaultLeagueId" << QVariant(7) << QVariant(7);
        // Text that is no number is present and therefore not replaced by the default: the
        // conversion yields 0. Compare the empty value below, which yields the default 4.
        QTest::newRow("league id not a number") << "defaultLeagueId" << QVariant("abc") << QVariant(0);
        QTest::newRow("league text") << "defaultLeagueText" << QVariant("La Liga") << QVariant("La Liga");
        // A setting read back as "" counts as missing: the default is stored in its place.
        QTest::newRow("league text empty") << "defaultLeagueText" << QVariant("") << QVariant("English Premier League");
        QTest::newRow("league id empty") << "defaultLeagueId" << QVariant("") << QVariant(4);
        QTest::newRow("go to matches empty") << "goToMatches" << QVariant("") << QVariant(false);
        QTest::newRow("locale empty") << "locale" << QVariant("") << QVariant("en_US");
        QTest::newRow("go to matches") << "goToMatches" << QVariant(true) << QVariant(true);
        // INI values are text, so the word "false" must be converted by meaning and not count as
        // true for being non-empty.
        QTest::newRow("go to matches as text") << "goToMatches" << QVariant("false") << QVariant(false);
        QTest::newRow("locale") << "locale" << QVariant("id_ID") << QVariant("id_ID");
    }

    void storedValuesAreLoaded()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, storedValue);
        QFETCH(QVariant, expected);
        // Has to come before getInstance(), which reads the file once at its start.
        writeStore({ { key, storedValue } });

        Config *c = Config::getInstance();
        // Reading by name ties the two together: each setting's key in the file is also the name
        // of its Config property.
        const QVariant actual = c->property(key.toLatin1());
        // Compared as text because the file gives back strings while the table holds numbers and
        // booleans; 7 and "7" must count as equal.
        QCOMPARE(actual.toString(), expected.toString());
        // Rows with an empty stored value must also have the default written back, not merely used
        // in memory.
        if (storedValue.toString().isEmpty())
            QCOMPARE(stored(key).toString(), expected.toString());
        // The other three, missing, got their defaults.
        QVERIFY(stored("defaultLeagueId").isValid());
        QVERIFY(stored("defaultLeagueText").isValid());
        QVERIFY(stored("goToMatches").isValid());
        QVERIFY(stored("locale").isValid());
    }

    void onlyARealChangeIsSaved_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("sameValue");
        QTest::addColumn<QVariant>("otherValue");

        // The first value of a row must equal the default of a first start, since the test sets it
        // on a fresh Config and expects no change.
        QTest::newRow("defaultLeagueId") << "defaultLeagueId" << QVariant(4) << QVariant(9);
        QTest::newRow("defaultLeagueText")
            << "defaultLeagueText" << QVariant("English Premier League") << QVariant("Liga 1");
        QTest::newRow("goToMatches") << "goToMatches" << QVariant(false) << QVariant(true);
        QTest::newRow("locale") << "locale" << QVariant("en_US") << QVariant("id_ID");
    }

    void onlyARealChangeIsSaved()
    {
        QFETCH(QString, property);
        QFETCH(QVariant, sameValue);
        QFETCH(QVariant, otherValue);
        Config *c = Config::getInstance();
        // The spy and the log are attached after Config has started, so storing the defaults is
        // not counted as a change.
        QSignalSpy changes(c, &Config::propertyChange);
        EventLog events(m_store);

        // With the file gone, any save would create it again.
        QVERIFY(QFile::remove(m_store));
        // setProperty() returns true only for a declared property that accepts the value. Without
        // this check a misspelt name would create a dynamic property and the test would pass
        // without calling a setter.
        QVERIFY(c->setProperty(property.toLatin1(), sameValue));
        QVERIFY(!QFile::exists(m_store));
        QCOMPARE(changes.count(), 0);
        QCOMPARE(events.entries.size(), 0);

        QVERIFY(c->setProperty(property.toLatin1(), otherValue));
        // The file is back right after the call, so the setter writes at once and does not leave
        // it to a later moment.
        QVERIFY(QFile::exists(m_store));
        QCOMPARE(stored(property).toString(), otherValue.toString());
        QCOMPARE(changes.count(), 1);
        // The signal carries the name, the old value and the new value in that order; for the
        // locale row that is "locale", "en_US", "id_ID".
        QCOMPARE(changes.at(0).at(0).toString(), property);
        QCOMPARE(changes.at(0).at(1).toString(), sameValue.toString());
        QCOMPARE(changes.at(0).at(2).toString(), otherValue.toString());

        // The next start reads the saved value.
        Config::resetForTesting();
        QCOMPARE(Config::getInstance()->property(property.toLatin1()).toString(), otherValue.toString());
    }

    void aFailingStoreKeepsTheValuesInMemory()
    {
        // A store below a plain file can be neither created nor written.
        QFile blocker(m_dir->filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // This replaces the path from init(). The reset after it is needed so that Config starts
        // against the unusable path.
        Config::setSettingsFile(m_dir->filePath("blocker/settings.ini"));
        Config::resetForTesting();

        Config *c = Config::getInstance();
        QCOMPARE(c->defaultLeagueId(), 4);
        QCOMPARE(c->locale(), QString("en_US"));
        c->setGoToMatches(true);
        c->setLocale("id_ID");
        // The setters must take the new value even though it cannot be stored; it then lasts as
        // long as this Config does.
        QCOMPARE(c->goToMatches(), true);
        QCOMPARE(c->locale(), QString("id_ID"));
    }

    // --- events ---

    void localeChangedComesAfterTheSaveAndBeforeTheNewValue()
    {
        Config *c = Config::getInstance();
        EventLog events(m_store);

        // Traced from "en_US" to "id_ID": the file gets "id_ID", the event goes out, and then
        // locale() changes. A listener that needs the new locale must take it from the event's
        // parameters, because locale() still gives the old one.
        c->setLocale("id_ID");
        QCOMPARE(events.entries.size(), 1);
        const EventLog::Entry &e = events.entries.at(0);
        QCOMPARE(e.event.type(), KestranaEvent::LOCALE_CHANGED);
        QCOMPARE(e.event.params().value("locale").toString(), QString("id_ID"));
        QCOMPARE(e.event.bubbles(), false);
        QCOMPARE(e.event.cancelable(), false);
        QCOMPARE(e.localeAtDispatch, QString("en_US"));
        QCOMPARE(e.storedLocaleAtDispatch, QString("id_ID"));
        QCOMPARE(c->locale(), QString("id_ID"));

        // Setting the same locale again must not repeat the event.
        c->setLocale("id_ID");
        QCOMPARE(events.entries.size(), 1);
    }

    void otherSettingsAnnounceNoEvent()
    {
        Config *c = Config::getInstance();
        EventLog events(m_store);
        c->setDefaultLeagueId(8);
        c->setDefaultLeagueText("Serie A");
        c->setGoToMatches(true);
        QCOMPARE(events.entries.size(), 0);
    }

    void profileUpdatedFollowsTheMembersIdentity()
    {
        Config *c = Config::getInstance();
        EventLog events(m_store);
        QSignalSpy meChanged(c, &Config::meChanged);

        Ref<Member> first = ValueObject::create<Member>();
        first->set_first_name("Ana");
        c->setMe(first);
        QCOMPARE(events.count(KestranaEvent::PROFILE_UPDATED), 1);
        // Unlike with the locale, the new member is already in place when the event goes out, so
        // listeners can read it from Config; the event itself carries no parameters.
        QCOMPARE(events.entries.last().meAtDispatch, first.data());
        QVERIFY(events.entries.last().event.params().isEmpty());
        QCOMPARE(meChanged.count(), 1);

        // Setting the same object again is no change, so the count stays at 1.
        c->setMe(first);
        QCOMPARE(events.count(KestranaEvent::PROFILE_UPDATED), 1);

        // A change inside the held member is not a change of Config.
        first->set_time_zone("Asia/Jakarta");
        QCOMPARE(events.count(KestranaEvent::PROFILE_UPDATED), 1);

        // This member has the same contents as the first but is another object. Config compares
        // identity, not fields, so a reloaded profile is announced even when nothing in it
        // differs.
        Ref<Member> reloaded = ValueObject::create<Member>();
        reloaded->set_first_name("Ana");
        reloaded->set_time_zone("Asia/Jakarta");
        c->setMe(reloaded);
        QCOMPARE(events.count(KestranaEvent::PROFILE_UPDATED), 2);
        QCOMPARE(c->meObject(), reloaded.data());

        // An empty reference clears the member. This is announced once, with null already in
        // place, and clearing again is silent. The three announcements are the first member, the
        // reloaded one and the clearing.
        c->setMe({});
        QCOMPARE(events.count(KestranaEvent::PROFILE_UPDATED), 3);
        QCOMPARE(events.entries.last().meAtDispatch, nullptr);
        c->setMe({});
        QCOMPARE(events.count(KestranaEvent::PROFILE_UPDATED), 3);
        QCOMPARE(meChanged.count(), 3);
    }

    void aListenerAddedTwiceIsCalledOnce()
    {
        Config *c = Config::getInstance();
        EventLog events(m_store);
        // The log's constructor has already made this connection, so Qt refuses the second one and
        // returns an invalid connection. Unique connections need a member function as the slot,
        // which is why onEvent is not a lambda.
        QVERIFY(
            !connect(c, &KestranaEventDispatcher::kestranaEvent, &events, &EventLog::onEvent, Qt::UniqueConnection));
        c->setLocale("id_ID");
        QCOMPARE(events.entries.size(), 1);

        disconnect(c, &KestranaEventDispatcher::kestranaEvent, &events, &EventLog::onEvent);
        // The locale really changes here, so an unchanged count shows that the listener is gone
        // and not that there was nothing to announce.
        c->setLocale("en_US");
        QCOMPARE(events.entries.size(), 1);
    }

    // --- server address ---

    void apiUrl_data()
    {
        // Local mode selects both the host and the scheme: https with the public host, plain http
        // with the local one. The port is part of the host text and passes through unchanged.
        QTest::addColumn<bool>("localMode");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("localHost");
        QTest::addColumn<QString>("expected");

        QTest::newRow("production") << false << "api.example.org"
                                    << "127.0.0.1:3000"
                                    << "https://api.example.org/api/v1/";
        QTest::newRow("local") << true << "api.example.org"
                               << "127.0.0.1:3000"
                               << "http://127.0.0.1:3000/api/v1/";
        QTest::newRow("local, test server port") << true << "api.example.org"
                                                 << "127.0.0.1:40123"
                                                 << "http://127.0.0.1:40123/api/v1/";
    }

    void apiUrl()
    {
        QFETCH(bool, localMode);
        QFETCH(QString, host);
        QFETCH(QString, localHost);
        QFETCH(QString, expected);
        Config *c = Config::getInstance();
        QSignalSpy urlChanged(c, &Config::apiUrlChanged);
        c->setBaseUrl(host);
        c->setBaseUrlLocal(localHost);
        c->setLocalMode(localMode);
        QCOMPARE(c->apiUrl(), expected);
        // baseUrl() returns whichever host is in effect, while baseUrlLocal() gives the local one
        // in either mode.
        QCOMPARE(c->baseUrl(), localMode ? localHost : host);
        // Just a minimum is required, because how many of the three setters bring a real change
        // depends on the row: switching local mode to false on a fresh Config changes nothing.
        QVERIFY(urlChanged.count() >= 1);
    }

    void buildValuesComeFromTheConfigurationFile()
    {
        // With no override set, these are the bundled values; changing them in the configuration
        // file means changing them here too.
        Config *c = Config::getInstance();
        QCOMPARE(c->localMode(), false);
        QCOMPARE(c->apiUrl(), QString("https://api.kestrana.com/api/v1/"));
        QCOMPARE(c->baseUrlLocal(), QString("127.0.0.1:3000"));
        QCOMPARE(c->isStoreVersion(), true);
        QCOMPARE(c->matchStartSecondsBuffer(), 10.0);
        QCOMPARE(c->uploadPath(), QString("/api/v1/members/upload_avatar"));

        // The keys and ids below are checked for their form and not their value, so replacing one
        // with another of the same shape keeps the test passing.
        const QRegularExpression key("^[A-Z0-9]{20}$");
        for (const QString &k :
            { c->FLURRY_KEY_IOS, c->FLURRY_KEY_IOS_STORE, c->FLURRY_KEY_ANDROID, c->FLURRY_KEY_ANDROID_STORE })
            QVERIFY2(key.match(k).hasMatch(), qPrintable(k));
        QVERIFY(QRegularExpression("^[0-9]{15}$").match(c->FACEBOOK_APP_ID).hasMatch());
        QVERIFY(QRegularExpression("^[0-9]{9}$").match(c->ITUNES_APP_ID).hasMatch());
        QVERIFY(QRegularExpression("^[a-z]+(\\.[a-z]+)+$").match(c->GOOGLE_PLAY_APP_ID).hasMatch());
        QVERIFY(c->SITE_URL.startsWith("http://"));
        QCOMPARE(c->FACEBOOK_DEV_EMAIL, QString("fan@kestrana.local"));
        QCOMPARE(c->FACEBOOK_DEV_ACCESS_TOKEN, QString("DEVFBTOKEN-kestrana-local"));
    }

    void anOverrideFileReplacesSingleValues()
    {
        const QString path = m_dir->filePath("override.ini");
        {
            // The inner block ends the life of this QSettings, which writes the file before Config
            // is told to read it.
            QSettings o(path, QSettings::IniFormat);
            o.setValue("server/host", "staging.example.org");
            o.setValue("facebook/appId", "111111111111111");
            o.setValue("build/storeVersion", false);
        }
        // The variable is looked at when Config starts, so it must be set before the reset and the
        // following getInstance().
        qputenv("KESTRANA_CONFIG", path.toLocal8Bit());
        Config::resetForTesting();
        Config *c = Config::getInstance();
        QCOMPARE(c->apiUrl(), QString("https://staging.example.org/api/v1/"));
        QCOMPARE(c->FACEBOOK_APP_ID, QString("111111111111111"));
        QCOMPARE(c->isStoreVersion(), false);
        // Keys the override lacks keep the bundled values.
        QCOMPARE(c->baseUrlLocal(), QString("127.0.0.1:3000"));
        QCOMPARE(c->FACEBOOK_DEV_EMAIL, QString("fan@kestrana.local"));
    }

    void aMissingOverrideFileIsIgnored()
    {
        // The path points into the temporary directory but is never created; Config must start as
        // if no override had been named.
        qputenv("KESTRANA_CONFIG", m_dir->filePath("nothing-here.ini").toLocal8Bit());
        Config::resetForTesting();
        QCOMPARE(Config::getInstance()->apiUrl(), QString("https://api.kestrana.com/api/v1/"));
    }

    void localModeFromTheEnvironment()
    {
        qputenv("KESTRANA_LOCAL", "1");
        Config::resetForTesting();
        QCOMPARE(Config::getInstance()->localMode(), true);
        QCOMPARE(Config::getInstance()->apiUrl(), QString("http://127.0.0.1:3000/api/v1/"));
    }

    // --- session ---

    void platformDetection_data()
    {
        QTest::addColumn<QString>("platformText");
        QTest::addColumn<QString>("expected");
        QTest::newRow("iOS") << "IOS 7.0"
                             << "IOS";
        QTest::newRow("Android") << "AND 4.4"
                                 << "ANDROID";
        QTest::newRow("QNX") << "QNX 2.1"
                             << "QNX";
        QTest::newRow("iOS wins over Android") << "AND IOS"
                                               << "IOS";
        QTest::newRow("none leaves it as it was") << "DESKTOP 6.1"
                                                  << "QNX";
    }

    void platformDetection()
    {
        QFETCH(QString, platformText);
        QFETCH(QString, expected);
        Config *c = Config::getInstance();
        // Gives the system a known earlier value. The last row expects it to survive a text that
        // names no known system, and the result would otherwise depend on Config's starting value.
        c->getOS("QNX");
        c->getOS(platformText);
        QCOMPARE(c->os(), expected);
    }

    void profilePictureFollowsTheSocialNetworkUserId_data()
    {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("expected");
        QTest::newRow("digits") << "100004321"
                                << "https://graph.facebook.com/100004321/picture?type=square";
        // The id must not be able to change the URL's structure: "/" becomes %2F, "?" becomes %3F
        // and "#" becomes %23, while the dots stay as they are.
        QTest::newRow("path characters stay one segment")
            << "1/../x?y#z"
            << "https://graph.facebook.com/1%2F..%2Fx%3Fy%23z/picture?type=square";
        QTest::newRow("no user") << ""
                                 << "";
    }

    void profilePictureFollowsTheSocialNetworkUserId()
    {
        QFETCH(QString, userId);
        QFETCH(QString, expected);
        Config *c = Config::getInstance();
        // Starting from another id makes each row a real change, the empty one included, so
        // exactly one propertyChange can be expected.
        c->setFacebookUserId("seed");
        QSignalSpy changes(c, &Config::propertyChange);
        c->setFacebookUserId(userId);
        QCOMPARE(c->facebookUserId(), userId);
        // The picture URL is derived from the id, and an empty id gives an empty URL instead of
        // one with a gap in its path.
        QCOMPARE(c->facebookProfilePictureURL(), expected);
        QCOMPARE(changes.count(), 1);
        c->setFacebookUserId(userId);
        QCOMPARE(changes.count(), 1);
    }

    void sessionStartsEmpty()
    {
        Config *c = Config::getInstance();
        // Checks for null and not merely empty, so a token never set stays distinct from one set
        // to "".
        QVERIFY(c->apiToken().isNull());
        QCOMPARE(c->user_id(), 0);
        QVERIFY(c->me().isNull());
        QVERIFY(c->mobileParameter().isNull());
        QCOMPARE(c->firstRun(), true);
        QCOMPARE(c->ios4(), false);
    }
};

// Config needs no windows, so the tests run on a QCoreApplication and work without a display.
QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
