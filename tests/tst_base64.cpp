/*
 * Checks a Base64 encoder and decoder for text, a replacement helper, and the conversion of values
 * to lists. Methods ending in _data fill tables that Qt Test feeds, row by row, to the method of
 * the same name. Generated text and its low bytes let the encoder be compared with
 * QByteArray::toBase64() as an independent reference. The test class has no fields, so its tests
 * don't depend on each other's order.
 */
#include <QtTest>
#include <cmath>
#include <limits>

#include "Base64.h"
#include "Member.h"
#include "VectorUtil.h"

namespace {

// n characters U+0000..U+00FF, varied so every alphabet position occurs.
QString latin1Text(int n)
{
    QString s;
    // 37 shares no factor with 256, so the values run through all 256 before repeating: 11, 48, 85
    // and so on, wrapping first at i = 7, where 270 becomes 14.
    for (int i = 0; i < n; ++i)
        s += QChar(char16_t((i * 37 + 11) % 256));
    return s;
}

// The bytes the encoder is expected to work on, one for each UTF-16 unit: U+20AC gives 0xAC, and a
// character outside the BMP gives two bytes.
QByteArray lowBytes(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text)
        bytes.append(char(c.unicode() & 0xFF));
    return bytes;
}

} // namespace

class TestBase64 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // --- encoding ---

    void rfc4648Vectors_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << ""
                               << "";
        // One byte leaves two padding signs: "f" is 01100110, split into 011001 (25, Z) and 10
        // filled up to 100000 (32, g). Two bytes leave one sign, three none.
        QTest::newRow("f") << "f"
                           << "Zg==";
        QTest::newRow("fo") << "fo"
                            << "Zm8=";
        QTest::newRow("foo") << "foo"
                             << "Zm9v";
        QTest::newRow("foob") << "foob"
                              << "Zm9vYg==";
        QTest::newRow("fooba") << "fooba"
                               << "Zm9vYmE=";
        QTest::newRow("foobar") << "foobar"
                                << "Zm9vYmFy";
        // As UTF-8 this character would be two bytes and give "w6k=".
        QTest::newRow("one byte per character, not UTF-8") << QString(QChar(0xE9)) << "6Q==";
        // The three bytes split into the values 62, 63, 62, 63, the last two of the alphabet.
        QTest::newRow("alphabet ends in + and /") << QString::fromLatin1("\xfb\xff\xbf") << "+/+/";
    }

    void rfc4648Vectors()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(Base64::Encode(input), expected);
    }

    void eachCodeUnitIsItsLow8Bits_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("sameAs");
        // The high byte is dropped, so the euro sign encodes like U+00AC and can't be recovered by
        // decoding.
        QTest::newRow("euro sign") << QString(QChar(0x20AC)) << QString(QChar(0xAC));
        QTest::newRow("U+01AC") << QString(QChar(0x01AC)) << QString(QChar(0xAC));
        // The character is the pair D83D DE00, whose low bytes are 3D and 00. The length 2 is
        // given because the zero would otherwise end the text.
        QTest::newRow("outside the BMP: two units")
            << QString::fromUcs4(U"\U0001F600") << QString::fromLatin1("\x3D\x00", 2);
    }

    void eachCodeUnitIsItsLow8Bits()
    {
        QFETCH(QString, input);
        QFETCH(QString, sameAs);
        QCOMPARE(Base64::Encode(input), Base64::Encode(sameAs));
        // Ties the shared result to the reference; two equally wrong encodings would pass the line
        // before.
        QCOMPARE(Base64::Encode(sameAs), QString::fromLatin1(lowBytes(sameAs).toBase64()));
    }

    void lineFeeds_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QList<int>>("lineLengths"); // Base64 characters before each line feed, then the rest
        QTest::addColumn<bool>("endsWithLineFeed");
        // A line feed follows each full line of 76 characters, even at the very end. 54 bytes make
        // 18 groups, or 72 characters, so none is due.
        QTest::newRow("54: 72 characters") << 54 << QList<int> { 72 } << false;
        // The 55th byte starts a 19th group, padded to four characters: 19 * 4 = 76 fills the
        // line, so a line feed follows.
        QTest::newRow("55: padding fills the line") << 55 << QList<int> { 76 } << true;
        QTest::newRow("56: padding fills the line") << 56 << QList<int> { 76 } << true;
        QTest::newRow("57: exactly one line") << 57 << QList<int> { 76 } << true;
        QTest::newRow("58: one line and a padded group") << 58 << QList<int> { 76, 4 } << false;
        QTest::newRow("114: two lines") << 114 << QList<int> { 76, 76 } << true;
        QTest::newRow("115") << 115 << QList<int> { 76, 76, 4 } << false;
    }

    void lineFeeds()
    {
        QFETCH(int, length);
        QFETCH(QList<int>, lineLengths);
        QFETCH(bool, endsWithLineFeed);
        const QString out = Base64::Encode(latin1Text(length));
        QVERIFY(!out.contains('\r'));
        QCOMPARE(out.endsWith('\n'), endsWithLineFeed);
        // A closing line feed leaves an empty last piece, which is taken off before the lengths
        // are compared.
        QStringList lines = out.split('\n');
        if (endsWithLineFeed)
            QCOMPARE(lines.takeLast(), QString());
        QList<int> actual;
        for (const QString &line : lines)
            actual.append(int(line.size()));
        QCOMPARE(actual, lineLengths);
        if (length == 58)
            QVERIFY(out.endsWith("=="));
    }

    void agreesWithAnIndependentEncoder()
    {
        for (int n = 0; n <= 240; ++n) {
            const QString input = latin1Text(n);
            const QString out = Base64::Encode(input);
            const int chars = 4 * ((n + 2) / 3);
            // Integer division counts the full lines, and so the line feeds: 58 bytes give 80
            // characters and 80 / 76 = 1 feed, 81 in all.
            QCOMPARE(out.size(), chars + chars / 76);
            QString joined = out;
            joined.remove('\n');
            // toBase64() writes no line breaks, so they are removed before comparing.
            QCOMPARE(joined, QString::fromLatin1(lowBytes(input).toBase64()));
            // A line and its feed take 77 places, so the feeds sit at 76, 153, 230 and so on.
            for (int i = 76; i < out.size(); i += 77)
                QCOMPARE(out.at(i), QChar('\n'));
        }
    }

    // --- decoding ---

    void decodeIsTheInverseForLatin1Texts()
    {
        // Holds for characters up to U+00FF, since encoding drops the higher bits. The lengths 57
        // and 114 end in a line feed, which decoding must skip.
        for (int n : { 0, 1, 2, 3, 57, 58, 114, 200 }) {
            const QString input = latin1Text(n);
            QCOMPARE(Base64::Decode(Base64::Encode(input)), input);
        }
    }

    void decode_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("padded") << "Zm9vYg=="
                                << "foob";
        QTest::newRow("blanks and line feeds skipped") << " Zm 9v\nYm\r\nFy "
                                                       << "foobar";
        // The last group has three characters, enough for two bytes, so the padding isn't needed.
        QTest::newRow("no padding") << "Zm9vYmE"
                                    << "fooba";
        // The lone Y carries 6 bits, less than a byte, and is dropped.
        QTest::newRow("one value left over") << "Zm9vY"
                                             << "foo";
        QTest::newRow("single value") << "Z"
                                      << "";
        QTest::newRow("nothing of the alphabet") << "==\n"
                                                 << "";
        // Decoded bytes become the characters U+0000 to U+00FF directly, without UTF-8 decoding.
        QTest::newRow("bytes above 127") << "+/+/" << QString::fromLatin1("\xfb\xff\xbf");
    }

    void decode()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(Base64::Decode(input), expected);
    }

    void stringReplaceAll_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("expected");
        QTest::newRow("every occurrence") << "a+b+c"
                                          << "+"
                                          << "%2B"
                                          << "a%2Bb%2Bc";
        // Works like splitting and joining: "++a++" falls into "", "", "a", "", "", and joining
        // with "-" keeps both signs at each end.
        QTest::newRow("adjacent and at the ends") << "++a++"
                                                  << "+"
                                                  << "-"
                                                  << "--a--";
        QTest::newRow("longer search") << "abcabc"
                                       << "bc"
                                       << "X"
                                       << "aXaX";
        QTest::newRow("no occurrence") << "abc"
                                       << "z"
                                       << "X"
                                       << "abc";
        // The replacement goes between the characters, not before the first or after the last.
        QTest::newRow("empty search splits into characters") << "abc"
                                                             << ""
                                                             << "-"
                                                             << "a-b-c";
        QTest::newRow("empty text") << ""
                                    << "a"
                                    << "b"
                                    << "";
    }

    void stringReplaceAll()
    {
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(QString, replacement);
        QFETCH(QString, expected);
        QCOMPARE(Base64::StringReplaceAll(text, search, replacement), expected);
    }

    // --- VectorUtil ---

    void toArrayOfAFalseValueIsEmpty_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("absent") << QVariant();
        QTest::newRow("0") << QVariant(0);
        QTest::newRow("0.0") << QVariant(0.0);
        // NaN is not equal to 0, so a comparison with zero wouldn't catch it; it still has to
        // count as false.
        QTest::newRow("NaN") << QVariant(std::numeric_limits<double>::quiet_NaN());
        QTest::newRow("false") << QVariant(false);
        QTest::newRow("empty text") << QVariant(QString(""));
        // The variant is valid and holds a null pointer, so testing the variant's validity isn't
        // enough.
        QTest::newRow("null object") << QVariant::fromValue<QObject *>(nullptr);
    }

    void toArrayOfAFalseValueIsEmpty()
    {
        QFETCH(QVariant, value);
        QVERIFY(VectorUtil::toArray(value).isEmpty());
    }

    void toArrayOfOtherValues_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariantList>("expected");
        // A single value is wrapped in a list of one.
        QTest::newRow("text") << QVariant("abc") << QVariantList { "abc" };
        QTest::newRow("number") << QVariant(5) << QVariantList { 5 };
        QTest::newRow("true") << QVariant(true) << QVariantList { true };
        QTest::newRow("plain list") << QVariant(QVariantList { 1, "x" }) << QVariantList { 1, "x" };
        // A typed sequence is unpacked into its elements, not wrapped as one; an empty one
        // therefore gives an empty list.
        QTest::newRow("typed sequence") << QVariant(QStringList { "a", "b" }) << QVariantList { "a", "b" };
        QTest::newRow("empty typed sequence") << QVariant(QStringList {}) << QVariantList {};
    }

    void toArrayOfOtherValues()
    {
        QFETCH(QVariant, value);
        QFETCH(QVariantList, expected);
        QCOMPARE(VectorUtil::toArray(value), expected);
    }

    void toArrayOfAPlainListIsThatList()
    {
        QVariantList list { 1 };
        // A modifiable list comes back by reference, not as a copy: what is appended to the result
        // appears in the caller's list.
        QVariantList &result = VectorUtil::toArray(list);
        result.append(2);
        QCOMPARE(list, (QVariantList { 1, 2 }));
        QCOMPARE(&result, &list);
    }

    void toArrayOfAVectorSharesTheElements()
    {
        QList<Ref<Member>> members { ValueObject::create<Member>(), ValueObject::create<Member>() };
        const QVariantList list = VectorUtil::toArray(members);
        QCOMPARE(list.size(), 2);
        // Compares the addresses of the members: the list is new, but its elements refer to the
        // same objects.
        QCOMPARE(list.at(0).value<Ref<Member>>().data(), members.at(0).data());
        QCOMPARE(list.at(1).value<Ref<Member>>().data(), members.at(1).data());

        QVERIFY(VectorUtil::toArray(QList<Ref<Member>> {}).isEmpty());
    }
};

// These tests need no window system, so they run with a plain core application.
QTEST_GUILESS_MAIN(TestBase64)
#include "tst_base64.moc"
