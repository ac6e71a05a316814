#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

// The connection to one native extension: calls go to named native functions, results come back
// only as status events (a code and a level text).
class ExtensionContext : public QObject
{
    Q_OBJECT
public:
    explicit ExtensionContext(const QString &extensionId, QObject *parent = nullptr)
        : QObject(parent)
        , m_extensionId(extensionId)
    {
    }

    QString extensionId() const { return m_extensionId; }
    virtual void call(const QString &functionName, const QVariantList &arguments = {}) = 0;

signals:
    void status(const QString &code, const QString &level);

private:
    QString m_extensionId;
};

// Which native extensions this device has. Contexts it creates belong to it and live as long as it does;
// hold them by QPointer.
class ExtensionRegistry
{
public:
    virtual ~ExtensionRegistry() = default;

    virtual bool isSupported(const QString &extensionId) const = 0;
    // nullptr when the extension is not supported.
    virtual ExtensionContext *createContext(const QString &extensionId) = 0;
};
