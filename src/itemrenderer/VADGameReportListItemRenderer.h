/*
 * Presents one match to QML as read-only strings, with the match itself as the only writable
 * property. The held Ref is the row's whole state, and a single signal covers all the properties
 * because they all derive from it.
 */
#pragma once

#include "Vad_match.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One row of the previous-match list: each side's picture, name and goals.
class VADGameReportListItemRenderer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Vad_match *match READ matchObject WRITE setMatchObject NOTIFY matchChanged)
    Q_PROPERTY(QString homeTeamName READ homeTeamName NOTIFY matchChanged)
    Q_PROPERTY(QString awayTeamName READ awayTeamName NOTIFY matchChanged)
    Q_PROPERTY(QString homeGoals READ homeGoals NOTIFY matchChanged)
    Q_PROPERTY(QString awayGoals READ awayGoals NOTIFY matchChanged)
    Q_PROPERTY(QString homeTeamImage READ homeTeamImage NOTIFY matchChanged)
    Q_PROPERTY(QString awayTeamImage READ awayTeamImage NOTIFY matchChanged)
public:
    explicit VADGameReportListItemRenderer(QObject *parent = nullptr);

    // Gives QML a plain pointer to the held match; null until one is set.
    Vad_match *matchObject() const { return m_match.data(); }
    void setMatchObject(Vad_match *match);
    // C++ callers that already hold a Ref use this one, and the property's setter leads here too.
    void setMatch(const Ref<Vad_match> &match);

    QString homeTeamName() const;
    QString awayTeamName() const;
    QString homeGoals() const;
    QString awayGoals() const;
    // Web addresses only; empty otherwise.
    QString homeTeamImage() const;
    QString awayTeamImage() const;

Q_SIGNALS:
    void matchChanged();

private:
    Ref<Vad_match> m_match;
};
