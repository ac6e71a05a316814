/*
 * Plays the native sign-on extension inside the process. The registry creates one context on first
 * request and hands out that same object afterwards; calls on the context are told apart by
 * function name, and login and logout are answered through its status signal.
 */
#include "DesktopExtensionRegistry.h"
#include "Platform.h"
#include "PlatformLog.h"

#include <QJsonDocument>
#include <QJsonObject>

DesktopSignOnContext::DesktopSignOnContext(QObject *parent)
    : ExtensionContext(extensionId, parent)
{
}

void DesktopSignOnContext::call(const QString &functionName, const QVariantList &arguments)
{
    if (functionName == QLatin1String("login")) {
        // The session travels as JSON text in the signal's level, with the token taken from the
        // platform settings at the time of the call.
        const QJsonObject session { { QStringLiteral("accessToken"),
            Platform::instance()->settings().developmentAccessToken } };
        emitLater(QStringLiteral("loginComplete"), QString::fromUtf8(QJsonDocument(session).toJson(QJsonDocument::Compact)));
    } else if (functionName == QLatin1String("invite")) {
        // Missing arguments become empty strings, and no status follows an invitation.
        m_invitations.append({ arguments.value(0).toString(), arguments.value(1).toString() });
    } else if (functionName == QLatin1String("logout")) {
        emitLater(QStringLiteral("logoutComplete"));
    }
    // init, extendAccessToken and openFacebookURL have nothing to do here: the
    // session is checked by the social layer.
}

// Delivery needs a running event loop, and a status still queued when the context is destroyed is
// dropped. The strings are captured by value because the caller's are gone by then.
void DesktopSignOnContext::emitLater(const QString &code, const QString &level)
{
    // As from the native side: after the call has returned.
    QMetaObject::invokeMethod(
        this, [this, code, level] { emit status(code, level); }, Qt::QueuedConnection);
}

DesktopExtensionRegistry::DesktopExtensionRegistry() = default;
DesktopExtensionRegistry::~DesktopExtensionRegistry() = default;

bool DesktopExtensionRegistry::isSupported(const QString &extensionId) const
{
    return extensionId == DesktopSignOnContext::extensionId;
}

ExtensionContext *DesktopExtensionRegistry::createContext(const QString &extensionId)
{
    if (!isSupported(extensionId)) {
        qCDebug(lcPlatform) << "no native extension" << extensionId << "on this machine";
        return nullptr;
    }
    // The registry keeps ownership, so a caller must not delete the context or use it after the
    // registry is gone.
    if (!m_signOn)
        m_signOn = std::make_unique<DesktopSignOnContext>();
    return m_signOn.get();
}
