#pragma once

#include "OncePerDrag.h"

#include <QAbstractItemModel>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

Q_DECLARE_LOGGING_CATEGORY(lcInfiniteList)

// How the paging list lays its rows out: one under another, with a gap between them.
class ListLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double gap READ gap WRITE setGap NOTIFY changed)
public:
    explicit ListLayout(QObject *parent = nullptr);

    double gap() const { return m_gap; }
    void setGap(double gap);

Q_SIGNALS:
    void changed();

private:
    double m_gap = 0;
};

// A list that pages: pushing its rows more than PULL_HEIGHT past their end asks
// the host for the next page while the drag is still going on, once per drag. The widget only
// detects the gesture and shows the indicator; the host loads and clears
// isLoading when its answer or fault has arrived. Its look
// (components/InfiniteListGroup.qml) reports the inner list's geometry here.
class InfiniteListGroup : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by its host screen")
    Q_PROPERTY(QAbstractItemModel *dataProvider READ dataProvider WRITE setDataProvider NOTIFY dataProviderChanged)
    Q_PROPERTY(QQmlComponent *itemRenderer READ itemRenderer WRITE setItemRenderer NOTIFY itemRendererChanged)
    // When set, the inner list takes this layout.
    Q_PROPERTY(ListLayout *theListLayout READ theListLayout WRITE setTheListLayout NOTIFY theListLayoutChanged)
    Q_PROPERTY(bool pullDownEnabled READ pullDownEnabled WRITE setPullDownEnabled NOTIFY pullDownEnabledChanged)
    Q_PROPERTY(bool isLoading READ isLoading WRITE setIsLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectionChanged)
    Q_PROPERTY(QObject *selectedItem READ selectedItem NOTIFY selectionChanged)
    Q_PROPERTY(QString loadText READ loadText NOTIFY indicatorChanged)
    Q_PROPERTY(bool indicatorVisible READ indicatorVisible NOTIFY indicatorChanged)
    Q_PROPERTY(double indicatorY READ indicatorY NOTIFY indicatorChanged)
    Q_PROPERTY(bool arrowVisible READ arrowVisible NOTIFY indicatorChanged)
    Q_PROPERTY(int arrowRotation READ arrowRotation NOTIFY indicatorChanged)
    Q_PROPERTY(double initialY READ initialY NOTIFY indicatorChanged)
public:
    static constexpr int PULL_HEIGHT = 60;
    static constexpr int DIFF_TRESHOLD = -40;
    static inline const QString pullText = QStringLiteral("PULL DOWN TO REFRESH...");
    static inline const QString releaseText = QStringLiteral("RELEASE TO REFRESH...");
    static inline const QString loadingText = QStringLiteral("LOADING...");

    using Callback = std::function<void()>;

    explicit InfiniteListGroup(QObject *parent = nullptr);
    ~InfiniteListGroup() override;

    QAbstractItemModel *dataProvider() const { return m_dataProvider; }
    void setDataProvider(QAbstractItemModel *model);
    QQmlComponent *itemRenderer() const { return m_itemRenderer; }
    void setItemRenderer(QQmlComponent *renderer);
    ListLayout *theListLayout() const { return m_theListLayout; }
    void setTheListLayout(ListLayout *layout);

    void setLoadCallback(Callback callback) { m_loadCallback = std::move(callback); }
    void setPullDownCallback(Callback callback) { m_pullDownCallback = std::move(callback); }
    bool pullDownEnabled() const { return m_pullDownEnabled; }
    void setPullDownEnabled(bool enabled);

    bool isLoading() const { return m_isLoading; }
    void setIsLoading(bool loading);
    bool isInReleasePosition() const { return m_isInReleasePosition; }
    void setIsInReleasePosition(bool on) { m_isInReleasePosition = on; }
    bool isInPullDownReleasePosition() const { return m_isInPullDownReleasePosition; }

    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    // The row's record at the selected index, or nullptr.
    QObject *selectedItem() const;

    QString loadText() const { return m_loadText; }
    bool indicatorVisible() const { return m_indicatorVisible; }
    double indicatorY() const { return m_indicatorY; }
    bool arrowVisible() const { return m_arrowVisible; }
    int arrowRotation() const { return m_arrowRotation; }
    double initialY() const { return m_initialY; }

    // From the look: its parts exist, and the inner list's geometry.
    Q_INVOKABLE void created(double listHeight, double indicatorHeight);
    Q_INVOKABLE void contentHeightChanged(double listHeight, double indicatorHeight);
    // position: the vertical scroll position, negative above the top.
    Q_INVOKABLE void scrollPositionChanged(double position, double contentHeight, double visibleHeight);
    // The member takes hold of the rows (or they start moving) at that position.
    Q_INVOKABLE void dragStarted(double position, double contentHeight, double visibleHeight);
    // A tap on a row.
    Q_INVOKABLE void rowClicked(int index);
    // Any mouse-up in the application.
    void mouseUp();

Q_SIGNALS:
    void dataProviderChanged();
    void itemRendererChanged();
    void theListLayoutChanged();
    void pullDownEnabledChanged();
    void isLoadingChanged();
    void selectionChanged();
    void indicatorChanged();
    void clicked();
    void fadeIn();
    void fadeOut();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setIndicator(bool visible, double y);
    void setLoadText(const QString &text);
    void setArrowRotation(int rotation);
    static double endOf(double contentHeight, double visibleHeight);

    QPointer<QAbstractItemModel> m_dataProvider;
    QPointer<QQmlComponent> m_itemRenderer;
    QPointer<ListLayout> m_theListLayout;
    Callback m_loadCallback;
    Callback m_pullDownCallback;
    bool m_pullDownEnabled = false;
    bool m_isLoading = false;
    bool m_isInReleasePosition = false;
    bool m_isInPullDownReleasePosition = false;
    OncePerDrag m_nextPage;
    int m_selectedIndex = -1;
    QString m_loadText = loadingText;
    bool m_indicatorVisible = false;
    double m_indicatorY = 0;
    bool m_arrowVisible = true;
    int m_arrowRotation = 180;
    double m_initialY = 0;
};
