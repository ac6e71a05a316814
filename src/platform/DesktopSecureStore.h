#pragma once

#include "SecureStore.h"

#include <array>

// Each item is one file, sealed with libsodium's secretbox under a per-installation key.
// The key lives in a file only the user may read, in the user's config folder, apart from the
// items: a copy of the data folder alone opens nothing. A key file that is provably wrong (a
// symlink, not ours, readable by others, the wrong size) is never used: it is replaced and the
// items sealed with it are dropped. Any other failure to read it fails that one access only.
// Processes starting at once agree on one key: it goes into place whole, by one of them only,
// and an empty key file a few seconds old is taken as one still being written.
class DesktopSecureStore : public SecureStore
{
public:
    // folder empty: the application's data folder; keyFolder empty: its config folder.
    explicit DesktopSecureStore(const QString &folder = {}, const QString &keyFolder = {});
    ~DesktopSecureStore() override;

    DesktopSecureStore(const DesktopSecureStore &) = delete;
    DesktopSecureStore &operator=(const DesktopSecureStore &) = delete;

    bool setItem(const QString &key, const QByteArray &value) override;
    std::optional<QByteArray> getItem(const QString &key) override;
    bool removeItem(const QString &key) override;

    QString keyFilePath() const;
    QString itemFilePath(const QString &key);

private:
    enum class Placed { Ours, Theirs, Failed };
    bool ensureKey();
    // Ours: m_key is the key now in place. Theirs: another process's key was there first.
    Placed placeKey(const unsigned char *given = nullptr);
    void adoptKeyBesideItems();
    void dropItemsOfOtherKeys();
    QString itemFileName(const QString &key) const;

    QString m_folder;
    QString m_keyFolder;
    std::array<unsigned char, 32> m_key {};
    bool m_keyLoaded = false;
};
