/*
 * Checks the desktop side of the platform services: the encrypted store, the social network, the
 * analytics log, native extensions, lifecycle, URL opener and device info. Every test runs in a
 * new temporary folder, and store tests open further stores on the same folders to play later
 * starts of the program. Tests that go through Platform::instance() share that one object, which
 * is reset after each test so that a fake installed by one does not reach the next. Social answers
 * come through callbacks, some inside the call and some later, so tests gather them in lists and
 * wait where needed.
 */
#include "DesktopAnalytics.h"
#include "DesktopAppLifecycle.h"
#include "DesktopDeviceInfo.h"
#include "DesktopExtensionRegistry.h"
#include "DesktopSecureStore.h"
#include "DesktopSocialNetwork.h"
#include "DesktopUrlOpener.h"
#include "DevServer.h"
#include "FakeExtensionRegistry.h"
#include "FakeSocialNetwork.h"
#include "Platform.h"
#include "PlatformLog.h"
#include "Timers.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The e-mail and token must equal the account a DesktopSocialNetwork has by default: the session
// tests set no account and still expect these two back.
const QString devEmail = QStringLiteral("fan@kestrana.local");
const QString devToken = QStringLiteral("DEVFBTOKEN-kestrana-local");
const QString appId = QStringLiteral("482910375561204");

// The mask leaves only the permission bits. A failed stat gives mode_t(-1), which equals no
// expected mode, so a missing file fails the comparison. Links are followed, so a link gives the
// mode of its target.
mode_t fileMode(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return mode_t(-1);
    return st.st_mode & 07777;
}

// A file that is missing or cannot be opened looks the same as an empty one, so tests that depend
// on the content check its size or compare it with known bytes.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates in place, which leaves the permissions of an existing file as they were; a test that
// needs another mode has to set it separately.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Collects the answers of one or more calls in the order they come. The callback holds a pointer
// to this object, so it must neither move nor end while an answer can still arrive. The context
// passed beside it in these tests is the test object, which does not end with the local variable.
struct Answers
{
    QList<SocialNetworkResult> results;
    SocialNetworkCallback callback()
    {
        return [this](const SocialNetworkResult &r) { results.append(r); };
    }
};

} // namespace

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // The encrypted store
    void secureStore_roundTrip_data();
    void secureStore_roundTrip();
    void secureStore_itemsSurviveNewInstance();
    void secureStore_damagedFileReadsAbsent_data();
    void secureStore_damagedFileReadsAbsent();
    void secureStore_keyFileIsOwnerOnly();
    void secureStore_exposedKeyIsNotUsed_data();
    void secureStore_exposedKeyIsNotUsed();
    void secureStore_keyReadFailureKeepsTheSession();
    void secureStore_copiedDataFolderOpensNothing();
    void secureStore_keyBesideItemsIsMovedApart();
    void secureStore_twoFirstStartsAgreeOnOneKey();
    void secureStore_keyBeingWrittenIsNotReplaced();

    // The desktop social network
    void social_silentSession_data();
    void social_silentSession();
    void social_webLogin_data();
    void social_webLogin();
    void social_logoutEndsSessionAndPendingLogin();
    void social_answerDroppedWhenContextGone();
    void social_configuredAccount();
    void social_friendQueryPages_data();
    void social_friendQueryPages();
    void social_graphFailures_data();
    void social_graphFailures();
    void social_fakeDrivesLoginSheet();

    // The analytics log
    void analytics_lineFormat();
    void analytics_noSecretsInFile_data();
    void analytics_noSecretsInFile();

    // Native extensions
    void extensions_desktopHasOnlyTheSignOnStandIn();
    void extensions_fakeRecordsCallsAndPassesStatus();

    // Lifecycle, URLs, device, registry
    void lifecycle_invocationArguments_data();
    void lifecycle_invocationArguments();
    void lifecycle_activationCrossingsOnly();
    void urlOpener_schemes_data();
    void urlOpener_schemes();
    void urlOpener_systemMessagesShowOnlyTheHost();
    void quietLogging_keepsInfoOffAndWarningsOn();
    void device_desktopIsNotAPhone();
    void registry_installAndReset();

private:
    // Items go below m_dir itself and the key into this subfolder. Nothing creates it beforehand:
    // the store has to make it when it first writes a key.
    QString keyFolder() const { return m_dir->filePath(QStringLiteral("config")); }
    // Stores one item, "facebookProfile"; gives the key file's path and its key.
    QByteArray sealOneItem(const QByteArray &value, QString *keyPath)
    {
        // The store ends with this function, so callers meet the sealed item the way a later start
        // of the program would. If the write fails, the result is empty and keyPath is left alone.
        DesktopSecureStore store(m_dir->path(), keyFolder());
        if (!store.setItem(QStringLiteral("facebookProfile"), value))
            return {};
        *keyPath = store.keyFilePath();
        return readAll(*keyPath);
    }

    // Held by pointer because each test needs a new folder; dropping it deletes the folder with
    // the keys and items in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QDateTime m_now;
};

namespace {
// Timers whose clock stands still at the moment given; none of them fires.
class StillTimers : public Timers
{
public:
    // The moment is fixed on construction, in milliseconds since the epoch, the unit in which
    // nowMs() is asked.
    explicit StillTimers(const QDateTime &now)
        : m_nowMs(now.toMSecsSinceEpoch())
    {
    }
    Id start(int, QObject *, std::function<void()>) override { return 0; }
    void cancel(Id) override { }
    qint64 nowMs() const override { return m_nowMs; }

private:
    qint64 m_nowMs;
};
} // namespace

void TestPlatform::initTestCase()
{
    // Moves the standard locations to ones kept for tests. analytics_lineFormat deletes and writes
    // the log in the default place, which would otherwise be the log of the user running the
    // tests. It must happen before such a path is asked for.
    QStandardPaths::setTestModeEnabled(true);
    m_now = QDateTime(QDate(2014, 5, 11), QTime(15, 0), Qt::UTC);
}

void TestPlatform::init()
{
    // Runs before each test function and also before each data row, so no row finds a key or an
    // item of the row before it.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestPlatform::cleanup()
{
    // The platform object lives as long as the process, so what a test installed in it must be
    // dropped here.
    Platform::instance()->reset();
    m_dir.reset();
}

// --- The encrypted store -------------------------------------------------------------------------

void TestPlatform::secureStore_roundTrip_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("session record") << QByteArray(R"({"accessToken":"EAAB1234secret","accessExpires":"1700000000"})");
    // The store has to tell an empty value from a missing one: this must come back as an optional
    // that holds an empty array.
    QTest::newRow("empty value is present") << QByteArray("");
    // The length is given because the constructor would otherwise stop at the first zero byte and
    // make an empty array. The 8 bytes are four control or high bytes and the four letters.
    QTest::newRow("binary with zero bytes") << QByteArray("\0\x01\xff\0tail", 8);
    // 200 * 1024 is 204800 bytes.
    QTest::newRow("large") << QByteArray(200 * 1024, 'x');
}

