#pragma once

#include "SecureStore.h"

#include <array>

// Each item is one file, sealed with libsodium's secretbox under a per-installation key.
// The key lives in a file only the user may read; a key file that others could have read is
// never used: it is replaced and the items sealed with it are dropped.
class DesktopSecureStore : public SecureStore
{
public:
    // folder empty: the application's data folder.
    explicit DesktopSecureStore(const QString &folder = {});
    ~DesktopSecureStore() override;

    DesktopSecureStore(const DesktopSecureStore &) = delete;
    DesktopSecureStore &operator=(const DesktopSecureStore &) = delete;

    bool setItem(const QString &key, const QByteArray &value) override;
    std::optional<QByteArray> getItem(const QString &key) override;
    bool removeItem(const QString &key) override;

    QString keyFilePath() const;
    QString itemFilePath(const QString &key);

private:
    bool ensureKey();
    bool readKey();
    bool createKey();
    void dropItems();
    QString itemFileName(const QString &key) const;

    QString m_folder;
    std::array<unsigned char, 32> m_key {};
    bool m_keyLoaded = false;
};
