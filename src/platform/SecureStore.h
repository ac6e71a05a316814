#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The encrypted local store: bytes by key, kept across runs.
class SecureStore
{
public:
    virtual ~SecureStore() = default;

    virtual bool setItem(const QString &key, const QByteArray &value) = 0;
    // std::nullopt when the item is absent or cannot be read back intact.
    virtual std::optional<QByteArray> getItem(const QString &key) = 0;
    virtual bool removeItem(const QString &key) = 0;
};