void TestPlatform::secureStore_roundTrip()
{
    QFETCH(QByteArray, value);
    DesktopSecureStore store(m_dir->path(), keyFolder());
    QVERIFY(store.setItem(QStringLiteral("facebookProfile"), value));

    // Read back through the same store; secureStore_itemsSurviveNewInstance covers a read by
    // another one.
    const auto back = store.getItem(QStringLiteral("facebookProfile"));
    QVERIFY(back.has_value());
    QCOMPARE(*back, value);

    // Really sealed: the file neither holds the value nor repeats itself for the same value.
    const QString path = store.itemFilePath(QStringLiteral("facebookProfile"));
    const QByteArray first = readAll(path);
    QVERIFY(!first.isEmpty());
    // Every array contains the empty one, and a very short value could turn up in sealed bytes by
    // chance, so the search is made from 8 bytes on. At most the first 32 bytes are looked for,
    // which suffices for the large value.
    if (value.size() >= 8)
        QVERIFY(!first.contains(value.left(qMin<qsizetype>(value.size(), 32))));
    // The name of the item is not to be read from the folder listing either.
    QVERIFY(!path.contains(QLatin1String("facebookProfile")));
    QVERIFY(store.setItem(QStringLiteral("facebookProfile"), value));
    QVERIFY(readAll(path) != first);
    QCOMPARE(fileMode(path), mode_t(0600));

    // A name never stored gives no value at all, unlike the empty value above.
    QVERIFY(!store.getItem(QStringLiteral("other")).has_value());
}

void TestPlatform::secureStore_itemsSurviveNewInstance()
{
    {
        // The inner block ends this store before the next is made, so what the next one finds can
        // only come from disk.
        DesktopSecureStore store(m_dir->path(), keyFolder());
        QVERIFY(store.setItem(QStringLiteral("facebookProfile"), "one"));
        QVERIFY(store.setItem(QStringLiteral("second"), "two"));
    }
    {
        DesktopSecureStore store(m_dir->path(), keyFolder());
        QCOMPARE(store.getItem(QStringLiteral("facebookProfile")).value_or("absent"), QByteArray("one"));
        QVERIFY(store.removeItem(QStringLiteral("facebookProfile")));
        // Removing what is not there counts as success, so a caller need not look first.
        QVERIFY(store.removeItem(QStringLiteral("never stored")));
    }
    // A third instance shows that the removal reached the disk and touched only the one item.
    DesktopSecureStore store(m_dir->path(), keyFolder());
    QVERIFY(!store.getItem(QStringLiteral("facebookProfile")).has_value());
    QCOMPARE(store.getItem(QStringLiteral("second")).value_or("absent"), QByteArray("two"));
}

void TestPlatform::secureStore_damagedFileReadsAbsent_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("flipped ciphertext byte") << "cipher";
    QTest::newRow("flipped nonce byte") << "nonce";
    QTest::newRow("truncated") << "truncate";
    QTest::newRow("empty file") << "empty";
    QTest::newRow("foreign content") << "foreign";
    // This file is undamaged and sealed with the right key, yet it must not open under another
    // name. The sealing therefore has to depend on the item's name as well as on the key.
    QTest::newRow("another item's file copied over it") << "swap";
}

void TestPlatform::secureStore_damagedFileReadsAbsent()
{
    QFETCH(QString, damage);
    DesktopSecureStore store(m_dir->path(), keyFolder());
    QVERIFY(store.setItem(QStringLiteral("facebookProfile"), R"({"accessToken":"EAAB"})"));
    QVERIFY(store.setItem(QStringLiteral("other"), "other value"));
    const QString path = store.itemFilePath(QStringLiteral("facebookProfile"));
    QByteArray bytes = readAll(path);
    // Makes sure that the positions used below, index 6, the third byte from the end and the cut
    // at 20, lie inside the file. The plain value alone has just 22 bytes.
    QVERIFY(bytes.size() > 60);

    // Each flip changes a single bit: 0x01 the lowest one of a byte near the end, 0x80 the highest
    // one of a byte near the start. One bit is enough to make the item unreadable.
    if (damage == "cipher")
        bytes[bytes.size() - 3] = char(bytes.at(bytes.size() - 3) ^ 0x01);
    else if (damage == "nonce")
        bytes[6] = char(bytes.at(6) ^ 0x80);
    else if (damage == "truncate")
        bytes.truncate(20);
    else if (damage == "empty")
        bytes.clear();
    else if (damage == "foreign")
        bytes = QByteArray(300, '\x5a');
    else if (damage == "swap")
        bytes = readAll(store.itemFilePath(QStringLiteral("other")));
    QVERIFY(writeAll(path, bytes));

    // Asked of the store that wrote the item: it must go to the file and not answer from a value
    // it remembers.
    QVERIFY(!store.getItem(QStringLiteral("facebookProfile")).has_value());
    DesktopSecureStore fresh(m_dir->path(), keyFolder());
    QVERIFY(!fresh.getItem(QStringLiteral("facebookProfile")).has_value());
    // The damage stays with the one item, and a new write mends it.
    QCOMPARE(fresh.getItem(QStringLiteral("other")).value_or("absent"), QByteArray("other value"));
    QVERIFY(fresh.setItem(QStringLiteral("facebookProfile"), "again"));
    QCOMPARE(fresh.getItem(QStringLiteral("facebookProfile")).value_or("absent"), QByteArray("again"));
}

void TestPlatform::secureStore_keyFileIsOwnerOnly()
{
    DesktopSecureStore store(m_dir->path(), keyFolder());
    // Making a store creates no key file; the first write does. A later test relies on this when
    // it asks a store for the path and then creates the file itself.
    QVERIFY(!QFile::exists(store.keyFilePath()));
    QVERIFY(store.setItem(QStringLiteral("facebookProfile"), "x"));
    QCOMPARE(fileMode(store.keyFilePath()), mode_t(0600));
    // The file holds the 32 bytes of the key and nothing around them.
    QCOMPARE(QFileInfo(store.keyFilePath()).size(), qint64(32));
}

void TestPlatform::secureStore_exposedKeyIsNotUsed_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("keySize");
    QTest::addColumn<bool>("symlink");
    // The modes are octal, and each of these three has just one bit more than 0600: group read,
    // others read, group write. A single such bit must be enough to reject a key whose content is
    // sound.
    QTest::newRow("group-readable") << 0640 << 32 << false;
    QTest::newRow("world-readable") << 0604 << 32 << false;
    QTest::newRow("group-writable") << 0620 << 32 << false;
    // Here the mode is right and the length is not: 16 of the 32 bytes.
    QTest::newRow("owner-only but cut short") << 0600 << 16 << false;
    QTest::newRow("a symlink") << 0600 << 32 << true;
    QTest::newRow("empty, left by a start long ago") << 0600 << 0 << false;
}

