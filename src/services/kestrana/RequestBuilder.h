#pragma once

#include "Operation.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariantList>

namespace services {

// Turns one operation and its arguments into what goes on the wire.
//
// - Arguments travel in the order of the operation's table row; an absent one
//   (an invalid QVariant, a null QString) is left out entirely.
// - Every name and value is percent-encoded, so "+", "&", "=", "/" and line feeds
//   in a value (a Base64 receipt) arrive byte for byte.
// - An int is its decimal text; a real with no fraction has no decimal point
//   (12.0 -> "12"), any other real its shortest round-trip text; an object is its
//   compact JSON text.
// - A list of records (a QVariantList of QVariantLists, each holding the integer
//   fields in table order) becomes one parameter per field and record,
//   "name[i][field]", i counting from 0; an empty list sends nothing.
// - A path parameter becomes exactly one path segment: everything but the
//   unreserved characters is encoded. "." and ".." cannot be kept as one segment
//   (the URL layer turns %2E back into a dot and resolves dot segments), and an
//   empty one would address the collection, so those are refused.
struct BuiltRequest
{
    Operation::Method method = Operation::Method::Get;
    QUrl url;
    QByteArray body; // the form, for POST
    QString error; // set when the request cannot be built; names the argument, not its value

    bool isValid() const { return error.isEmpty(); }
};

class RequestBuilder
{
public:
    static constexpr const char *formContentType = "application/x-www-form-urlencoded";

    // baseUrl is already encoded and ends with "/".
    static BuiltRequest build(const QByteArray &baseUrl, const Operation &operation, const QVariantList &arguments);

    // The text of one argument, before percent-encoding; null when the argument is absent.
    static QByteArray valueText(Operation::Argument::Kind kind, const QVariant &value);
    static QByteArray realText(double value);
    // False when the text cannot be one path segment.
    static bool pathSegment(const QByteArray &text, QByteArray *encoded);
};

} // namespace services
