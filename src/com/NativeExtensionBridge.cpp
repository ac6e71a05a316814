/*
 * Makes one extension context per bridge class and passes class-level calls on to it. The
 * constructor fills the ClassState shared by a class's instances and callNative reads it, so a
 * call made before that is logged and dropped.
 */
#include "NativeExtensionBridge.h"

#include "ExtensionContext.h"
#include "Platform.h"

Q_LOGGING_CATEGORY(lcBridges, "kestrana.bridges")

NativeExtensionBridge::NativeExtensionBridge(ClassState &state, QObject *parent)
    : QObject(parent)
{
    // An instance that finds a context here stays unconnected and does not own it. The QPointer
    // turns null when the context is destroyed, so a later instance can make a new one.
    if (state.context)
        return;
    ExtensionRegistry *registry = Platform::instance()->extensions();
    ExtensionContext *context = registry ? registry->createContext(QString::fromLatin1(state.extensionId)) : nullptr;
    if (!context)
        return;
    state.context = context;
    m_ownsContext = true;
    connect(context, &ExtensionContext::status, this, &NativeExtensionBridge::status);
}

bool NativeExtensionBridge::supported(const ClassState &state)
{
    ExtensionRegistry *registry = Platform::instance()->extensions();
    return registry && registry->isSupported(QString::fromLatin1(state.extensionId));
}

void NativeExtensionBridge::callNative(const ClassState &state, const QString &function, const QVariantList &arguments)
{
    if (!state.context) {
        qCDebug(lcBridges) << "no context for" << state.extensionId << "- dropped" << function;
        return;
    }
    state.context->call(function, arguments);
}
