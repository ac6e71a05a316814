/*
 * Turns text into Base64 and back, one byte per UTF-16 code unit, and replaces substrings. The
 * functions are static and keep no state; kAlphabet maps values to characters and alphabetValue()
 * maps them back, so the two must agree. Characters above 255 do not survive a round trip.
 */
#include "Base64.h"

#include <QList>
#include <QStringList>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kLineLength = 76;

int alphabetValue(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 26;
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 52;
    if (c == u'+')
        return 62;
    if (c == u'/')
        return 63;
    return -1;
}

} // namespace

QString Base64::Encode(const QString &text)
{
    const qsizetype n = text.size();
    if (n == 0)
        return QString();

    const qsizetype groups = (n + 2) / 3;
    QString out;
    // The second term counts line feeds: 57 characters make 19 groups, 76 output characters and
    // one line feed.
    out.reserve(groups * 4 + groups * 4 / kLineLength);

    int lineCount = 0;
    for (qsizetype i = 0; i < n; i += 3) {
        const qsizetype left = n - i;
        const unsigned b0 = text.at(i).unicode() & 0xFF;
        const unsigned b1 = left > 1 ? (text.at(i + 1).unicode() & 0xFF) : 0;
        const unsigned b2 = left > 2 ? (text.at(i + 2).unicode() & 0xFF) : 0;
        const unsigned triple = (b0 << 16) | (b1 << 8) | b2;

        out += QLatin1Char(kAlphabet[(triple >> 18) & 0x3F]);
        out += QLatin1Char(kAlphabet[(triple >> 12) & 0x3F]);
        out += left > 1 ? QLatin1Char(kAlphabet[(triple >> 6) & 0x3F]) : QLatin1Char('=');
        out += left > 2 ? QLatin1Char(kAlphabet[triple & 0x3F]) : QLatin1Char('=');

        lineCount += 4;
        if (lineCount == kLineLength) {
            out += QLatin1Char('\n');
            lineCount = 0;
        }
    }
    return out;
}

QString Base64::Decode(const QString &text)
{
    // Padding and line feeds are dropped first, so the count of values alone tells how long the
    // last group is.
    QList<int> values;
    values.reserve(text.size());
    for (const QChar c : text) {
        const int v = alphabetValue(c.unicode());
        if (v >= 0)
            values.append(v);
    }

    QString out;
    out.reserve(values.size() * 3 / 4);
    // A byte needs two values: TQ== leaves 19 and 16, giving 76 + 1 = 77, the letter M. A single
    // leftover value is dropped.
    for (qsizetype i = 0; values.size() - i >= 2; i += 4) {
        const int a = values.at(i);
        const int b = values.at(i + 1);
        out += QChar(char16_t(((a << 2) + (b >> 4)) & 0xFF));
        if (i + 2 >= values.size())
            break;
        const int c = values.at(i + 2);
        out += QChar(char16_t(((b << 4) + (c >> 2)) & 0xFF));
        if (i + 3 >= values.size())
            break;
        const int d = values.at(i + 3);
        out += QChar(char16_t(((c << 6) + d) & 0xFF));
    }
    return out;
}

QString Base64::StringReplaceAll(const QString &text, const QString &search, const QString &replacement)
{
    // Qt's split at an empty text also yields an empty piece at each end, so this case is built by
    // hand: abc with - gives a-b-c.
    if (search.isEmpty()) {
        // Split into single characters, as splitting at the empty text does.
        QString out;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (i > 0)
                out += replacement;
            out += text.at(i);
        }
        return out;
    }
    return text.split(search, Qt::KeepEmptyParts).join(replacement);
}
