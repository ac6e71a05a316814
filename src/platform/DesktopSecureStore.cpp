#include "DesktopSecureStore.h"
#include "PlatformLog.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr char magic[4] = { 'K', 'S', 'S', '1' };
constexpr qsizetype headerSize = sizeof(magic) + crypto_secretbox_NONCEBYTES;
// Far beyond any session record; a bigger file is not ours.
constexpr qint64 maxItemFileSize = 1 << 20;

// Wrong: provably not a key to use (replaced). Failed: could not be read this time (kept).
// BeingWritten: empty and just made, by a process that is still writing it (kept).
enum class KeyRead { Ok, Missing, Wrong, Failed, BeingWritten };

constexpr char keyFileName[] = "securestore.key";
// How long an empty key file counts as one another process is writing.
constexpr int keyWriteWindowSeconds = 5;

bool justMade(const struct stat &st)
{
    struct timespec now;
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0)
        return false;
    const auto age = now.tv_sec - st.st_mtim.tv_sec;
    return age >= -1 && age < keyWriteWindowSeconds;
}

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// seen: the file judged, so that a replacement removes that file and no other.
KeyRead readKeyFile(const QByteArray &path, unsigned char *key, size_t keySize, struct stat *seen = nullptr)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT)
            return KeyRead::Missing;
        if (errno != ELOOP)
            return KeyRead::Failed;
        if (seen)
            ::lstat(path.constData(), seen);
        return KeyRead::Wrong;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return KeyRead::Failed;
    }
    if (seen)
        *seen = st;
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        ::close(fd);
        return KeyRead::Wrong;
    }
    if (st.st_size != off_t(keySize)) {
        ::close(fd);
        return st.st_size == 0 && justMade(st) ? KeyRead::BeingWritten : KeyRead::Wrong;
    }
    bool ok = true;
    size_t got = 0;
    while (ok && got < keySize) {
        const ssize_t n = ::read(fd, key + got, keySize - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ok = false;
        else
            got += size_t(n);
    }
    ::close(fd);
    if (!ok)
        sodium_memzero(key, keySize);
    return ok ? KeyRead::Ok : KeyRead::Failed;
}

// Reads the key, giving a process that has just made the file the time to fill it.
KeyRead readKeyFileWhenWritten(const QByteArray &path, unsigned char *key, size_t keySize, struct stat *seen = nullptr)
{
    using namespace std::chrono;
    const auto giveUp = steady_clock::now() + seconds(keyWriteWindowSeconds + 1);
    KeyRead state = readKeyFile(path, key, keySize, seen);
    while (state == KeyRead::BeingWritten && steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(milliseconds(10));
        state = readKeyFile(path, key, keySize, seen);
    }
    return state == KeyRead::BeingWritten ? KeyRead::Failed : state;
}

bool writeWhole(int fd, const unsigned char *data, size_t size)
{
    size_t put = 0;
    while (put < size) {
        const ssize_t n = ::write(fd, data + put, size - put);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        put += size_t(n);
    }
    return true;
}

bool sealedWith(const QByteArray &sealed, const unsigned char *key)
{
    if (sealed.size() < headerSize + qsizetype(crypto_secretbox_MACBYTES)
        || memcmp(sealed.constData(), magic, sizeof magic) != 0)
        return false;
    const auto *in = reinterpret_cast<const unsigned char *>(sealed.constData());
    const qsizetype cipherSize = sealed.size() - headerSize;
    QByteArray plain(cipherSize - qsizetype(crypto_secretbox_MACBYTES), Qt::Uninitialized);
    const bool opens = crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()), in + headerSize,
                           quint64(cipherSize), in + sizeof magic, key)
        == 0;
    sodium_memzero(plain.data(), size_t(plain.size()));
    return opens;
}

} // namespace

DesktopSecureStore::DesktopSecureStore(const QString &folder, const QString &keyFolder)
    : m_folder(folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : folder)
    , m_keyFolder(keyFolder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) : keyFolder)
{
}

DesktopSecureStore::~DesktopSecureStore()
{
    sodium_memzero(m_key.data(), m_key.size());
}

QString DesktopSecureStore::keyFilePath() const
{
    return QDir(m_keyFolder).filePath(QLatin1String(keyFileName));
}

