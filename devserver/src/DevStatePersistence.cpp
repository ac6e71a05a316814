/*
 * Converts the member to a JSON object for saving and applies such an object to the member again.
 * Both directions use the same key names, so a key renamed in one has to be renamed in the other.
 * The member's id and user id are not part of the saved object.
 */
#include "DevState.h"
#include "DevStateSupport.h"

namespace devserver {

using namespace devstate;

QJsonObject DevState::savedMember() const
{
    QJsonObject preferences;
    for (auto it = m_member.preferences.cbegin(); it != m_member.preferences.cend(); ++it)
        preferences.insert(it.key(), it.value());
    QJsonObject o { { str("first_name"), m_member.firstName }, { str("last_name"), m_member.lastName },
        { str("location"), m_member.location }, { str("points"), m_member.points },
        { str("points_net"), m_member.pointsNet }, { str("favorite_team_id"), m_member.favoriteTeamId },
        { str("preferences"), preferences } };
    // The key is left out when no zone is set, and restoreMember then leaves the zone untouched.
    if (m_member.timeZone)
        o.insert(str("time_zone"), *m_member.timeZone);
    return o;
}

void DevState::restoreMember(const QJsonObject &saved)
{
    // Each value only when it has the right kind: a damaged file loses what it
    // damaged and nothing else.
    auto text = [&](const char *key, QString &slot) {
        if (saved.value(str(key)).isString())
            slot = saved.value(str(key)).toString();
    };
    auto number = [&](const char *key, int &slot) {
        if (saved.value(str(key)).isDouble())
            slot = saved.value(str(key)).toInt();
    };
    text("first_name", m_member.firstName);
    text("last_name", m_member.lastName);
    text("location", m_member.location);
    number("points", m_member.points);
    number("points_net", m_member.pointsNet);
    const QJsonValue team = saved.value(str("favorite_team_id"));
    // 0 is accepted without an entry in m_teams. Any other id must exist there, so the teams have
    // to be loaded before this runs.
    if (team.isDouble() && (team.toInt() == 0 || m_teams.contains(team.toInt())))
        m_member.favoriteTeamId = team.toInt();
    if (saved.value(str("time_zone")).isString())
        m_member.timeZone = saved.value(str("time_zone")).toString();
    const QJsonObject preferences = saved.value(str("preferences")).toObject();
    for (auto it = preferences.begin(); it != preferences.end(); ++it) {
        // Only keys the member already has are restored, so the default preferences must be in
        // place first; saved keys that are no longer known are dropped.
        if (m_member.preferences.contains(it.key()) && it.value().isDouble())
            m_member.preferences[it.key()] = it.value().toInt();
    }
}

} // namespace devserver