void TestPlatform::secureStore_exposedKeyIsNotUsed()
{
    QFETCH(int, mode);
    QFETCH(int, keySize);
    QFETCH(bool, symlink);
    QString keyPath;
    // An item is sealed under the old key first, so the test can see both that it no longer opens
    // and that its file is removed.
    const QByteArray oldKey = sealOneItem("sealed with the old key", &keyPath);
    if (symlink) {
        // A link to a sound key elsewhere is still not the store's own key file.
        const QString target = m_dir->filePath(QStringLiteral("elsewhere.key"));
        // The target keeps its 32 bytes and its mode, so the link itself is the only reason left
        // to reject the key.
        QVERIFY(QFile::rename(keyPath, target));
        QVERIFY(QFile::link(target, keyPath));
    } else {
        // left(32) writes the whole key back, left(16) half of it and left(0) nothing. In the rows
        // about modes the content is thus still the true key.
        QVERIFY(writeAll(keyPath, oldKey.left(keySize)));
        QCOMPARE(::chmod(QFile::encodeName(keyPath).constData(), mode_t(mode)), 0);
        // A new empty key file counts as one that another process is about to fill and is waited
        // for, as secureStore_keyBeingWrittenIsNotReplaced shows. Only age makes it a leftover
        // that may be replaced.
        if (keySize == 0) {
            // An hour old: no process is still writing it.
            const struct timespec hourAgo[2] = { { ::time(nullptr) - 3600, 0 }, { ::time(nullptr) - 3600, 0 } };
            // Sets the access and the modification time 3600 seconds back.
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(keyPath).constData(), hourAgo, 0), 0);
        }
    }

    DesktopSecureStore store(m_dir->path(), keyFolder());
    // This read alone has to reject the old key; the checks that follow look at what it left on
    // disk before anything is written.
    QVERIFY(!store.getItem(QStringLiteral("facebookProfile")).has_value());
    QCOMPARE(fileMode(keyPath), mode_t(0600));
    // The new key stands at the same path. In the symlink row reading follows a link, so bytes
    // that differ from the old key also show that the old target is no longer what the path leads
    // to.
    const QByteArray newKey = readAll(keyPath);
    QCOMPARE(newKey.size(), 32);
    QVERIFY(newKey != oldKey);
    // The items of the old key are gone from the disk too.
    QCOMPARE(QDir(m_dir->filePath(QStringLiteral("securestore"))).entryList(QDir::Files).size(), 0);
    QVERIFY(store.setItem(QStringLiteral("facebookProfile"), "new"));
    // Opened by another instance, so the new item and the new key must both be on disk and fit
    // together.
    QCOMPARE(
        DesktopSecureStore(m_dir->path(), keyFolder()).getItem(QStringLiteral("facebookProfile")).value_or("absent"),
        QByteArray("new"));
}

void TestPlatform::secureStore_keyReadFailureKeepsTheSession()
{
    // A key that cannot be read at the moment is not a bad key. If the store took it for one, it
    // would replace the key and delete the items, and a passing shortage would sign the member
    // out.
    QString keyPath;
    const QByteArray key = sealOneItem("signed in", &keyPath);
    {
        // No file descriptor left: the lowest free one becomes the limit.
        struct rlimit saved;
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &saved), 0);
        // dup gives the lowest free number, so every number below it is in use. With 0 to 6 open
        // it gives 7; once that is closed again, a limit of 7 allows only 0 to 6, and the next
        // open fails.
        const int lowest = ::dup(0);
        QVERIFY(lowest >= 0);
        ::close(lowest);
        struct rlimit tight = saved;
        tight.rlim_cur = rlim_t(lowest);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &tight), 0);
        DesktopSecureStore store(m_dir->path(), keyFolder());
        // The result is kept and checked only after the limit is restored. A failing check returns
        // from the function, and the rest of the run would be left without file descriptors.
        const bool read = store.getItem(QStringLiteral("facebookProfile")).has_value();
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &saved), 0);
        QVERIFY(!read);
    }
    // The same key is still there, and with the normal limit the item opens again.
    QCOMPARE(readAll(keyPath), key);
    QCOMPARE(
        DesktopSecureStore(m_dir->path(), keyFolder()).getItem(QStringLiteral("facebookProfile")).value_or("absent"),
        QByteArray("signed in"));
}

void TestPlatform::secureStore_copiedDataFolderOpensNothing()
{
    // The data folder and the key folder lie side by side here, so that a copy of the first does
    // not take in the second.
    const QString data = m_dir->filePath(QStringLiteral("data"));
    DesktopSecureStore store(data, keyFolder());
    QVERIFY(store.setItem(QStringLiteral("facebookProfile"), "signed in"));
    QVERIFY(!store.keyFilePath().startsWith(data));

    // The whole data folder, copied to another installation with its own config folder.
    const QString copy = m_dir->filePath(QStringLiteral("copy"));
    QVERIFY(QDir().mkpath(copy + QStringLiteral("/securestore")));
    // The two loops together copy the items in the subfolder and any file directly in the data
    // folder. A key kept in either place would come along and make the last check fail.
    const QDir items(data + QStringLiteral("/securestore"));
    for (const QString &f : items.entryList(QDir::Files))
        QVERIFY(QFile::copy(items.filePath(f), copy + QStringLiteral("/securestore/") + f));
    for (const QString &f : QDir(data).entryList(QDir::Files))
        QVERIFY(QFile::copy(QDir(data).filePath(f), QDir(copy).filePath(f)));
    // The items are found in the usual layout, but the key folder is a new one without the key
    // that sealed them.
    DesktopSecureStore other(copy, m_dir->filePath(QStringLiteral("otherconfig")));
    QVERIFY(!other.getItem(QStringLiteral("facebookProfile")).has_value());
}

void TestPlatform::secureStore_keyBesideItemsIsMovedApart()
{
    // A store of an earlier version: the key beside the items.
    {
        // Giving one folder for both purposes puts the key file directly beside the items' folder.
        DesktopSecureStore old(m_dir->path(), m_dir->path());
        QVERIFY(old.setItem(QStringLiteral("facebookProfile"), "signed in"));
    }
    // Same items, another key folder: the store must take the old key over and not make a new one,
    // or the session would be lost. The old file must be gone afterwards, and the moved one must
    // be readable by the owner only.
    DesktopSecureStore store(m_dir->path(), keyFolder());
    QCOMPARE(store.getItem(QStringLiteral("facebookProfile")).value_or("absent"), QByteArray("signed in"));
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("securestore.key"))));
    QCOMPARE(fileMode(store.keyFilePath()), mode_t(0600));
}

// --- The desktop social network ------------------------------------------------------------------

