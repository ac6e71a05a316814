#include "Call.h"

#include <QNetworkReply>

namespace services {

CallRef Call::create(const QString &operation)
{
    // deleteLater: the last holder may let go from inside one of the call's own handlers.
    return CallRef(new Call(operation), &QObject::deleteLater);
}

Call::Call(const QString &operation)
    : m_operation(operation)
{
}

Call::~Call() = default;

void Call::succeed(const ValueObjectRef &record, const ValueObjectListRef &list, const QVariant &value)
{
    if (m_state != State::Pending)
        return;
    m_state = State::Succeeded;
    m_record = record;
    m_list = list;
    m_value = value;
    // Handlers may drop the last other reference; stay alive until delivery is done.
    const CallRef keep = sharedFromThis();
    Q_EMIT resultReady();
    Q_EMIT finished();
    releaseHandlers();
}

void Call::fail(const Fault &fault)
{
    if (m_state != State::Pending)
        return;
    m_state = State::Failed;
    m_fault = fault;
    const CallRef keep = sharedFromThis();
    Q_EMIT faultReady();
    Q_EMIT finished();
    releaseHandlers();
}

void Call::watch(QNetworkReply *reply)
{
    connect(reply, &QObject::destroyed, this, [this] { fail(Fault::make(Fault::Abandoned)); });
}

void Call::releaseHandlers()
{
    disconnect(this, &Call::resultReady, nullptr, nullptr);
    disconnect(this, &Call::faultReady, nullptr, nullptr);
}

} // namespace services
