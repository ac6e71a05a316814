// libFuzzer target: the development server's readers of what a client sends (form
// bodies and queries, the indexed event-prediction fields, numbers, store receipts).
#include "FormParser.h"
#include "Receipt.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));

    QString error;
    const auto fields = devserver::parseForm(input, &error);
    if (fields) {
        // An accepted form must respect the field limit; a longer one has to be refused, not
        // passed on.
        if (fields->size() > devserver::kMaxFormFields)
            std::abort();
        // What was read, written again with the client's encoding, reads the same.
        QByteArray again;
        for (const auto &[name, value] : *fields) {
            if (name.isEmpty())
                std::abort();
            if (!again.isEmpty())
                again += '&';
            // Both parts are encoded so that a separator inside them cannot split the field: a
            // name "a&b" is written as "a%26b".
            again += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
        }
        const auto reread = devserver::parseForm(again);
        if (!reread || *reread != *fields)
            std::abort();

        const auto events = devserver::parseEventPredictions(*fields, &error);
        if (events) {
            if (events->size() > devserver::kMaxEventPredictions)
                std::abort();
            // Each index has to equal its position, which rules out gaps, duplicates and a wrong
            // order in one test.
            for (qsizetype i = 0; i < events->size(); ++i)
                if (events->at(i).index != i)
                    std::abort();
        } else if (error.isEmpty()) {
            std::abort();
        }
    } else if (error.isEmpty()) {
        // A refusal without a reason counts as a failure.
        std::abort();
    }

    if (size <= 64) {
        const QString text = QString::fromUtf8(input);
        // An accepted number must print as it was written. Leading zeros are exempt, since "007"
        // read as 7 prints as "7".
        if (const auto n = devserver::parseInt(text);
            n && QString::number(*n) != text && !text.startsWith(u"-0") && !text.startsWith(u'0'))
            std::abort();
        (void)devserver::parseReal(text);
    }

    // Latin-1 maps each byte to one character, so no input byte is lost or merged before the
    // Base64 reading.
    const auto receipt = devserver::decodeReceipt(QString::fromLatin1(input), &error);
    if (receipt && (receipt->transactionId.isEmpty() || receipt->productId.isEmpty() || receipt->quantity < 1))
        std::abort();
    return 0;
}