// Two processes that open the store for the first time at the same moment each
// seal an item: both items open afterwards, under the one key both used.
void TestPlatform::secureStore_twoFirstStartsAgreeOnOneKey()
{
    // The path of a small helper program, put in by the build. It takes the data folder, the key
    // folder, an item's name and value, and the path of the gate file.
    const QString peer = QStringLiteral(KESTRANA_SECURESTORE_PEER);
    // The number of rounds can be set from outside. Unset, zero, negative or not a number all end
    // at 100.
    const int rounds = qEnvironmentVariableIntValue("KESTRANA_SECURESTORE_ROUNDS") > 0
        ? qEnvironmentVariableIntValue("KESTRANA_SECURESTORE_ROUNDS")
        : 100;
    for (int round = 0; round < rounds; ++round) {
        // A race shows itself only in some runs, so it is tried many times, each time with new
        // folders, because only a first start creates a key.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString data = dir.filePath(QStringLiteral("data"));
        const QString keys = dir.filePath(QStringLiteral("config"));
        // Held while the peers start; both go when it is let go.
        const QString gatePath = dir.filePath(QStringLiteral("gate"));
        QVERIFY(writeAll(gatePath, {}));
        // O_CLOEXEC matters: a flock belongs to the open file and not to the process, so a
        // descriptor inherited by a peer would keep the gate shut after it is closed here.
        const int gate = ::open(QFile::encodeName(gatePath).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(gate >= 0 && ::flock(gate, LOCK_EX) == 0);
        QProcess first;
        QProcess second;
        first.start(peer, { data, keys, QStringLiteral("first"), QStringLiteral("one"), gatePath });
        second.start(peer, { data, keys, QStringLiteral("second"), QStringLiteral("two"), gatePath });
        for (QProcess *p : { &first, &second }) {
            QVERIFY(p->waitForStarted());
            // The line may already be in the buffer when this is reached. Waiting for new data
            // would then time out, as the peer writes nothing more while it stands at the gate.
            QVERIFY(p->canReadLine() || p->waitForReadyRead());
            QCOMPARE(p->readLine().trimmed(), QByteArray("ready"));
        }
        ::close(gate);
        for (QProcess *p : { &first, &second }) {
            QVERIFY(p->waitForFinished());
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            // The error output of the peer becomes the message of the test, which would otherwise
            // show only an exit code.
            QVERIFY2(p->exitCode() == 0, qPrintable(QString::fromLocal8Bit(p->readAllStandardError())));
        }
        // If each peer had made its own key, only the one that remained on disk would count, and
        // the item sealed with the other would come back as lost.
        DesktopSecureStore store(data, keys);
        QCOMPARE(store.getItem(QStringLiteral("first")).value_or("lost"), QByteArray("one"));
        QCOMPARE(store.getItem(QStringLiteral("second")).value_or("lost"), QByteArray("two"));
    }
}

// An empty key file that another process has just made and is about to fill is
// that process's key: waited for, never replaced.
void TestPlatform::secureStore_keyBeingWrittenIsNotReplaced()
{
    for (int round = 0; round < 20; ++round) {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString data = dir.filePath(QStringLiteral("data"));
        const QString keys = dir.filePath(QStringLiteral("config"));
        // The store has not written anything yet, so the folder for the key file must be made by
        // hand.
        QVERIFY(QDir().mkpath(keys));
        DesktopSecureStore store(data, keys);
        const QByteArray keyPath = QFile::encodeName(store.keyFilePath());
        // O_EXCL makes the open fail if the store had already made a key. The descriptor stays
        // open and the file empty, which is the state another process leaves between creating its
        // key and filling it.
        const int fd = ::open(keyPath.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        QVERIFY(fd >= 0);
        // The loop below sets all 32 bytes, so the uninitialized buffer is never read as it was.
        QByteArray theirs(32, Qt::Uninitialized);
        for (char &c : theirs)
            c = char(QRandomGenerator::global()->bounded(256));
        // The other process fills the file once the store has looked at it and found it empty.
        const int looked = ::inotify_init1(IN_CLOEXEC);
        QVERIFY(looked >= 0);
        // The event comes when a descriptor that was opened for reading only is closed, which here
        // means that the store has looked. The write descriptor of this test does not cause it.
        // The watch must stand before setItem begins, or the first look could be missed.
        QVERIFY(::inotify_add_watch(looked, keyPath.constData(), IN_CLOSE_NOWRITE) >= 0);
        // A thread of its own is needed, as setItem keeps this one busy while it waits for the
        // key. The wait in poll ends after 10 seconds at the latest, so join() returns even if the
        // store never looks.
        std::thread writer([&] {
            struct pollfd wait = { looked, POLLIN, 0 };
            (void)::poll(&wait, 1, 10000);
            (void)!::write(fd, theirs.constData(), size_t(theirs.size()));
            ::close(fd);
        });
        // Kept and checked only after the join: a check that fails here would return with the
        // thread still joinable, and its destructor would end the whole program.
        const bool sealed = store.setItem(QStringLiteral("facebookProfile"), "signed in");
        writer.join();
        ::close(looked);
        QVERIFY(sealed);
        // The file still holds the bytes written by the other side, and the next line shows that
        // the item was sealed with exactly these.
        QCOMPARE(readAll(store.keyFilePath()), theirs);
        QCOMPARE(DesktopSecureStore(data, keys).getItem(QStringLiteral("facebookProfile")).value_or("lost"),
            QByteArray("signed in"));
    }
}

void TestPlatform::social_silentSession_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QDateTime>("expires");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("errorCode");

    // Must be the same moment as m_now, which the still clock of the test gives; the expiry times
    // of the rows are counted from it.
    const QDateTime now(QDate(2014, 5, 11), QTime(15, 0), Qt::UTC);
    QTest::newRow("stored token, no expiry") << devToken << QDateTime() << true << QString();
    QTest::newRow("stored token, expires later") << devToken << now.addSecs(60) << true << QString();
    QTest::newRow("stored token, expired") << devToken << now.addSecs(-1) << false << "190";
    // The token is valid only before its expiry: 60 seconds ahead opens, one second past does not,
    // and neither does the moment itself.
    QTest::newRow("stored token, expires this instant") << devToken << now << false << "190";
    QTest::newRow("token of another account") << "EAABforeign" << QDateTime() << false << "190";
    // Without a token the session fails with no error code, which sets a member who never signed
    // in apart from one whose token is refused with 190.
    QTest::newRow("no stored token") << QString() << QDateTime() << false << QString();
}

void TestPlatform::social_silentSession()
{
    QFETCH(QString, token);
    QFETCH(QDateTime, expires);
    QFETCH(bool, opens);
    QFETCH(QString, errorCode);

    DesktopSocialNetwork social;
    // Expiry is judged by this clock and not by the real one, whose date would make every fixed
    // expiry in the rows a past one.
    const StillTimers timers(m_now);
    social.setTimers(&timers);
    QSignalSpy sheet(&social, &SocialNetwork::webLoginRequested);
    Answers answers;
    social.openSession(appId, token, expires, this, answers.callback());
    // Callers may still be setting themselves up when openSession returns, so even a refusal known
    // at once has to wait for the event loop.
    QVERIFY2(answers.results.isEmpty(), "the answer must not arrive inside the call");
    QTRY_COMPARE(answers.results.size(), 1);

    const SocialNetworkResult &r = answers.results.first();
    QCOMPARE(r.succeeded(), opens);
    QCOMPARE(r.errorCode, errorCode);
    QCOMPARE(social.hasSession(), opens);
    QCOMPARE(social.sessionUser().email, opens ? devEmail : QString());
    QCOMPARE(social.accessToken(), opens ? devToken : QString());
    // The id is asked for only where the session opens; in the other rows the condition holds by
    // its first half.
    QVERIFY(!opens || !social.sessionUser().id.isEmpty());
    // Never the sheet for a silent session.
    QCOMPARE(sheet.size(), 0);
    QVERIFY(!social.webLoginPending());
}

void TestPlatform::social_webLogin_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("member signs in") << true;
    QTest::newRow("member cancels") << false;
}

