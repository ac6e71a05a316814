/*
 * Turns raw form bytes into checked values in stages. parseForm cuts the input at "&" and "=" and
 * has each half decoded by decodeFormComponent; parseEventPredictions then picks the indexed
 * fields out of those pairs and reads their values with parseInt. The functions keep no state
 * between calls, and each gives up at the first error, returning nothing rather than a partial
 * result. Where an error pointer is taken it may be null, since messages go through setError.
 */
#include "FormParser.h"

#include <QMap>
#include <QStringDecoder>

#include <cmath>
#include <limits>

namespace devserver {

namespace {

// Returns -1 for anything that is not a hex digit, which the caller must test before computing
// with the result.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void setError(QString *error, const QString &message)
{
    if (error)
        *error = message;
}

} // namespace

std::optional<QString> decodeFormComponent(QByteArrayView encoded, QString *error)
{
    QByteArray bytes;
    bytes.reserve(encoded.size());
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (c == '+') {
            bytes.append(' ');
        } else if (c == '%') {
            // Both digits must lie inside the input: "%4" has size 2 and fails as 0 + 2 >= 2,
            // while "%41" has size 3 and passes.
            if (i + 2 >= encoded.size()) {
                setError(error, QStringLiteral("incomplete percent escape"));
                return std::nullopt;
            }
            const int hi = hexDigit(encoded[i + 1]);
            const int lo = hexDigit(encoded[i + 2]);
            if (hi < 0 || lo < 0) {
                setError(error, QStringLiteral("invalid percent escape"));
                return std::nullopt;
            }
            // For "%C3" this is 12 * 16 + 3 = 195, one raw byte that need not be a character by
            // itself.
            bytes.append(char(hi * 16 + lo));
            i += 2;
        } else {
            bytes.append(c);
        }
    }
    // Decoding waits until all bytes are gathered, because one character may span several escapes:
    // "%C3%A9" is two bytes but a single letter. The stateless flag makes a sequence cut off at
    // the end an error instead of something held back for a later call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        setError(error, QStringLiteral("text is not UTF-8"));
        return std::nullopt;
    }
    return text;
}

std::optional<FormFields> parseForm(QByteArrayView encoded, QString *error)
{
    FormFields fields;
    qsizetype start = 0;
    // The last segment has no "&" after it, so end becomes the size and start ends up one past it,
    // which stops the loop. Using <= allows a start equal to the size: empty input, or the place
    // after a trailing "&", runs once more with an empty segment that is skipped.
    while (start <= encoded.size()) {
        qsizetype end = encoded.indexOf('&', start);
        if (end < 0)
            end = encoded.size();
        const QByteArrayView segment = encoded.sliced(start, end - start);
        start = end + 1;
        if (segment.isEmpty())
            continue;
        // Tested before the segment is decoded, so input over the limit costs no further work.
        // Empty segments do not count.
        if (fields.size() >= kMaxFormFields) {
            setError(error, QStringLiteral("too many fields"));
            return std::nullopt;
        }
        // Only the first "=" separates, so "a=b=c" is the name "a" with the value "b=c". The split
        // comes before decoding, which lets an escaped "%3D" be part of a name.
        const qsizetype eq = segment.indexOf('=');
        const QByteArrayView rawName = eq < 0 ? segment : segment.first(eq);
        const QByteArrayView rawValue = eq < 0 ? QByteArrayView() : segment.sliced(eq + 1);
        QString why;
        const auto name = decodeFormComponent(rawName, &why);
        if (!name) {
            setError(error, QStringLiteral("malformed field name: %1").arg(why));
            return std::nullopt;
        }
        if (name->isEmpty()) {
            setError(error, QStringLiteral("a field has no name"));
            return std::nullopt;
        }
        const auto value = decodeFormComponent(rawValue, &why);
        if (!value) {
            setError(error, QStringLiteral("malformed value of %1: %2").arg(*name, why));
            return std::nullopt;
        }
        // Repeated names stay separate pairs; parseEventPredictions depends on that to notice a
        // field given twice.
        fields.append({ *name, *value });
    }
    return fields;
}

std::optional<int> parseInt(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == u'-') {
        negative = true;
        ++i;
    }
    // Eleven digits at most keep the value under 100,000,000,000, so the 64-bit sum below cannot
    // overflow. Leading zeros count too, so a 12-digit "000000000001" is refused.
    if (i >= text.size() || text.size() - i > 11)
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    if (negative)
        value = -value;
    // The sign is applied in 64 bits before this test, which lets "-2147483648" through although
    // its positive counterpart does not fit in an int.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

