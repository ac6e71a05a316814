/*
 * Builds a request in one pass over the arguments, in step with the operation's own list. Each
 * value becomes text first, then goes into the path or onto one parameter string, which ends up as
 * the query for GET and as the body otherwise. A null text means absent and an empty one means
 * present, so the two must stay distinct all the way through. The first argument that cannot be
 * sent ends the pass with an error and no URL.
 */
#include "RequestBuilder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>

#include <cmath>

namespace services {

using Kind = Operation::Argument::Kind;

QByteArray RequestBuilder::realText(double value)
{
    // Integral values up to 2^53 are exact as qint64; beyond that the shortest
    // form is as exact as the double itself.
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 9007199254740992.0)
        return QByteArray::number(qint64(value));
    // 2.5 gives "2.5", and 1e20 gives "1e+20", whose plus sign build() percent-encodes later.
    return QString::number(value, 'g', QLocale::FloatingPointShortest).toLatin1();
}

QByteArray RequestBuilder::valueText(Kind kind, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QByteArray();
    switch (kind) {
    case Kind::Int:
        return QByteArray::number(value.toInt());
    case Kind::Real:
        return realText(value.toDouble());
    case Kind::Text: {
        const QString text = value.toString();
        // A QVariant can hold a null QString without being null itself, so absence is tested again
        // on the text.
        if (text.isNull())
            return QByteArray();
        QByteArray utf8 = text.toUtf8();
        if (utf8.isNull())
            utf8 = QByteArray(""); // present but empty: sent as "name="
        return utf8;
    }
    case Kind::Records:
        return QByteArray(); // expanded field by field by build()
    case Kind::Object: {
        const QJsonValue json = QJsonValue::fromVariant(value);
        if (json.isObject())
            return QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact);
        if (json.isArray())
            return QJsonDocument(json.toArray()).toJson(QJsonDocument::Compact);
        if (json.isNull() || json.isUndefined())
            return QByteArray();
        // A scalar: the JSON text of the one element of an array.
        const QByteArray wrapped = QJsonDocument(QJsonArray { json }).toJson(QJsonDocument::Compact);
        // Compact output has no spaces, so dropping the two brackets leaves the value: "[7]" has
        // size 3, and one character from index 1 is "7".
        return wrapped.mid(1, wrapped.size() - 2);
    }
    }
    return QByteArray();
}

bool RequestBuilder::pathSegment(const QByteArray &text, QByteArray *encoded)
{
    // The text is tested before encoding, and a null one counts as empty, so an absent path
    // argument is refused rather than left out.
    if (text.isEmpty() || text == "." || text == "..")
        return false;
    *encoded = text.toPercentEncoding();
    return true;
}

BuiltRequest RequestBuilder::build(const QByteArray &baseUrl, const Operation &operation, const QVariantList &arguments)
{
    BuiltRequest out;
    out.method = operation.method;
    if (arguments.size() != operation.arguments.size()) {
        out.error = QStringLiteral("%1 takes %2 arguments.").arg(operation.name).arg(operation.arguments.size());
        return out;
    }

    QByteArray path = operation.path;
    QByteArray params;
    auto addParam = [&params](const QByteArray &name, const QByteArray &text) {
        if (!params.isEmpty())
            params += '&';
        params += name.toPercentEncoding();
        params += '=';
        params += text.toPercentEncoding();
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const Operation::Argument &arg = operation.arguments.at(i);
        if (arg.kind == Kind::Records) {
            const QVariantList records = arguments.at(i).toList();
            for (qsizetype r = 0; r < records.size(); ++r) {
                const QVariantList values = records.at(r).toList();
                if (values.size() != arg.fields.size()) {
                    out.error = QStringLiteral("A record of %1 needs %2 fields.")
                                    .arg(QString::fromLatin1(arg.name))
                                    .arg(arg.fields.size());
                    return out;
                }
                // For a name "p" and a field "x" the first record gives "p[0][x]", which
                // addParam() then encodes, brackets included, as "p%5B0%5D%5Bx%5D".
                const QByteArray prefix = arg.name + '[' + QByteArray::number(r) + "][";
                for (qsizetype k = 0; k < values.size(); ++k)
                    addParam(prefix + arg.fields.at(k) + ']', QByteArray::number(values.at(k).toInt()));
            }
            continue;
        }
        const QByteArray text = valueText(arg.kind, arguments.at(i));
        if (arg.inPath) {
            QByteArray segment;
            if (!pathSegment(text, &segment)) {
                out.error
                    = QStringLiteral("The argument %1 is not a valid path segment.").arg(QString::fromLatin1(arg.name));
                return out;
            }
            // Braces inside an inserted segment are already encoded, so a value such as "{id}" is
            // not taken for a placeholder by a later argument.
            path.replace('{' + arg.name + '}', segment);
            continue;
        }
        if (text.isNull())
            continue;
        addParam(arg.name, text);
    }

    QByteArray url = baseUrl + path;
    if (operation.method == Operation::Method::Get) {
        if (!params.isEmpty())
            url += '?' + params;
    } else {
        // Never null, so a POST without parameters still sends an empty form.
        out.body = params.isNull() ? QByteArray("") : params;
    }
    // Names, values and segments are encoded by now, so the text is parsed as encoded and not
    // escaped a second time.
    out.url = QUrl::fromEncoded(url, QUrl::StrictMode);
    if (!out.url.isValid())
        out.error = QStringLiteral("The request URL is not valid.");
    return out;
}

} // namespace services