void TestPlatform::social_webLogin()
{
    QFETCH(bool, accept);
    DesktopSocialNetwork social;
    QSignalSpy requested(&social, &SocialNetwork::webLoginRequested);
    QSignalSpy pendingChanged(&social, &SocialNetwork::webLoginPendingChanged);
    Answers answers;

    // Unlike openSession, this acts inside the call: the request for the sheet is out and the
    // login pending when it returns. The answer waits for the member.
    social.webLogin({ QStringLiteral("email") }, this, answers.callback());
    QCOMPARE(requested.size(), 1);
    QVERIFY(social.webLoginPending());
    QCOMPARE(social.property("webLoginPending").toBool(), true); // what the sheet binds to
    QCOMPARE(social.webLoginPermissions(), QStringList { QStringLiteral("email") });
    QVERIFY(answers.results.isEmpty());

    // Called by name, the way the sheet reaches it, so both methods must stay known to the
    // meta-object system. The answer has already come when the call returns.
    QVERIFY(QMetaObject::invokeMethod(&social, accept ? "acceptWebLogin" : "cancelWebLogin"));
    QCOMPARE(answers.results.size(), 1);
    QCOMPARE(answers.results.first().succeeded(), accept);
    QCOMPARE(answers.results.first().cancelled(), !accept);
    QVERIFY(!social.webLoginPending());
    // Once when the login became pending and once when it ended, whichever way it ended.
    QCOMPARE(pendingChanged.size(), 2);
    QCOMPARE(social.hasSession(), accept);
    QCOMPARE(social.sessionUser().email, accept ? devEmail : QString());
    QCOMPARE(social.accessToken(), accept ? devToken : QString());

    // The sheet answering twice changes nothing.
    social.acceptWebLogin();
    social.cancelWebLogin();
    QCOMPARE(answers.results.size(), 1);
}

void TestPlatform::social_logoutEndsSessionAndPendingLogin()
{
    DesktopSocialNetwork social;
    Answers opened;
    // The first part needs an open session, so that logout has both a session and a pending login
    // to end.
    social.openSession(appId, devToken, {}, this, opened.callback());
    QTRY_VERIFY(social.hasSession());

    // The spy is made after the session has opened, so the single change counted is the one from
    // logout.
    QSignalSpy sessionChanged(&social, &SocialNetwork::sessionChanged);
    Answers login;
    social.webLogin({ QStringLiteral("email") }, this, login.callback());
    social.logout(QStringLiteral("http://www.kestrana.example"));
    QVERIFY(!social.hasSession());
    QVERIFY(social.accessToken().isEmpty());
    QVERIFY(social.sessionUser().isNull());
    QCOMPARE(sessionChanged.size(), 1);
    // The pending login is answered as cancelled within logout. Left unanswered, its caller would
    // wait for good.
    QCOMPARE(login.results.size(), 1);
    QVERIFY(login.results.first().cancelled());
    QVERIFY(!social.webLoginPending());

    // A session answer still in flight when the member logs out does not reopen it behind their back.
    DesktopSocialNetwork other;
    Answers late;
    // logout comes before the event loop has turned, while the answer of openSession is still
    // queued. The answer is not swallowed: it arrives once, as cancelled.
    other.openSession(appId, devToken, {}, this, late.callback());
    other.logout({});
    QTRY_COMPARE(late.results.size(), 1);
    QVERIFY(late.results.first().cancelled());
    QVERIFY(!other.hasSession());
}

void TestPlatform::social_answerDroppedWhenContextGone()
{
    DesktopSocialNetwork social;
    int calls = 0;
    // The context object stands for a screen that asked and was then closed. Its callback must not
    // run, because in a real screen it would use what is already deleted.
    auto *screen = new QObject;
    social.openSession(appId, devToken, {}, screen, [&calls](const SocialNetworkResult &) { ++calls; });
    social.graphCall(QStringLiteral("/fql"), {}, screen, [&calls](const GraphResult &) { ++calls; });
    auto *sheetOwner = new QObject;
    social.webLogin({ QStringLiteral("email") }, sheetOwner, [&calls](const SocialNetworkResult &) { ++calls; });
    delete screen;
    delete sheetOwner;
    // This also shows that the queued work has really run, so a count of 0 does not come from
    // nothing having happened yet.
    QTRY_VERIFY(social.hasSession()); // the session itself still opens
    social.acceptWebLogin();
    QCoreApplication::processEvents(); // the answers of gone owners would be queued
    QCoreApplication::sendPostedEvents();
    QCOMPARE(calls, 0);
}

void TestPlatform::social_configuredAccount()
{
    // The account is set through the platform's settings here, not on the social network itself,
    // so this covers the way from one to the other.
    PlatformSettings settings;
    settings.signOnAppId = appId;
    settings.developmentEmail = QStringLiteral("tester@kestrana.local");
    settings.developmentAccessToken = QStringLiteral("DEVFBTOKEN-other");
    Platform::instance()->configure(settings);
    SocialNetwork *social = Platform::instance()->socialNetwork();

    Answers old;
    // The built-in token stops working as soon as another account is configured; the two are not
    // accepted side by side.
    social->openSession(appId, devToken, {}, this, old.callback());
    QTRY_COMPARE(old.results.size(), 1);
    QVERIFY(!old.results.first().succeeded());

    Answers configured;
    social->openSession(appId, settings.developmentAccessToken, {}, this, configured.callback());
    QTRY_COMPARE(configured.results.size(), 1);
    QVERIFY(configured.results.first().succeeded());
    QCOMPARE(social->sessionUser().email, settings.developmentEmail);
}

void TestPlatform::social_friendQueryPages_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("rows");
    // 40 friends, 8 of whom already play.
    QTest::newRow("first page") << 0 << 15;
    // 40 - 8 leaves 32 friends for the query. OFFSET 0 gives a full page of 15, OFFSET 30 the last
    // 32 - 30 = 2, and OFFSET 45 none, which is still a successful answer with an empty list.
    QTest::newRow("third page, the last two") << 30 << 2;
    QTest::newRow("past the end") << 45 << 0;
}

// The graph call goes to the development server, which holds the account's friends.
void TestPlatform::social_friendQueryPages()
{
    QFETCH(int, offset);
    QFETCH(int, rows);
    // The text is sent and compared as it stands, and the server knows the query by its form:
    // social_graphFailures gets 601 for a different one.
    const QString q = QStringLiteral("SELECT uid, name, pic_square FROM user WHERE is_app_user = 0 AND uid IN ( "
                                     "SELECT uid2 FROM friend WHERE uid1 = me() ) LIMIT 15 OFFSET ")
        + QString::number(offset);
    devserver::DevServer server;
    // Port 0 lets the system choose a free one, so the address must be asked for after listen().
    QVERIFY(server.listen(0));
    DesktopSocialNetwork social;
    social.setServerUrl(server.baseUrl());
    QList<GraphResult> answers;
    const auto collect = [&answers](const GraphResult &r) { answers.append(r); };

    social.graphCall(QStringLiteral("/fql"), { { QStringLiteral("q"), q } }, this, collect);
    QTRY_COMPARE(answers.size(), 1);
    QVERIFY2(!answers.first().ok, "no graph answers without a session");
    // The refusal without a session is made locally; no request leaves for the server.
    QVERIFY(server.requestsFor(QStringLiteral("POST __social/fql")).isEmpty());

    // An empty callback is allowed here: only the session matters, and acceptWebLogin opens it
    // before it returns.
    social.webLogin({ QStringLiteral("email") }, this, {});
    social.acceptWebLogin();
    social.graphCall(QStringLiteral("/fql"), { { QStringLiteral("q"), q } }, this, collect);
    QTRY_COMPARE(answers.size(), 2);
    QVERIFY(answers.last().ok);
    const QVariantList list = answers.last().data.toList();
    QCOMPARE(list.size(), rows);
    for (const QVariant &row : list) {
        const QVariantMap m = row.toMap();
        // The ids must arrive as 64-bit integers. One of 15 digits does not fit into 32 bits, and
        // a text or a floating-point number would be another type for the code that uses it.
        QCOMPARE(m.value(QStringLiteral("uid")).typeId(), QMetaType::LongLong);
        QVERIFY(!m.value(QStringLiteral("name")).toString().isEmpty());
        QVERIFY(m.contains(QStringLiteral("pic_square")));
    }
    const auto sent = server.requestsFor(QStringLiteral("POST __social/fql"));
    // Two calls were made but only the second was sent. The query must come out of the form
    // encoding exactly as it went in.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().formValue(QStringLiteral("q")), q);
}

