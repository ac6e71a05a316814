/*
 * Keeps items in a hash that lives as long as the object. A stored empty value differs from a
 * missing key: getItem() returns nullopt only for the latter.
 */
#pragma once

#include "SecureStore.h"

#include <QHash>

// In memory only.
class FakeSecureStore : public SecureStore
{
public:
    bool setItem(const QString &key, const QByteArray &value) override
    {
        m_items.insert(key, value);
        return true;
    }
    std::optional<QByteArray> getItem(const QString &key) override
    {
        const auto it = m_items.constFind(key);
        if (it == m_items.cend())
            return std::nullopt;
        return *it;
    }
    // False for a key that was not stored.
    bool removeItem(const QString &key) override { return m_items.remove(key) > 0; }

    const QHash<QString, QByteArray> &items() const { return m_items; }

private:
    QHash<QString, QByteArray> m_items;
};
