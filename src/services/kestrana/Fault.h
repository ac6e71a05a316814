#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

namespace services {

// Why a server call ended without a result. The message is written here, from the
// kind and the HTTP status only: it never carries the URL, the query or a token,
// so a screen may show it or log it as it is.
struct Fault
{
    Q_GADGET
    Q_PROPERTY(Kind kind MEMBER kind)
    Q_PROPERTY(int httpStatus MEMBER httpStatus)
    Q_PROPERTY(QString message MEMBER message)
public:
    enum Kind {
        NoFault,
        ConnectionFailed, // refused, unreachable, reset, TLS failure
        Timeout, // nothing arrived within the transfer timeout
        HttpStatus, // an answer with a status outside 2xx
        BadAnswer, // a 2xx answer that does not decode (not JSON/XML, wrong top-level shape)
        Refused, // not sent: plain http outside local mode
        InvalidArgument, // not sent: an argument that cannot be put into the request
        Abandoned, // the transfer was torn down before it finished
    };
    Q_ENUM(Kind)

    Kind kind = NoFault;
    int httpStatus = 0;
    QString message;

    bool isFault() const { return kind != NoFault; }

    static Fault make(Kind kind, int httpStatus = 0, const QString &detail = QString());
};

} // namespace services

Q_DECLARE_METATYPE(services::Fault)
