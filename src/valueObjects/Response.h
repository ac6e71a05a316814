#pragma once

#include "ValueObject.h"

// The generic reply of most posting operations; only the exact code "0" is success.
class Response : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(Response)
    KV_TEXT(transaction_id)
    KV_TEXT(message)
    KV_TEXT(code)
public:
    bool isSuccess() const { return code() == QLatin1String("0"); }
    // The server's words for the member, or fallback when it gave none.
    static QString messageOr(const QSharedPointer<Response> &response, const QString &fallback)
    {
        return response && !response->message().isEmpty() ? response->message() : fallback;
    }
};
