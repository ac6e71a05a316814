#pragma once

#include <QtGlobal>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// What every request the app sends keeps to, whichever server answers: no
// redirect is followed (a 3xx comes back as the answer), no cookie is sent or
// kept, and a transfer is aborted at its overall deadline or as soon as its
// answer outgrows the size limit, before any more of it is buffered.
namespace NetworkGuard {

enum class Stop { Deadline, TooLarge };

void prepare(QNetworkRequest &request, int idleTimeoutMs);
// The same for every request a manager sends, prepared or not: no redirect, no cookie jar that keeps anything.
void prepare(QNetworkAccessManager *manager);

// Calls stopped (once) and then aborts the reply, which frees its connection.
void watch(QNetworkReply *reply, int deadlineMs, qint64 sizeLimit, std::function<void(Stop)> stopped = {});

} // namespace NetworkGuard
