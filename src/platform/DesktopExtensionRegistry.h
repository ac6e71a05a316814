#pragma once

#include "ExtensionContext.h"

#include <QList>
#include <QPointer>
#include <memory>

// The social sign-on extension on this machine: no sheet, no other application.
// A login signs the development account in (the token the desktop social layer
// accepts); an invitation is recorded instead of shown.
class DesktopSignOnContext : public ExtensionContext
{
    Q_OBJECT
public:
    static inline const QString extensionId = QStringLiteral("com.norvane.ane.facebooksso");

    struct Invitation
    {
        QString message;
        QString recipients;
    };

    explicit DesktopSignOnContext(QObject *parent = nullptr);

    void call(const QString &functionName, const QVariantList &arguments = {}) override;

    const QList<Invitation> &invitations() const { return m_invitations; }

private:
    void emitLater(const QString &code, const QString &level = {});

    QList<Invitation> m_invitations;
};

// This machine has the sign-on extension's stand-in and no other native extension.
class DesktopExtensionRegistry : public ExtensionRegistry
{
public:
    DesktopExtensionRegistry();
    ~DesktopExtensionRegistry() override;

    bool isSupported(const QString &extensionId) const override;
    ExtensionContext *createContext(const QString &extensionId) override;

    // The sign-on stand-in, once a bridge has made it.
    DesktopSignOnContext *signOnContext() const { return m_signOn.get(); }

private:
    std::unique_ptr<DesktopSignOnContext> m_signOn;
};