std::optional<double> parseReal(QStringView text)
{
    qsizetype i = 0;
    if (i < text.size() && text[i] == u'-')
        ++i;
    qsizetype digits = 0;
    // isDigit() also accepts the digits of other scripts; the bound of 128 keeps only the ASCII
    // ones.
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        qsizetype fraction = 0;
        while (i < text.size() && text[i].unicode() >= u'0' && text[i].unicode() <= u'9') {
            ++i;
            ++fraction;
        }
        if (fraction == 0)
            return std::nullopt;
    }
    if (i != text.size() || text.size() > 64)
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<QList<EventPredictionInput>> parseEventPredictions(const FormFields &fields, QString *error)
{
    static const QString prefix = QStringLiteral("event_predictions");
    struct Partial
    {
        // Optional members tell a field that was not sent from one sent as 0, and also reveal a
        // second one.
        std::optional<int> typeId, count, wager;
    };
    // The map iterates in ascending index order whatever the order of the fields; the gap check at
    // the end relies on this.
    QMap<int, Partial> byIndex;

    for (const auto &[name, value] : fields) {
        if (!name.startsWith(prefix))
            continue;
        // event_predictions[<index>][<field>]
        QStringView rest = QStringView(name).sliced(prefix.size());
        if (!rest.startsWith(u'[')) {
            setError(error, QStringLiteral("malformed field name %1").arg(name));
            return std::nullopt;
        }
        const qsizetype close = rest.indexOf(u']');
        if (close < 0) {
            setError(error, QStringLiteral("malformed field name %1").arg(name));
            return std::nullopt;
        }
        // For "event_predictions[2][count]" rest is "[2][count]" and close is 2, so this takes the
        // one character "2".
        const QStringView indexText = rest.sliced(1, close - 1);
        const auto index = parseInt(indexText);
        // Comparing with the number written back refuses spellings such as "01" or "-0", so each
        // index has exactly one form in a field name.
        const bool canonical = index && *index >= 0 && QString::number(*index) == indexText;
        if (!canonical || *index >= kMaxEventPredictions) {
            setError(error, QStringLiteral("bad index in %1").arg(name));
            return std::nullopt;
        }
        rest = rest.sliced(close + 1);
        // What follows the index must be one bracketed part with at least one character in it;
        // "[]" has size 2 and is refused.
        if (!rest.startsWith(u'[') || !rest.endsWith(u']') || rest.size() < 3) {
            setError(error, QStringLiteral("malformed field name %1").arg(name));
            return std::nullopt;
        }
        const QStringView field = rest.sliced(1, rest.size() - 2);
        Partial &partial = byIndex[*index];
        std::optional<int> *slot = nullptr;
        if (field == u"event_prediction_type_id")
            slot = &partial.typeId;
        else if (field == u"count")
            slot = &partial.count;
        else if (field == u"wager")
            slot = &partial.wager;
        if (!slot) {
            setError(error, QStringLiteral("unknown event prediction field in %1").arg(name));
            return std::nullopt;
        }
        if (slot->has_value()) {
            setError(error, QStringLiteral("%1 is given twice").arg(name));
            return std::nullopt;
        }
        const auto number = parseInt(value);
        if (!number) {
            setError(error, QStringLiteral("%1 must be a whole number").arg(name));
            return std::nullopt;
        }
        *slot = *number;
    }

    QList<EventPredictionInput> result;
    int expected = 0;
    for (auto it = byIndex.cbegin(); it != byIndex.cend(); ++it, ++expected) {
        // Keys come in ascending order, so the first mismatch is the lowest gap: with indices 0
        // and 2, the second round expects 1 and reports it missing. A form without such fields
        // yields an empty list, not an error.
        if (it.key() != expected) {
            setError(error, QStringLiteral("event prediction %1 is missing").arg(expected));
            return std::nullopt;
        }
        const Partial &p = it.value();
        if (!p.typeId || !p.count || !p.wager) {
            setError(error,
                QStringLiteral("event prediction %1 lacks %2")
                    .arg(it.key())
                    .arg(!p.typeId     ? QStringLiteral("event_prediction_type_id")
                            : !p.count ? QStringLiteral("count")
                                       : QStringLiteral("wager")));
            return std::nullopt;
        }
        result.append({ it.key(), *p.typeId, *p.count, *p.wager });
    }
    return result;
}

} // namespace devserver
