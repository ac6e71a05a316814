/*
 * Turns plain method calls into the base class's lifecycle signals; the start arguments are kept
 * apart, so invoke() sends its own list and leaves invocationArguments() as it was.
 */
#pragma once

#include "AppLifecycle.h"

// A lifecycle a test drives: activate(), deactivate(), invoke(arguments).
class FakeAppLifecycle : public AppLifecycle
{
    Q_OBJECT
public:
    using AppLifecycle::AppLifecycle;

    QStringList invocationArguments() const override { return m_startArguments; }
    void setInvocationArguments(const QStringList &arguments) { m_startArguments = arguments; }

    void activate() { emit activated(); }
    void deactivate() { emit deactivated(); }
    void invoke(const QStringList &arguments) { emit invoked(arguments); }

private:
    QStringList m_startArguments;
};
