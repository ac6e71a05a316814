#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The application's coming and going, the arguments it was invoked with, and the hook for errors
// nobody caught.
class AppLifecycle : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    using QObject::QObject;

    // The arguments of the invocation that started the application (empty when there were none).
    // Later invocations arrive as invoked().
    virtual QStringList invocationArguments() const = 0;

    // Anything that catches an error no one else handled reports it here; the application logs it and runs on.
    Q_INVOKABLE void reportUncaughtError(const QString &dump) { emit uncaughtError(dump); }

signals:
    void activated();
    void deactivated();
    void invoked(const QStringList &arguments);
    void uncaughtError(const QString &dump);
};
