#pragma once

#include <QtGlobal>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QObject;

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

// The one place a network access manager is made: prepared as above.
QNetworkAccessManager *makeManager(QObject *parent);

struct Limits
{
    int deadlineMs = 30000;
    qint64 sizeLimit = 4 * 1024 * 1024;
    int idleTimeoutMs = 15000;
};
// For a sender that cannot be asked to prepare and watch its own requests (the
// looks' picture loader): the manager gives every request these limits, sends
// only http(s) requests, and ends a 3xx as a failed transfer, so a sender that
// follows redirects itself finds nothing to follow.
QNetworkAccessManager *makeManager(QObject *parent, const Limits &eachRequest);

} // namespace NetworkGuard
