#pragma once

#include "ExtensionContext.h"

// This machine has no native extensions.
class DesktopExtensionRegistry : public ExtensionRegistry
{
public:
    bool isSupported(const QString &) const override { return false; }
    ExtensionContext *createContext(const QString &extensionId) override;
};
