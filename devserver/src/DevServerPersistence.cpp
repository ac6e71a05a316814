/*
 * Carries the member's part of the in-memory state from one run to the next in a JSON file.
 * keepStateIn sets the path, restores from the file unless told to start fresh, and writes the
 * file at once; saveState rewrites it whole at each call.
 */
#include "DevServer.h"
#include "DevState.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSaveFile>

Q_LOGGING_CATEGORY(lcDevServerState, "kestrana.devserver.state", QtWarningMsg)

namespace devserver {

QString DevServer::defaultStateFile(const QString &dataDir)
{
    return QDir(dataDir).filePath(QStringLiteral("saved-state.json"));
}

void DevServer::keepStateIn(const QString &path, bool fresh)
{
    m_stateFile = path;
    // An empty path turns saving off, since saveState returns early on it.
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!fresh && file.open(QIODevice::ReadOnly)) {
        QJsonParseError error {};
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
        if (doc.isObject())
            m_state->restoreMember(doc.object().value(QStringLiteral("member")).toObject());
        else
            qCWarning(lcDevServerState) << "saved state unreadable, starting from the fixtures:" << error.errorString();
    }
    saveState();
}

void DevServer::saveState() const
{
    if (m_stateFile.isEmpty() || !isLoaded())
        return;
    // QSaveFile replaces the target only on commit, so a failed write leaves the earlier file as
    // it was.
    QSaveFile file(m_stateFile);
    const QJsonObject state { { QStringLiteral("member"), m_state->savedMember() } };
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(state).toJson()) < 0 || !file.commit())
        qCWarning(lcDevServerState) << "state not saved:" << m_stateFile << file.errorString();
}

} // namespace devserver
