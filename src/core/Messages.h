#pragma once

#include <QString>

// Texts the screens show in more than one place, each written once. The exact
// wording (case, final period) differs between screens on purpose: use the one
// the screen shows.
namespace Messages {

// A call failed and the screen has nothing better to say.
inline const QString weAreSorry = QStringLiteral("We're sorry but something went wrong.");
inline const QString weAreSorryNoPeriod = QStringLiteral("We're sorry but something went wrong");
inline const QString somethingWentWrong = QStringLiteral("Something went wrong");
inline const QString somethingWentWrongLower = QStringLiteral("something went wrong");

// Progress dialogs.
inline const QString loading = QStringLiteral("Loading..");
inline const QString submitting = QStringLiteral("Submitting..");
inline const QString verifying = QStringLiteral("Verifying..");
inline const QString processing = QStringLiteral("Processing..");

} // namespace Messages
