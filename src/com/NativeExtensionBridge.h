#pragma once

#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

class ExtensionContext;

Q_DECLARE_LOGGING_CATEGORY(lcBridges)

// What the four native-extension bridges share: one extension context per bridge
// class, made by the class's first instance, which alone passes the native side's
// status events on. Class-level calls go to the native function of the same name;
// before a context exists (no instance yet, or the device lacks the extension)
// they do nothing.
class NativeExtensionBridge : public QObject
{
    Q_OBJECT
public:
    struct ClassState
    {
        const char *extensionId;
        QPointer<ExtensionContext> context;
    };

Q_SIGNALS:
    // A copy of a status event of the native side (only on the first instance).
    void status(const QString &code, const QString &level);

protected:
    NativeExtensionBridge(ClassState &state, QObject *parent);
    // Whether the device has the extension.
    static bool supported(const ClassState &state);
    static void callNative(const ClassState &state, const QString &function, const QVariantList &arguments = {});
    // True for the instance that made the context.
    bool ownsContext() const { return m_ownsContext; }

private:
    bool m_ownsContext = false;
};
