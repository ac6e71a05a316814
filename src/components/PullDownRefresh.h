#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The pull-down indicator of a list: shown once the list is pulled more than
// 20 px past its top, asking for a release past 35 px; a release past 35 px asks
// its screen to refresh. Positions are the list's vertical content position,
// negative while it is pulled down.
class PullDownRefresh : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by its screen")
    Q_PROPERTY(bool visible READ isVisible NOTIFY changed)
    Q_PROPERTY(qreal offset READ offset NOTIFY changed)
    Q_PROPERTY(int arrowRotation READ arrowRotation NOTIFY changed)
    Q_PROPERTY(QString loadText READ loadText NOTIFY changed)
public:
    static constexpr qreal showBelow = -20;
    static constexpr qreal releaseBelow = -35;
    static inline const QString pullText = QStringLiteral("Pull down to refresh");
    static inline const QString releaseText = QStringLiteral("Release to refresh...");

    explicit PullDownRefresh(QObject *parent = nullptr);

    bool isVisible() const { return m_visible; }
    qreal offset() const { return m_offset; }
    int arrowRotation() const { return m_arrowRotation; }
    QString loadText() const { return m_loadText; }

    // Follows the list's position; nothing while not watching.
    void move(qreal contentY);
    // True when a release at that position asks for a refresh.
    bool release(qreal contentY) const { return m_watching && contentY < releaseBelow; }
    // Watching starts at the screen's activation and ends, with the indicator
    // hidden, at its deactivation.
    void setWatching(bool watching);
    bool isWatching() const { return m_watching; }

Q_SIGNALS:
    void changed();

private:
    void reset();

    bool m_watching = false;
    bool m_visible = false;
    qreal m_offset = 0;
    int m_arrowRotation = 180;
    QString m_loadText = pullText;
};
