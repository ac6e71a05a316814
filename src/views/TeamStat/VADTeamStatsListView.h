#pragma once

#include "ValueObject.h"
#include "View.h"

class InfiniteListGroup;
class PreviousMatchesResponse;
namespace services {
class Fault;
}

// The paged list of previous matches. It loads its first page on an activation
// while it holds no list, and stays alive while a match's detail covers it, so
// coming back shows the rows as they were left.
class VADTeamStatsListView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are created by their view stack")
    Q_CLASSINFO("look", "views/TeamStat/VADTeamStatsListView.qml")
    Q_CLASSINFO("keepAliveWhenCovered", "true")
    Q_PROPERTY(InfiniteListGroup *matchReportList READ matchReportList CONSTANT)
    Q_PROPERTY(ValueObjectList *matches READ matchesObject NOTIFY matchesChanged)
public:
    static constexpr int LIMIT = 10;

    Q_INVOKABLE explicit VADTeamStatsListView(QObject *parent = nullptr);
    ~VADTeamStatsListView() override;

    InfiniteListGroup *matchReportList() const { return m_matchReportList; }
    // Null until the first page has arrived.
    ValueObjectListRef matches() const { return m_matches; }
    ValueObjectList *matchesObject() const { return m_matches.data(); }

    // The page that starts at the number of rows held.
    Q_INVOKABLE void loadNext();
    Q_INVOKABLE void matchReportList_clickHandler();

Q_SIGNALS:
    void matchesChanged();

protected:
    void onActivate() override;

private:
    void vad_previous_matches(int offset);
    void vad_previous_matchesResult_resultHandler(const Ref<PreviousMatchesResponse> &answer);
    void vad_previous_matchesResult_faultHandler(const services::Fault &fault);

    InfiniteListGroup *m_matchReportList = nullptr;
    ValueObjectListRef m_matches;
};