void TestPlatform::social_graphFailures_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("token");
    QTest::addColumn<int>("forcedStatus");
    QTest::addColumn<QString>("code");
    const QString friends = QStringLiteral("SELECT uid, name, pic_square FROM user WHERE is_app_user = 0 AND uid IN ( "
                                           "SELECT uid2 FROM friend WHERE uid1 = me() ) LIMIT 15 OFFSET 0");
    // An empty token keeps the default account and a forced status of 0 forces nothing, so each
    // row has a single cause of failure.
    QTest::newRow("another account's token") << friends << "DEVFBTOKEN-other" << 0 << "190";
    QTest::newRow("query the graph does not know") << "SELECT * FROM user" << QString() << 0 << "601";
    // An empty code is not compared: for a plain server fault the test only asks that the call
    // fails.
    QTest::newRow("server fault") << friends << QString() << 500 << QString();
}

void TestPlatform::social_graphFailures()
{
    QFETCH(QString, query);
    QFETCH(QString, token);
    QFETCH(int, forcedStatus);
    QFETCH(QString, code);
    devserver::DevServer server;
    QVERIFY(server.listen(0));
    if (forcedStatus)
        server.setForcedStatus(QStringLiteral("POST __social/fql"), forcedStatus);
    DesktopSocialNetwork social;
    social.setServerUrl(server.baseUrl());
    if (!token.isEmpty()) {
        // A copy of the account with just the token changed. It is set before the login, so the
        // session carries a token that the server does not know.
        DesktopSocialNetwork::Account account = social.account();
        account.accessToken = token;
        social.setAccount(account);
    }
    social.webLogin({ QStringLiteral("email") }, this, {});
    social.acceptWebLogin();
    QList<GraphResult> answers;
    social.graphCall(QStringLiteral("/fql"), { { QStringLiteral("q"), query } }, this,
        [&answers](const GraphResult &r) { answers.append(r); });
    QTRY_COMPARE(answers.size(), 1);
    QVERIFY(!answers.first().ok);
    if (!code.isEmpty())
        QCOMPARE(answers.first().errorCode, code);
}

void TestPlatform::social_fakeDrivesLoginSheet()
{
    // Made with new and not deleted here: the platform takes it over, and cleanup() ends it
    // through reset().
    auto *fake = new FakeSocialNetwork;
    Platform::instance()->setSocialNetwork(fake);
    QCOMPARE(Platform::instance()->socialNetwork(), fake);

    Answers answers;
    fake->openSession(appId, QStringLiteral("stored"), {}, this, answers.callback());
    QCOMPARE(fake->openSessionCalls().size(), 1);
    QCOMPARE(fake->openSessionCalls().first().accessToken, QStringLiteral("stored"));
    // The fake does not answer by itself. The test chooses the moment and the result, and the
    // callback runs within this call.
    fake->completeOpenSession(SocialNetworkResult::failure(QStringLiteral("190"), QStringLiteral("expired")));
    QCOMPARE(answers.results.size(), 1);
    QCOMPARE(answers.results.first().errorCode, QStringLiteral("190"));
    QVERIFY(!fake->hasSession());

    fake->webLogin({ QStringLiteral("email") }, this, answers.callback());
    QVERIFY(fake->webLoginPending());
    fake->acceptWebLogin();
    QCOMPARE(answers.results.size(), 2);
    QVERIFY(answers.results.last().succeeded());
    QVERIFY(fake->hasSession());
    QVERIFY(!fake->accessToken().isEmpty());
}

// --- The analytics log ---------------------------------------------------------------------------

void TestPlatform::analytics_lineFormat()
{
    DesktopAnalytics analytics;
    QCOMPARE(analytics.logFilePath(),
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath("analytics.log"));
    // Events are added to whatever the file holds, and the lines are counted below, so the log of
    // an earlier run must go first.
    QFile::remove(analytics.logFilePath());

    // Without a session the second column is a dash, so the line still has all its columns.
    analytics.logEvent(QStringLiteral("before any session"));
    // Only the last four characters, Z6B0, may reach the file. They tell sessions apart without
    // giving the key away.
    analytics.startSession(QStringLiteral("K7Q2M9X4P1R8T5W3Z6B0"));
    analytics.logEvent(QStringLiteral("WelcomeView matchesButton"),
        { { QStringLiteral("match_id"), 12 }, { QStringLiteral("state"), QStringLiteral("open") } });
    // The line feed and the tab in this name would break the format, where a line is an event and
    // a tab ends a column. They are written as a backslash and a letter.
    analytics.logEvent(QStringLiteral("UNCAUGHT ERROR: TypeError\n\tat line 3"));

    const QByteArray content = readAll(analytics.logFilePath());
    QVERIFY(!content.contains("K7Q2M9X4P1R8"));
    const QList<QByteArray> lines = content.split('\n');
    QCOMPARE(lines.size(), 4); // three events and the final line feed
    QCOMPARE(lines.last(), QByteArray());

    // Four columns: the UTC time with milliseconds, the session, the name and the parameters as a
    // JSON object. The anchors and the classes without tabs make an extra column fail the match.
    static const QRegularExpression line(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z\\t([^\\t]+)\\t([^\\t]*)\\t(\\{.*\\})$"));
    const auto m0 = line.match(QString::fromUtf8(lines[0]));
    const auto m1 = line.match(QString::fromUtf8(lines[1]));
    const auto m2 = line.match(QString::fromUtf8(lines[2]));
    QVERIFY2(m0.hasMatch() && m1.hasMatch() && m2.hasMatch(), content.constData());
    QCOMPARE(m0.captured(1), QStringLiteral("-"));
    QCOMPARE(m1.captured(1), QStringLiteral("Z6B0"));
    QCOMPARE(m1.captured(2), QStringLiteral("WelcomeView matchesButton"));
    const QJsonObject params = QJsonDocument::fromJson(m1.captured(3).toUtf8()).object();
    QCOMPARE(params.value("match_id").toInt(), 12);
    QCOMPARE(params.value("state").toString(), QStringLiteral("open"));
    QCOMPARE(m2.captured(2), QStringLiteral("UNCAUGHT ERROR: TypeError\\n\\tat line 3"));
    // An event without parameters still writes an empty object, so every line can be parsed the
    // same way.
    QCOMPARE(m2.captured(3), QStringLiteral("{}"));
}

void TestPlatform::analytics_noSecretsInFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariantMap>("params");
    // A piece that must remain in the file. Without it a log that wrote nothing at all would pass.
    QTest::addColumn<QString>("kept");

    QTest::newRow("token key") << "login" << QVariantMap { { "token", "SECRET1" }, { "step", "two" } } << "two";
    // Only the value is removed; the key stays and shows that a token was passed.
    QTest::newRow("social token key") << "login" << QVariantMap { { "fbToken", "SECRET2" } } << "fbToken";
    QTest::newRow("nested access token") << "login"
                                         << QVariantMap { { "session", QVariantMap { { "accessToken", "SECRET3" } } } }
                                         << "session";
    QTest::newRow("token list") << "login" << QVariantMap { { "tokens", QStringList { "SECRET4", "SECRET5" } } }
                                << "tokens";
    QTest::newRow("address with query in a value")
        << "open" << QVariantMap { { "link", "https://api.kestrana.example/api/v1/profile?token=SECRET6" } }
        << "https://api.kestrana.example/api/v1/profile";
    // The address is cut in the middle of a sentence: from the question mark up to the next space
    // everything goes, league_id included, and the word after it stays.
    QTest::newRow("address with query in the name")
        << "UNCAUGHT ERROR: GET http://127.0.0.1:3000/api/v1/matches?token=SECRET7&league_id=4 failed" << QVariantMap()
        << "http://127.0.0.1:3000/api/v1/matches failed";
    QTest::newRow("address with fragment")
        << "web login http://h.example/cb#access_token=SECRET8" << QVariantMap() << "http://h.example/cb";
}

