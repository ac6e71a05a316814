#pragma once

#include "Messages.h"
#include "ValueObject.h"
#include "View.h"

#include <QLoggingCategory>

class InfiniteListGroup;
namespace services {
class Fault;
class Kestrana;
}

Q_DECLARE_LOGGING_CATEGORY(lcReports)

// The paged list of the default league's match reports. It loads its first page
// on its first activation, and again on a later one or a pull while it holds no
// report, and stays alive while a report covers it, so coming back shows the rows
// as they were left.
class MatchReportListView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are created by their view stack")
    Q_CLASSINFO("look", "views/MainView/Report/MatchReportListView.qml")
    Q_CLASSINFO("keepAliveWhenCovered", "true")
    Q_PROPERTY(InfiniteListGroup *matchReportList READ matchReportList CONSTANT)
    Q_PROPERTY(ValueObjectList *reports READ reportsObject NOTIFY reportsChanged)
    Q_PROPERTY(bool noReportsVisible READ noReportsVisible NOTIFY noReportsVisibleChanged)
public:
    static constexpr int LIMIT = 10;
    static inline const QString &failMessage = Messages::weAreSorry;

    Q_INVOKABLE explicit MatchReportListView(QObject *parent = nullptr);
    ~MatchReportListView() override;

    InfiniteListGroup *matchReportList() const { return m_matchReportList; }
    // Null until the first load starts.
    ValueObjectListRef reports() const { return m_reports; }
    ValueObjectList *reportsObject() const { return m_reports.data(); }
    bool noReportsVisible() const { return m_noReportsVisible; }

    void getMatchReports(int offset, int limit);
    Q_INVOKABLE void loadNext();
    // The first page again, unless a page is being loaded.
    Q_INVOKABLE void reload();
    // The first load, and again (on a pull or an activation) only after a first
    // page that failed: an empty answer is the list's answer and stays.
    Q_INVOKABLE void reloadIfFirstPageFailed();
    Q_INVOKABLE void matchReportList_clickHandler();

Q_SIGNALS:
    void reportsChanged();
    void noReportsVisibleChanged();

protected:
    void onActivate() override;

private:
    void getMatchReportsResult_resultHandler(const ValueObjectListRef &list);
    void getMatchReportsResult_faultHandler(const services::Fault &fault);
    void setNoReportsVisible(bool visible);

    InfiniteListGroup *m_matchReportList = nullptr;
    ValueObjectListRef m_reports;
    bool m_noReportsVisible = false;
    bool m_firstPageFailed = false;
};
