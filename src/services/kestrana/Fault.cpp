/*
 * Builds a Fault from its kind, pairing it with a fixed sentence and appending the detail, if
 * there is one, after a space.
 */
#include "Fault.h"

namespace services {

Fault Fault::make(Kind kind, int httpStatus, const QString &detail)
{
    Fault f;
    f.kind = kind;
    f.httpStatus = httpStatus;
    // There is no default label, so a new kind without a case here gets no sentence of its own.
    switch (kind) {
    case NoFault:
        break;
    case ConnectionFailed:
        f.message = QStringLiteral("Could not reach the server.");
        break;
    case Timeout:
        f.message = QStringLiteral("The server did not answer in time.");
        break;
    // The one kind whose sentence includes the status: 503 gives "The server answered with HTTP
    // status 503." Other kinds only store it in the field.
    case HttpStatus:
        f.message = QStringLiteral("The server answered with HTTP status %1.").arg(httpStatus);
        break;
    case BadAnswer:
        f.message = QStringLiteral("The server's answer could not be read.");
        break;
    case Refused:
        f.message = QStringLiteral("Refused to send the request over an unencrypted connection.");
        break;
    case InvalidArgument:
        f.message = QStringLiteral("The request could not be built.");
        break;
    case Abandoned:
        f.message = QStringLiteral("The request was abandoned before an answer arrived.");
        break;
    }
    // The detail names a kind of error or an argument, never a value.
    if (!detail.isEmpty())
        f.message += QLatin1Char(' ') + detail;
    return f;
}

} // namespace services
