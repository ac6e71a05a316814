#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// Parsing of what a client sends: form-encoded bodies and query strings, and the
// indexed event-prediction fields of the prediction form. Plain functions, so the
// fuzz target and the tests can drive them without a server.
namespace devserver {

using FormFields = QList<QPair<QString, QString>>;

// The most fields one form or query may carry; more is refused rather than stored.
inline constexpr int kMaxFormFields = 512;
// The most event predictions one prediction form may carry.
inline constexpr int kMaxEventPredictions = 64;

// Percent-decodes one name or value of the form encoding: "+" is a blank, "%XX" one
// byte, and the bytes must be UTF-8. Returns nothing (and says why) when the text is
// not well formed.
std::optional<QString> decodeFormComponent(QByteArrayView encoded, QString *error = nullptr);

// Splits "a=1&b=2" into its decoded pairs, in order. Empty segments ("a=1&&b=2", a
// trailing "&") are skipped; a segment without "=" is a name with an empty value.
std::optional<FormFields> parseForm(QByteArrayView encoded, QString *error = nullptr);

// A whole number in the decimal form a client writes: optional "-", digits, within
// 32 bits. Leading blanks, "+" and fractions are refused.
std::optional<int> parseInt(QStringView text);

// A real in decimal form ("12", "12.5", "-3"); finite, no exponent tricks beyond what
// a decimal writer produces.
std::optional<double> parseReal(QStringView text);

struct EventPredictionInput
{
    int index = -1;
    int eventPredictionTypeId = 0;
    int count = 0;
    int wager = 0;
};

// Collects the fields named event_predictions[i][event_prediction_type_id],
// event_predictions[i][count] and event_predictions[i][wager]. The indices must run
// 0, 1, 2 ... without gaps, each with all three fields exactly once and whole numbers
// as values; the result is ordered by index. Fields with other names are ignored;
// a name that starts with "event_predictions" but is not of that form is an error.
std::optional<QList<EventPredictionInput>> parseEventPredictions(const FormFields &fields, QString *error = nullptr);

} // namespace devserver