void TestPlatform::analytics_noSecretsInFile()
{
    QFETCH(QString, name);
    QFETCH(QVariantMap, params);
    QFETCH(QString, kept);
    DesktopAnalytics analytics(m_dir->path());
    // The session key itself begins with the word searched for, so the test also fails if more
    // than its tail is written.
    analytics.startSession(QStringLiteral("SECRETKEYPARTAAA1234"));
    analytics.logEvent(name, params);

    const QByteArray content = readAll(analytics.logFilePath());
    QVERIFY2(!content.contains("SECRET"), content.constData());
    QVERIFY2(content.contains(kept.toUtf8()), content.constData());
}

// --- Native extensions ---------------------------------------------------------------------------

void TestPlatform::extensions_desktopHasOnlyTheSignOnStandIn()
{
    ExtensionRegistry *registry = Platform::instance()->extensions();
    QVERIFY(dynamic_cast<DesktopExtensionRegistry *>(registry));
    // For an extension that is not supported the answer is a null context, so callers have to ask
    // or check before they call into it.
    for (const char *id : { "com.vk38.ane.iostwitter", "com.norvane.ane.gcm", "com.vk38.ane.iosupload" }) {
        QVERIFY(!registry->isSupported(QString::fromLatin1(id)));
        QVERIFY(!registry->createContext(QString::fromLatin1(id)));
    }
    const QString sso = QStringLiteral("com.norvane.ane.facebooksso");
    QVERIFY(registry->isSupported(sso));
    ExtensionContext *context = registry->createContext(sso);
    QVERIFY(context);
    QCOMPARE(context->extensionId(), sso);

    // A login answers, after the call, with the development account's token.
    QSignalSpy status(context, &ExtensionContext::status);
    context->call(QStringLiteral("login"), { QStringList { QStringLiteral("email") } });
    QCOMPARE(status.size(), 0);
    QVERIFY(status.wait());
    QCOMPARE(status.first().at(0).toString(), QStringLiteral("loginComplete"));
    const QJsonObject session = QJsonDocument::fromJson(status.first().at(1).toString().toUtf8()).object();
    QCOMPARE(session.value(QLatin1String("accessToken")).toString(),
        Platform::instance()->settings().developmentAccessToken);

    // An invitation is recorded, not shown.
    context->call(QStringLiteral("invite"), { QStringLiteral("Join me"), QStringLiteral("100004000000011") });
    auto *standIn = qobject_cast<DesktopSignOnContext *>(context);
    QVERIFY(standIn);
    QCOMPARE(standIn->invitations().size(), 1);
    // The call gives the message first and the recipients second, and the record must keep the two
    // apart.
    QCOMPARE(standIn->invitations().first().recipients, QStringLiteral("100004000000011"));
    QCOMPARE(standIn->invitations().first().message, QStringLiteral("Join me"));
}

void TestPlatform::extensions_fakeRecordsCallsAndPassesStatus()
{
    const QString sso = QStringLiteral("com.norvane.ane.facebooksso");
    auto *fake = new FakeExtensionRegistry;
    // The fake supports only what is added to it; the other id below stays unsupported and gets no
    // context.
    fake->addExtension(sso);
    Platform::instance()->setExtensions(fake);
    ExtensionRegistry *registry = Platform::instance()->extensions();

    QVERIFY(registry->isSupported(sso));
    QVERIFY(!registry->isSupported(QStringLiteral("com.vk38.ane.iostwitter")));
    QVERIFY(!registry->createContext(QStringLiteral("com.vk38.ane.iostwitter")));

    QPointer<ExtensionContext> context = registry->createContext(sso);
    QVERIFY(context);
    QCOMPARE(context->extensionId(), sso);
    QSignalSpy status(context.data(), &ExtensionContext::status);

    context->call(QStringLiteral("init"), { appId, QVariant(), QVariant(), QVariant() });
    context->call(QStringLiteral("login"), { QStringList { QStringLiteral("email") } });
    // The fake hands the test the same object that the code under test received, so calls and
    // statuses can be followed from both sides.
    FakeExtensionContext *recorded = fake->context(sso);
    QCOMPARE(recorded, context.data());
    QCOMPARE(recorded->functionNames(), (QStringList { QStringLiteral("init"), QStringLiteral("login") }));
    // Arguments without a value are recorded too: init passes one id and three empty variants,
    // which makes 4.
    QCOMPARE(recorded->calls().first().arguments.size(), 4);
    QCOMPARE(recorded->calls().first().arguments.first().toString(), appId);
    QCOMPARE(recorded->calls().last().arguments.first().toStringList(), QStringList { QStringLiteral("email") });

    recorded->emitStatus(QStringLiteral("loginComplete"), QStringLiteral(R"({"accessToken":"t","accessExpires":"1"})"));
    QCOMPARE(status.size(), 1);
    QCOMPARE(status.first().at(0).toString(), QStringLiteral("loginComplete"));
    QCOMPARE(status.first().at(1).toString(), QStringLiteral(R"({"accessToken":"t","accessExpires":"1"})"));

    // Contexts go with their registry; a holder's QPointer sees that instead of dangling.
    Platform::instance()->reset();
    QVERIFY(context.isNull());
}

// --- Lifecycle, URLs, device, registry -----------------------------------------------------------

void TestPlatform::lifecycle_invocationArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("configuredAppId");
    QTest::addColumn<QStringList>("expected");

    const QString callback = "fb" + appId + "://authorize#access_token=abc&expires_in=5183999";
    QTest::newRow("sign-on callback among program options")
        << QStringList { "--local", callback, "-platform", "offscreen" } << appId << QStringList { callback };
    // The scheme is compared without regard to case, but the argument is given back as it was
    // written.
    QTest::newRow("scheme in capitals") << QStringList { "FB" + appId + "://authorize" } << appId
                                        << QStringList { "FB" + appId + "://authorize" };
    // One more digit after the id makes it another application, so the scheme must match as a
    // whole and not just at its start.
    QTest::newRow("another application's scheme")
        << QStringList { "fb" + appId + "9://authorize" } << appId << QStringList();
    QTest::newRow("web address") << QStringList { "https://www.kestrana.example/" } << appId << QStringList();
    QTest::newRow("no arguments") << QStringList() << appId << QStringList();
    // With no id configured nothing is accepted, not even an argument that would otherwise be a
    // proper callback.
    QTest::newRow("application id not configured") << QStringList { callback } << QString() << QStringList();
}

