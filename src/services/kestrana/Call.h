#pragma once

#include "Fault.h"
#include "ValueObject.h"

#include <QEnableSharedFromThis>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

#include <tuple>
#include <type_traits>
#include <utility>

class QNetworkReply;

namespace services {

class Call;
// A call handle is shared: the caller may keep it (a screen's responder) or drop
// it at once; the transfer keeps it alive until it has completed.
using CallRef = QSharedPointer<Call>;

namespace detail {
template <class F> struct CallableTraits : CallableTraits<decltype(&std::decay_t<F>::operator())>
{
};
template <class R, class... A> struct CallableTraits<R (*)(A...)>
{
    using Args = std::tuple<A...>;
};
template <class R, class... A> struct CallableTraits<R (&)(A...)> : CallableTraits<R (*)(A...)>
{
};
template <class R, class... A> struct CallableTraits<R(A...)> : CallableTraits<R (*)(A...)>
{
};
template <class C, class R, class... A> struct CallableTraits<R (C::*)(A...)> : CallableTraits<R (*)(A...)>
{
};
template <class C, class R, class... A> struct CallableTraits<R (C::*)(A...) const> : CallableTraits<R (*)(A...)>
{
};
template <class C, class R, class... A> struct CallableTraits<R (C::*)(A...) noexcept> : CallableTraits<R (*)(A...)>
{
};
template <class C, class R, class... A>
struct CallableTraits<R (C::*)(A...) const noexcept> : CallableTraits<R (*)(A...)>
{
};

template <class F> using FirstArg = std::decay_t<std::tuple_element_t<0, typename CallableTraits<F>::Args>>;

template <class T> struct IsRecordRef : std::false_type
{
};
template <class T> struct IsRecordRef<QSharedPointer<T>> : std::is_base_of<ValueObject, T>
{
};
} // namespace detail

// The handle of one server call. It completes exactly once: with a result (a
// decoded record, a decoded list, or for the one undecoded operation a free-form
// value) or with a Fault.
//
// Handlers are attached with a context object; when the context is destroyed
// before the answer arrives, its handlers are dropped, so an answer for a screen
// that is gone reaches nobody (a null context means the call itself). Handlers run in the order they were attached. A
// handler attached after the call has completed still runs, once, from the event
// loop (never inside onResult/onFault), if its context still exists then. After
// delivery the call lets go of its handlers, so a handler may capture the handle.
//
// A result handler may take nothing, the record (ValueObjectRef, or Ref<T> of the
// answer's record type), the list (ValueObjectListRef), the free-form value
// (QVariant) or the call itself (const Call &). A fault handler takes nothing or
// const Fault &. Handlers name their argument type (no generic lambdas).
class Call : public QObject, public QEnableSharedFromThis<Call>
{
    Q_OBJECT
public:
    enum class State { Pending, Succeeded, Failed };
    Q_ENUM(State)

    static CallRef create(const QString &operation);
    ~Call() override;

    QString operation() const { return m_operation; }
    State state() const { return m_state; }
    bool isFinished() const { return m_state != State::Pending; }
    bool succeeded() const { return m_state == State::Succeeded; }

    // The result; empty while pending or after a fault.
    ValueObjectRef record() const { return m_record; }
    template <class T> QSharedPointer<T> recordAs() const { return m_record.template objectCast<T>(); }
    ValueObjectListRef list() const { return m_list; }
    // The free-form result of an undecoded operation; for the others the record
    // (ValueObjectRef) or the list (ValueObjectListRef) held in the QVariant.
    QVariant value() const { return m_value; }
    Fault fault() const { return m_fault; }

    template <class F> Call *onResult(QObject *context, F &&handler)
    {
        attach(true, context, [this, fn = std::forward<F>(handler)]() mutable { deliverResult(fn); });
        return this;
    }
    template <class F> Call *onFault(QObject *context, F &&handler)
    {
        attach(false, context, [this, fn = std::forward<F>(handler)]() mutable { deliverFault(fn); });
        return this;
    }

    // Completion, used by the service class.
    void succeed(const ValueObjectRef &record, const ValueObjectListRef &list, const QVariant &value);
    void fail(const Fault &fault);
    // Ties the call to its transfer: a transfer torn down unfinished fails the call.
    void watch(QNetworkReply *reply);

Q_SIGNALS:
    void resultReady();
    void faultReady();
    void finished();

private:
    explicit Call(const QString &operation);

    template <class Fn> void attach(bool forResult, QObject *context, Fn &&invoke)
    {
        QObject *ctx = context ? context : this;
        if (m_state == State::Pending) {
            if (forResult)
                connect(this, &Call::resultReady, ctx, std::forward<Fn>(invoke));
            else
                connect(this, &Call::faultReady, ctx, std::forward<Fn>(invoke));
            return;
        }
        if ((m_state == State::Succeeded) != forResult)
            return;
        // The queued functor holds the call until it has run or its context is gone.
        QMetaObject::invokeMethod(
            ctx, [self = sharedFromThis(), fn = std::forward<Fn>(invoke)]() mutable { fn(); }, Qt::QueuedConnection);
    }

    template <class F> void deliverResult(F &fn)
    {
        if constexpr (std::is_invocable_v<F &>) {
            fn();
        } else {
            using A = detail::FirstArg<F>;
            if constexpr (std::is_same_v<A, ValueObjectListRef>)
                fn(m_list);
            else if constexpr (std::is_same_v<A, ValueObjectRef>)
                fn(m_record);
            else if constexpr (detail::IsRecordRef<A>::value)
                fn(m_record.template objectCast<typename A::Type>());
            else if constexpr (std::is_same_v<A, QVariant>)
                fn(m_value);
            else if constexpr (std::is_same_v<A, Call>)
                fn(*this);
            else
                static_assert(std::is_same_v<A, void>, "unsupported result handler argument");
        }
    }

    template <class F> void deliverFault(F &fn)
    {
        if constexpr (std::is_invocable_v<F &>)
            fn();
        else
            fn(m_fault);
    }

    void releaseHandlers();

    QString m_operation;
    State m_state = State::Pending;
    ValueObjectRef m_record;
    ValueObjectListRef m_list;
    QVariant m_value;
    Fault m_fault;
};

} // namespace services