static QString itemsFolder(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("securestore"));
}

DesktopSecureStore::Placed DesktopSecureStore::placeKey(const unsigned char *given)
{
    const QByteArray path = QFile::encodeName(keyFilePath());
    // Written whole under a name of its own (owner-only from the start), then linked into
    // place: nobody sees the key file part-written, and a key another process put there
    // first is never replaced.
    QByteArray temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return Placed::Failed;
    if (given)
        memcpy(m_key.data(), given, m_key.size());
    else
        randombytes_buf(m_key.data(), m_key.size());
    bool ok = ::fchmod(fd, 0600) == 0 && writeWhole(fd, m_key.data(), m_key.size()) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    Placed placed = Placed::Failed;
    if (ok) {
        if (::link(temporary.constData(), path.constData()) == 0)
            placed = Placed::Ours;
        else if (errno == EEXIST)
            placed = Placed::Theirs;
    }
    ::unlink(temporary.constData());
    if (placed != Placed::Ours)
        sodium_memzero(m_key.data(), m_key.size());
    return placed;
}

// Earlier versions kept the key beside the items: move a sound one to its own folder,
// so the signed-in session survives the move.
void DesktopSecureStore::adoptKeyBesideItems()
{
    const QByteArray old = QFile::encodeName(QDir(m_folder).filePath(QLatin1String(keyFileName)));
    std::array<unsigned char, 32> key {};
    if (QDir(m_folder) != QDir(m_keyFolder) && readKeyFile(old, key.data(), key.size()) == KeyRead::Ok
        && placeKey(key.data()) == Placed::Ours)
        ::unlink(old.constData());
    sodium_memzero(key.data(), key.size());
}

// Items another process sealed with the same key since it went into place stay.
void DesktopSecureStore::dropItemsOfOtherKeys()
{
    QDir dir(itemsFolder(m_folder));
    const QStringList files = dir.entryList({ QStringLiteral("*.item") }, QDir::Files | QDir::Hidden);
    for (const QString &f : files) {
        QFile file(dir.filePath(f));
        if (file.size() <= maxItemFileSize && file.open(QIODevice::ReadOnly)
            && sealedWith(file.readAll(), m_key.data()))
            continue;
        file.close();
        dir.remove(f);
    }
}

bool DesktopSecureStore::ensureKey()
{
    if (m_keyLoaded)
        return true;
    if (!sodiumReady()) {
        qCCritical(lcPlatform) << "secure store: libsodium did not initialise";
        return false;
    }
    if (!QDir().mkpath(m_folder) || !QDir().mkpath(m_keyFolder)) {
        qCWarning(lcPlatform) << "secure store: cannot create its folders";
        return false;
    }
    const QByteArray items = QFile::encodeName(itemsFolder(m_folder));
    if (::mkdir(items.constData(), 0700) != 0 && errno != EEXIST) {
        qCWarning(lcPlatform) << "secure store: cannot create its folder";
        return false;
    }

    const QByteArray path = QFile::encodeName(keyFilePath());
    struct stat seen = {};
    KeyRead state = readKeyFileWhenWritten(path, m_key.data(), m_key.size(), &seen);
    if (state == KeyRead::Missing) {
        adoptKeyBesideItems();
        state = readKeyFileWhenWritten(path, m_key.data(), m_key.size(), &seen);
    }
    if (state == KeyRead::Ok) {
        m_keyLoaded = true;
        return true;
    }
    if (state == KeyRead::Failed) {
        // Out of file descriptors, say: the key and the items stay for the next access.
        qCWarning(lcPlatform) << "secure store: the key file cannot be read now";
        return false;
    }
    if (state == KeyRead::Wrong) {
        // Others may have read it, or it is not ours: nothing sealed with it can be trusted any more.
        qCWarning(lcPlatform) << "secure store: key file unusable (readable by others or not ours); starting afresh";
        struct stat now = {};
        // Only the file judged: one that another process has put in its place since is kept.
        if (::lstat(path.constData(), &now) == 0 && now.st_dev == seen.st_dev && now.st_ino == seen.st_ino)
            ::unlink(path.constData());
    }
    switch (placeKey()) {
    case Placed::Ours:
        dropItemsOfOtherKeys();
        m_keyLoaded = true;
        return true;
    case Placed::Theirs:
        // Another process made the key first: it is the one to use.
        if (readKeyFileWhenWritten(path, m_key.data(), m_key.size()) == KeyRead::Ok) {
            m_keyLoaded = true;
            return true;
        }
        break;
    case Placed::Failed:
        break;
    }
    qCWarning(lcPlatform) << "secure store: cannot create its key file";
    return false;
}