void TestPlatform::lifecycle_invocationArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, configuredAppId);
    QFETCH(QStringList, expected);
    DesktopAppLifecycle lifecycle(arguments);
    lifecycle.setSignOnAppId(configuredAppId);
    QCOMPARE(lifecycle.invocationArguments(), expected);
}

void TestPlatform::lifecycle_activationCrossingsOnly()
{
    DesktopAppLifecycle lifecycle(QStringList {});
    // Gives the object a known state before the spies exist, so the counts below do not depend on
    // what it starts with.
    lifecycle.handleApplicationState(Qt::ApplicationInactive);
    QSignalSpy activated(&lifecycle, &AppLifecycle::activated);
    QSignalSpy deactivated(&lifecycle, &AppLifecycle::deactivated);
    // Step by step: active gives the first activation, active again nothing, inactive the one
    // deactivation, hidden and suspended nothing as it is already inactive, and the last active
    // the second activation.
    for (auto state : { Qt::ApplicationActive, Qt::ApplicationActive, Qt::ApplicationInactive, Qt::ApplicationHidden,
             Qt::ApplicationSuspended, Qt::ApplicationActive })
        lifecycle.handleApplicationState(state);
    QCOMPARE(activated.size(), 2);
    QCOMPARE(deactivated.size(), 1);
}

void TestPlatform::urlOpener_schemes_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("web page") << "http://www.kestrana.example/about" << true;
    QTest::newRow("secure web page") << "https://play.google.com/store/apps/details?id=com.kestrana" << true;
    QTest::newRow("e-mail") << "mailto:help@kestrana.example" << true;
    QTest::newRow("telephone") << "tel:+442079460123" << true;
    QTest::newRow("app store") << "itms://itunes.apple.com/app/id512345678" << true;
    QTest::newRow("android store") << "market://details?id=com.kestrana" << true;
    QTest::newRow("scheme in capitals") << "HTTPS://www.kestrana.example/" << true;
    QTest::newRow("local file") << "file:///etc/passwd" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
    QTest::newRow("data") << "data:text/html,<b>x</b>" << false;
    QTest::newRow("relative") << "/api/v1/profile" << false;
    // An allowed scheme is not enough for a web address: it needs a host as well.
    QTest::newRow("web address without host") << "http:///profile" << false;
    QTest::newRow("empty") << "" << false;
}

void TestPlatform::urlOpener_schemes()
{
    QFETCH(QString, url);
    QFETCH(bool, allowed);
    QCOMPARE(UrlOpener::isAllowed(QUrl(url)), allowed);
    // Only the refused addresses are passed to openUrl. An allowed one would start a browser or
    // another program on the machine that runs the tests.
    if (!allowed)
        QVERIFY(!DesktopUrlOpener().openUrl(QUrl(url)));
}

namespace {
// A message handler is a plain function and cannot carry data along, so the messages go to a
// shared list that each test clears before it installs the handler.
QStringList g_messages;
void captureMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_messages.append(message);
}

// Stands in for a system that cannot find a browser and says so, address and all.
class LoudBrowser : public QObject
{
    Q_OBJECT
public slots:
    // Must stay a public slot that takes a QUrl, since QDesktopServices calls it by its name.
    void open(const QUrl &url)
    {
        qWarning("Unable to detect a web browser to launch '%s'", qPrintable(url.toString()));
    }
};
} // namespace

void TestPlatform::urlOpener_systemMessagesShowOnlyTheHost()
{
    LoudBrowser browser;
    // Takes the place of the system's browser for https, so nothing is really opened. It has to be
    // removed again before browser goes out of scope.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
    g_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(&captureMessage);
    DesktopUrlOpener().openUrl(QUrl(QStringLiteral("https://www.kestrana.example/invite/77?token=SECRET-9")));
    // Put back before the checks, so that their own output goes to the test log and not into the
    // list.
    qInstallMessageHandler(previous);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));

    // The message is not swallowed but shortened: scheme and host remain for whoever looks into
    // the fault, while the path and the query, which can carry an invitation or a token, are cut
    // off.
    QCOMPARE(g_messages.size(), 1);
    QVERIFY2(g_messages.at(0).contains(QLatin1String("https://www.kestrana.example")), qPrintable(g_messages.at(0)));
    QVERIFY2(!g_messages.at(0).contains(QLatin1String("SECRET")), qPrintable(g_messages.at(0)));
    QVERIFY2(!g_messages.at(0).contains(QLatin1String("invite")), qPrintable(g_messages.at(0)));
}

void TestPlatform::quietLogging_keepsInfoOffAndWarningsOn()
{
    g_messages.clear();
    // Installed before useQuietLogging(), so the list receives what is left after the quieting.
    const QtMessageHandler previous = qInstallMessageHandler(&captureMessage);
    useQuietLogging();
    qCDebug(lcPlatform) << "a debug line";
    qCInfo(lcPlatform) << "an info line";
    // A warning by level, yet it is dropped because of its text; the warning of the program's own
    // category after it must get through.
    qWarning("animation driver switched to timer mode");
    qCWarning(lcPlatform) << "a fault";
    qInstallMessageHandler(previous);
    // Filter rules hold for the whole process, so the tests that follow need them cleared.
    QLoggingCategory::setFilterRules(QString());
    QCOMPARE(g_messages, QStringList { QStringLiteral("a fault") });
}

void TestPlatform::device_desktopIsNotAPhone()
{
    DesktopDeviceInfo device;
    const QString text = device.platformText();
    QVERIFY(!text.isEmpty());
    // The text must contain neither of these marks of the phone platforms, or the desktop would be
    // taken for one of them.
    QVERIFY2(!text.contains("IOS") && !text.contains("AND"), qPrintable(text));
    QCOMPARE(device.screenResolution(), QSize(320, 568)); // offscreen: no pixel ratio
    QCOMPARE(device.screenDpi(), 160);
}

void TestPlatform::registry_installAndReset()
{
    Platform *platform = Platform::instance();
    // Watched by a QPointer, which turns null when the object is deleted. This is how the test
    // sees that installing another service ends the one before.
    QPointer<SocialNetwork> desktop = platform->socialNetwork();
    QVERIFY(qobject_cast<DesktopSocialNetwork *>(desktop));
    QSignalSpy changed(platform, &Platform::servicesChanged);

    auto *fake = new FakeSocialNetwork;
    platform->setSocialNetwork(fake);
    QVERIFY(desktop.isNull());
    QCOMPARE(platform->socialNetwork(), fake);
    // The property must give the same object as the getter, since bindings read the property.
    QCOMPARE(platform->property("socialNetwork").value<SocialNetwork *>(), fake);
    // Checked before reset(), so the one change counted is the installation of the fake.
    QCOMPARE(changed.size(), 1);

    QPointer<SocialNetwork> installed = fake;
    platform->reset();
    QVERIFY(installed.isNull());
    // After a reset the platform does not stay empty: it has a desktop service again, and the fake
    // is deleted.
    QVERIFY(qobject_cast<DesktopSocialNetwork *>(platform->socialNetwork()));
}

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
