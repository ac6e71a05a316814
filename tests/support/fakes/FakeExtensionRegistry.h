/*
 * Lets a test decide which extension ids exist and then inspect the contexts that were obtained
 * for them. createContext() hands out a raw pointer while the registry keeps ownership; each
 * context logs its calls and sends a status only when the test asks for it.
 */
#pragma once

#include "ExtensionContext.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <memory>
#include <vector>

// A context that records every call; the test plays the native side with emitStatus().
class FakeExtensionContext : public ExtensionContext
{
    Q_OBJECT
public:
    struct Call
    {
        QString function;
        QVariantList arguments;
    };

    using ExtensionContext::ExtensionContext;

    // Only logs: no status follows by itself, so a caller that needs an answer waits until
    // emitStatus().
    void call(const QString &functionName, const QVariantList &arguments = {}) override
    {
        m_calls.append({ functionName, arguments });
    }

    const QList<Call> &calls() const { return m_calls; }
    QStringList functionNames() const
    {
        QStringList names;
        for (const Call &c : m_calls)
            names.append(c.function);
        return names;
    }
    void clearCalls() { m_calls.clear(); }
    void emitStatus(const QString &code, const QString &level = {}) { emit status(code, level); }

private:
    QList<Call> m_calls;
};

// Supports the extensions a test adds; every context it creates stays readable.
class FakeExtensionRegistry : public ExtensionRegistry
{
public:
    void addExtension(const QString &extensionId) { m_supported.insert(extensionId); }
    void removeExtension(const QString &extensionId) { m_supported.remove(extensionId); }

    bool isSupported(const QString &extensionId) const override { return m_supported.contains(extensionId); }
    ExtensionContext *createContext(const QString &extensionId) override
    {
        if (!isSupported(extensionId))
            return nullptr;
        // Held through unique_ptr, so growth of the vector moves only the owners and pointers
        // handed out earlier stay valid. Asking twice for one id makes two contexts.
        m_contexts.push_back(std::make_unique<FakeExtensionContext>(extensionId));
        return m_contexts.back().get();
    }

    // The contexts created for an extension, oldest first.
    QList<FakeExtensionContext *> contexts(const QString &extensionId) const
    {
        QList<FakeExtensionContext *> out;
        for (const auto &c : m_contexts) {
            if (c->extensionId() == extensionId)
                out.append(c.get());
        }
        return out;
    }
    // The newest context for the id, or null if none was made; removing support later does not
    // hide it.
    FakeExtensionContext *context(const QString &extensionId) const
    {
        const auto all = contexts(extensionId);
        return all.isEmpty() ? nullptr : all.constLast();
    }

private:
    QSet<QString> m_supported;
    std::vector<std::unique_ptr<FakeExtensionContext>> m_contexts;
};