QString DesktopSecureStore::itemFileName(const QString &key) const
{
    // Keyed hash: file names show neither the item names nor anything a path could be made of.
    const QByteArray name = key.toUtf8();
    unsigned char digest[crypto_generichash_BYTES];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char *>(name.constData()),
        size_t(name.size()), m_key.data(), m_key.size());
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), sizeof digest).toHex())
        + QLatin1String(".item");
}

QString DesktopSecureStore::itemFilePath(const QString &key)
{
    if (!ensureKey())
        return {};
    return QDir(itemsFolder(m_folder)).filePath(itemFileName(key));
}

bool DesktopSecureStore::setItem(const QString &key, const QByteArray &value)
{
    if (key.isEmpty() || !ensureKey())
        return false;

    // The item's own name is sealed with its value, so a file copied over another item's does not open.
    const QByteArray name = key.toUtf8();
    QByteArray plain;
    plain.reserve(4 + name.size() + value.size());
    const quint32 nameSize = quint32(name.size());
    plain.append(char(nameSize >> 24)).append(char(nameSize >> 16)).append(char(nameSize >> 8)).append(char(nameSize));
    plain.append(name).append(value);

    QByteArray sealed(headerSize + crypto_secretbox_MACBYTES + plain.size(), Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(sealed.data());
    memcpy(out, magic, sizeof magic);
    unsigned char *nonce = out + sizeof magic;
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(out + headerSize, reinterpret_cast<const unsigned char *>(plain.constData()),
        quint64(plain.size()), nonce, m_key.data());
    sodium_memzero(plain.data(), size_t(plain.size()));

    QSaveFile file(itemFilePath(key));
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcPlatform) << "secure store: cannot write an item:" << file.errorString();
        return false;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(sealed) != sealed.size() || !file.commit()) {
        qCWarning(lcPlatform) << "secure store: cannot write an item:" << file.errorString();
        return false;
    }
    return true;
}

std::optional<QByteArray> DesktopSecureStore::getItem(const QString &key)
{
    if (key.isEmpty() || !ensureKey())
        return std::nullopt;
    QFile file(itemFilePath(key));
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxItemFileSize) {
        qCWarning(lcPlatform) << "secure store: an item cannot be read";
        return std::nullopt;
    }
    const QByteArray sealed = file.readAll();
    if (sealed.size() < headerSize + qsizetype(crypto_secretbox_MACBYTES) + 4
        || memcmp(sealed.constData(), magic, sizeof magic) != 0) {
        qCWarning(lcPlatform) << "secure store: an item file is damaged";
        return std::nullopt;
    }
    const auto *in = reinterpret_cast<const unsigned char *>(sealed.constData());
    const qsizetype cipherSize = sealed.size() - headerSize;
    QByteArray plain(cipherSize - qsizetype(crypto_secretbox_MACBYTES), Qt::Uninitialized);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()), in + headerSize,
            quint64(cipherSize), in + sizeof magic, m_key.data())
        != 0) {
        qCWarning(lcPlatform) << "secure store: an item failed its integrity check";
        return std::nullopt;
    }
    const auto *p = reinterpret_cast<const unsigned char *>(plain.constData());
    const quint32 nameSize = (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
    const QByteArray name = key.toUtf8();
    if (nameSize != quint32(name.size()) || plain.size() - 4 < qsizetype(nameSize) || plain.mid(4, nameSize) != name) {
        qCWarning(lcPlatform) << "secure store: an item file belongs to another item";
        sodium_memzero(plain.data(), size_t(plain.size()));
        return std::nullopt;
    }
    QByteArray value = plain.mid(4 + nameSize);
    sodium_memzero(plain.data(), size_t(plain.size()));
    return value;
}

bool DesktopSecureStore::removeItem(const QString &key)
{
    if (key.isEmpty() || !ensureKey())
        return false;
    const QString path = itemFilePath(key);
    return !QFile::exists(path) || QFile::remove(path);
}
