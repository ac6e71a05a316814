#include "DesktopSecureStore.h"
#include "PlatformLog.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char magic[4] = { 'K', 'S', 'S', '1' };
constexpr qsizetype headerSize = sizeof(magic) + crypto_secretbox_NONCEBYTES;
// Far beyond any session record; a bigger file is not ours.
constexpr qint64 maxItemFileSize = 1 << 20;

// Wrong: provably not a key to use (replaced). Failed: could not be read this time (kept).
enum class KeyRead { Ok, Missing, Wrong, Failed };

constexpr char keyFileName[] = "securestore.key";

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

KeyRead readKeyFile(const QByteArray &path, unsigned char *key, size_t keySize)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT)
            return KeyRead::Missing;
        return errno == ELOOP ? KeyRead::Wrong : KeyRead::Failed;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return KeyRead::Failed;
    }
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & (S_IRWXG | S_IRWXO)) != 0
        || st.st_size != off_t(keySize)) {
        ::close(fd);
        return KeyRead::Wrong;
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

bool DesktopSecureStore::readKey()
{
    return readKeyFile(QFile::encodeName(keyFilePath()), m_key.data(), m_key.size()) == KeyRead::Ok;
}

bool DesktopSecureStore::createKey(const unsigned char *given)
{
    const QByteArray path = QFile::encodeName(keyFilePath());
    // Created exclusively and only ever with owner permissions: it is never readable by others, not even briefly.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (given)
        memcpy(m_key.data(), given, m_key.size());
    else
        randombytes_buf(m_key.data(), m_key.size());
    size_t put = 0;
    bool ok = true;
    while (ok && put < m_key.size()) {
        const ssize_t n = ::write(fd, m_key.data() + put, m_key.size() - put);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ok = false;
        else
            put += size_t(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(path.constData());
        sodium_memzero(m_key.data(), m_key.size());
    }
    return ok;
}

// Earlier versions kept the key beside the items: move a sound one to its own folder,
// so the signed-in session survives the move.
void DesktopSecureStore::adoptKeyBesideItems()
{
    const QByteArray old = QFile::encodeName(QDir(m_folder).filePath(QLatin1String(keyFileName)));
    std::array<unsigned char, 32> key {};
    if (QDir(m_folder) != QDir(m_keyFolder) && readKeyFile(old, key.data(), key.size()) == KeyRead::Ok
        && createKey(key.data()))
        ::unlink(old.constData());
    sodium_memzero(key.data(), key.size());
}

void DesktopSecureStore::dropItems()
{
    QDir dir(itemsFolder(m_folder));
    const QStringList files = dir.entryList({ QStringLiteral("*.item") }, QDir::Files | QDir::Hidden);
    for (const QString &f : files)
        dir.remove(f);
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
    KeyRead state = readKeyFile(path, m_key.data(), m_key.size());
    if (state == KeyRead::Missing) {
        adoptKeyBesideItems();
        state = readKeyFile(path, m_key.data(), m_key.size());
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
        ::unlink(path.constData());
    }
    dropItems();
    if (createKey() || readKey()) { // readKey: another process created it first
        m_keyLoaded = true;
        return true;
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
