/*
 * Reads a purchase receipt from Base64 text and reduces it to transaction, product and quantity.
 * decodeReceipt checks the length, undoes the Base64 and passes the text to parseReceiptText,
 * which tries a JSON object first and the "key" = "value"; form second. In the second form the
 * details may sit in a further Base64 block, which is handled by one recursive call. Both forms
 * end in fromFields, which holds the rules for an acceptable receipt, so a new rule belongs there.
 */
#include "Receipt.h"
#include "FormParser.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QStringList>

namespace devserver {

namespace {

// Compared with the encoded text, before any decoding work is done.
constexpr qsizetype kMaxReceiptChars = 64 * 1024;
// Stands for a quantity that cannot be a count; fromFields refuses it.
constexpr int kNotACount = 0;

void setError(QString *error, const QString &message)
{
    if (error)
        *error = message;
}

std::optional<QByteArray> fromBase64Text(QStringView text)
{
    QByteArray compact;
    compact.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Blanks and line breaks are dropped so that Base64 wrapped over several lines is still
        // read.
        if (u == u' ' || u == u'\n' || u == u'\r' || u == u'\t')
            continue;
        const bool alphabet = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9')
            || u == u'+' || u == u'/' || u == u'=';
        if (!alphabet)
            return std::nullopt;
        compact.append(char(u));
    }
    // Padding is required: "QUI=" has four characters and decodes to "AB", while "QUI" is refused.
    // Text of nothing but blanks is refused too.
    if (compact.isEmpty() || compact.size() % 4 != 0)
        return std::nullopt;
    const auto result = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return *result;
}

QString receiptText(const QByteArray &bytes)
{
    // The client's encoder takes one byte per character, so the text is Latin-1
    // unless it happens to be valid UTF-8.
    const QString utf8 = QString::fromUtf8(bytes);
    // fromUtf8 puts the replacement character where bytes are not valid UTF-8, so its presence
    // shows that the guess was wrong. A lone byte E9, for instance, leads to the Latin-1 reading.
    if (!utf8.contains(QChar::ReplacementCharacter))
        return utf8;
    return QString::fromLatin1(bytes);
}

// "key" = "value"; lines, keys and values with or without quotes.
QMap<QString, QString> storeFields(const QString &text)
{
    QMap<QString, QString> fields;
    const QStringList parts = text.split(u';');
    for (QString part : parts) {
        // Splits at the first "=" only, so the padding at the end of a Base64 value such as "QUI="
        // stays in the value.
        const qsizetype eq = part.indexOf(u'=');
        if (eq < 0)
            continue;
        QString key = part.left(eq).trimmed();
        QString value = part.mid(eq + 1).trimmed();
        // The first part still carries the block's opening brace, which would otherwise become
        // part of its key. The closing brace follows the last ";" and is skipped above as a part
        // without "=".
        while (key.startsWith(u'{'))
            key = key.mid(1).trimmed();
        if (key.size() >= 2 && key.startsWith(u'"') && key.endsWith(u'"'))
            key = key.mid(1, key.size() - 2);
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        if (!key.isEmpty())
            fields.insert(key, value);
    }
    return fields;
}

std::optional<ReceiptInfo> fromFields(
    const QString &transactionId, const QString &productId, int quantity, QString *error)
{
    if (transactionId.trimmed().isEmpty()) {
        setError(error, QStringLiteral("the receipt names no transaction"));
        return std::nullopt;
    }
    if (productId.trimmed().isEmpty()) {
        setError(error, QStringLiteral("the receipt names no product"));
        return std::nullopt;
    }
    // Also catches kNotACount, which is how unreadable quantities from either form are refused
    // with one message.
    if (quantity < 1 || quantity > 100) {
        setError(error, QStringLiteral("the receipt's quantity is not a whole number from 1 to 100"));
        return std::nullopt;
    }
    return ReceiptInfo { transactionId.trimmed(), productId.trimmed(), quantity };
}

std::optional<ReceiptInfo> parseReceiptText(const QString &text, int depth, QString *error)
{
    const QString trimmed = text.trimmed();
    QJsonParseError jsonError;
    const QJsonDocument doc = QJsonDocument::fromJson(trimmed.toUtf8(), &jsonError);
    if (jsonError.error == QJsonParseError::NoError && doc.isObject()) {
        const QJsonObject o = doc.object();
        const QJsonValue tx = o.value(QStringLiteral("transaction_id"));
        const QJsonValue product = o.value(QStringLiteral("product_id"));
        // Ids may come as JSON numbers. Format 'f' without decimals writes 1000000012345 in full,
        // where the default format would give "1e+12". A missing id becomes an empty string, which
        // fromFields refuses.
        const auto asText
            = [](const QJsonValue &v) { return v.isDouble() ? QString::number(v.toDouble(), 'f', 0) : v.toString(); };
        // A count of purchases: 99.9 is no count, rather than 99.
        const QJsonValue q = o.value(QStringLiteral("quantity"));
        // A receipt that leaves out the quantity counts as one purchase; a null or a boolean is
        // present but no count, and is refused.
        int quantity = 1;
        if (q.isDouble()) {
            const double n = q.toDouble();
            // The range is tested before the conversion because casting a double that does not fit
            // in an int is undefined. Then 3.0 gives 3, while 2.5 differs from int(2.5) = 2 and is
            // refused.
            quantity = n >= 1 && n <= 100 && n == double(int(n)) ? int(n) : kNotACount;
        } else if (q.isString()) {
            quantity = parseInt(q.toString()).value_or(kNotACount);
        } else if (!q.isUndefined()) {
            quantity = kNotACount;
        }
        return fromFields(asText(tx), asText(product), quantity, error);
    }

    const QMap<QString, QString> fields = storeFields(trimmed);
    // A transaction id at this level wins over a nested block. The depth test allows one level of
    // nesting, so a block inside the inner text is not opened and ends in the "could not be read"
    // error.
    if (!fields.contains(QStringLiteral("transaction-id")) && fields.contains(QStringLiteral("purchase-info"))
        && depth == 0) {
        const auto inner = fromBase64Text(fields.value(QStringLiteral("purchase-info")));
        if (!inner) {
            setError(error, QStringLiteral("the receipt's purchase info is not Base64"));
            return std::nullopt;
        }
        return parseReceiptText(receiptText(*inner), depth + 1, error);
    }
    if (!fields.contains(QStringLiteral("transaction-id"))) {
        setError(error, QStringLiteral("the receipt could not be read"));
        return std::nullopt;
    }
    // The same rule as for JSON: no quantity means 1, and one that parseInt refuses becomes
    // kNotACount.
    const int quantity = parseInt(fields.value(QStringLiteral("quantity"), QStringLiteral("1"))).value_or(kNotACount);
    return fromFields(
        fields.value(QStringLiteral("transaction-id")), fields.value(QStringLiteral("product-id")), quantity, error);
}

} // namespace

std::optional<ReceiptInfo> decodeReceipt(const QString &encoded, QString *error)
{
    if (encoded.size() > kMaxReceiptChars) {
        setError(error, QStringLiteral("the receipt is too long"));
        return std::nullopt;
    }
    const auto bytes = fromBase64Text(encoded);
    if (!bytes) {
        setError(error, QStringLiteral("the receipt is not Base64 text"));
        return std::nullopt;
    }
    return parseReceiptText(receiptText(*bytes), 0, error);
}

// Builds the JSON form that decodeReceipt accepts. Nothing is checked here, so a quantity of 0 or
// an empty id gives a receipt that decodes to a refusal.
QString encodeTestReceipt(const QString &transactionId, const QString &productId, int quantity)
{
    QJsonObject o { { QStringLiteral("transaction_id"), transactionId }, { QStringLiteral("product_id"), productId },
        { QStringLiteral("quantity"), quantity } };
    return QString::fromLatin1(QJsonDocument(o).toJson(QJsonDocument::Compact).toBase64());
}

} // namespace devserver
