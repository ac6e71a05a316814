/*
 * Follows a list's scroll position, drags and mouse releases to decide when the host is asked for
 * the next page or a refresh. The look reports geometry and positions; scrollPositionChanged asks
 * for a page at once but only arms a refresh, which mouseUp then carries out. While m_isLoading is
 * set no new request starts, so the host has to clear it after every load.
 */
#include "InfiniteListGroup.h"

#include "ValueObject.h"

#include <QCoreApplication>
#include <QEvent>

ListLayout::ListLayout(QObject *parent)
    : QObject(parent)
{
}

void ListLayout::setGap(double gap)
{
    if (m_gap == gap)
        return;
    m_gap = gap;
    Q_EMIT changed();
}

// Warnings and above are on by default, so the debug line about the next page shows only when this
// category is enabled for it.
Q_LOGGING_CATEGORY(lcInfiniteList, "kestrana.infinitelist", QtWarningMsg)

InfiniteListGroup::InfiniteListGroup(QObject *parent)
    : QObject(parent)
{
    // Filtering the application's events lets a pull end with a release outside the list. Qt
    // removes the filter when this object is destroyed.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

InfiniteListGroup::~InfiniteListGroup() = default;

void InfiniteListGroup::setDataProvider(QAbstractItemModel *model)
{
    if (m_dataProvider == model)
        return;
    m_dataProvider = model;
    // An index into the former model has no meaning in the new one. selectionChanged is sent even
    // if nothing was selected, since selectedItem also depends on the model.
    m_selectedIndex = -1;
    Q_EMIT dataProviderChanged();
    Q_EMIT selectionChanged();
}

void InfiniteListGroup::setItemRenderer(QQmlComponent *renderer)
{
    if (m_itemRenderer == renderer)
        return;
    m_itemRenderer = renderer;
    Q_EMIT itemRendererChanged();
}

void InfiniteListGroup::setTheListLayout(ListLayout *layout)
{
    if (m_theListLayout == layout)
        return;
    m_theListLayout = layout;
    Q_EMIT theListLayoutChanged();
}

void InfiniteListGroup::setPullDownEnabled(bool enabled)
{
    if (m_pullDownEnabled == enabled)
        return;
    m_pullDownEnabled = enabled;
    Q_EMIT pullDownEnabledChanged();
}

void InfiniteListGroup::setIsLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    // The fields are all written before the first signal, so a listener to fadeOut or
    // indicatorChanged reads the finished state.
    if (loading) {
        m_arrowVisible = false;
    } else {
        m_indicatorVisible = false;
        m_arrowVisible = true;
        Q_EMIT fadeOut();
    }
    Q_EMIT indicatorChanged();
    Q_EMIT isLoadingChanged();
}

void InfiniteListGroup::setSelectedIndex(int index)
{
    if (m_selectedIndex == index)
        return;
    m_selectedIndex = index;
    Q_EMIT selectionChanged();
}

QObject *InfiniteListGroup::selectedItem() const
{
    // setSelectedIndex accepts any number and rows may go away later, so the range is checked on
    // reading.
    if (!m_dataProvider || m_selectedIndex < 0 || m_selectedIndex >= m_dataProvider->rowCount())
        return nullptr;
    if (auto *list = qobject_cast<ValueObjectList *>(m_dataProvider.data()))
        return list->at(m_selectedIndex);
    // Other models have to supply a QObject pointer under the display role; a value that does not
    // convert to one gives nullptr.
    return m_dataProvider->data(m_dataProvider->index(m_selectedIndex, 0), Qt::DisplayRole).value<QObject *>();
}

void InfiniteListGroup::created(double listHeight, double indicatorHeight)
{
    m_initialY = listHeight - indicatorHeight;
    m_indicatorY = m_initialY;
    Q_EMIT indicatorChanged();
}

void InfiniteListGroup::contentHeightChanged(double listHeight, double indicatorHeight)
{
    // Sits 20 higher than the position set in created: a list height of 400 and an indicator
    // height of 50 give 330 instead of 350. m_indicatorY does not move until setIndicator is given
    // a new position.
    m_initialY = listHeight - indicatorHeight - 20;
    Q_EMIT indicatorChanged();
}

void InfiniteListGroup::scrollPositionChanged(double position, double contentHeight, double visibleHeight)
{
    // An empty page list has nothing to page through; no list at all still does.
    if (m_dataProvider && m_dataProvider->rowCount() == 0)
        return;

    if (m_pullDownEnabled && position < 0) {
        if (position < -PULL_HEIGHT) {
            const bool wasHidden = !m_indicatorVisible;
            setIndicator(true, 20);
            // Sent only on the change from hidden to visible, not for every position reported
            // during the pull.
            if (wasHidden)
                Q_EMIT fadeIn();
            // DIFF_TRESHOLD is negative, so the limit is -(60 + 40) = -100. At -70 the pull text
            // shows with the arrow at 180; at -110 the release text shows and the refresh is
            // armed. Moving back to -70 disarms it.
            if (position < -(PULL_HEIGHT - DIFF_TRESHOLD)) {
                setArrowRotation(0);
                setLoadText(releaseText);
                m_isInPullDownReleasePosition = true;
            } else {
                setArrowRotation(180);
                setLoadText(pullText);
                m_isInPullDownReleasePosition = false;
            }
        } else {
            // Passing the current y hides the indicator without moving it.
            setIndicator(false, m_indicatorY);
        }
        return;
    }

    const double end = endOf(contentHeight, visibleHeight);
    if (position > end + PULL_HEIGHT) {
        // Positions keep arriving while the rows are held past the end, so a running load or an
        // earlier request in the same drag blocks another. Without a callback loading is not
        // started, as there would be no host to end it.
        if (!m_isLoading && m_loadCallback && m_nextPage.mayAsk()) {
            qCDebug(lcInfiniteList) << "next page at" << position << "past" << end;
            // Loading before the call: a host whose answer or fault comes at once
            // clears it again, and nothing sets it afterwards.
            setLoadText(loadingText);
            setIndicator(true, m_initialY);
            setIsLoading(true);
            // Noted before the callback, so a position reported from within it finds this request
            // already counted.
            m_nextPage.asked();
            m_loadCallback();
        }
    } else if (m_isLoading) {
        setLoadText(loadingText);
    } else {
        setIndicator(false, m_indicatorY);
    }
}

double InfiniteListGroup::endOf(double contentHeight, double visibleHeight)
{
    // Rows shorter than the list end at their own height.
    const double end = contentHeight - visibleHeight;
    // Rows 1000 high in a view of 400 end at 600, so paging starts beyond 660. Rows 300 high would
    // give -100; their own height is used instead, and paging starts beyond 360.
    return end < 0 ? contentHeight : end;
}

void InfiniteListGroup::dragStarted(double position, double contentHeight, double visibleHeight)
{
    // Uses the same end as the paging test, so both judge the drag by one measure.
    m_nextPage.dragStarted(position, endOf(contentHeight, visibleHeight));
}

void InfiniteListGroup::rowClicked(int index)
{
    // Selected before the signal, so a clicked handler reads the new selectedItem. A tap on the
    // row already selected still sends clicked, but no selectionChanged.
    setSelectedIndex(index);
    Q_EMIT clicked();
}

void InfiniteListGroup::mouseUp()
{
    if (m_isLoading)
        return;
    // This flag is raised through setIsInReleasePosition; scrollPositionChanged does not touch it.
    if (m_isInReleasePosition) {
        m_isInReleasePosition = false;
        setLoadText(loadingText);
        setIsLoading(true);
        setIndicator(true, m_initialY);
        if (m_loadCallback)
            m_loadCallback();
        return;
    }
    if (m_pullDownEnabled && m_isInPullDownReleasePosition) {
        // Cleared before the callback, so one pull gives one refresh. Loading is also set first,
        // which lets a host that answers at once clear it for good.
        m_isInPullDownReleasePosition = false;
        setLoadText(loadingText);
        setIsLoading(true);
        setIndicator(true, 20);
        if (m_pullDownCallback)
            m_pullDownCallback();
    }
}

bool InfiniteListGroup::eventFilter(QObject *watched, QEvent *event)
{
    // Only the window's own release counts once; the items it is forwarded to do not.
    if (event->type() == QEvent::MouseButtonRelease && watched && watched->isWindowType())
        mouseUp();
    // The base class returns false, so the release still reaches its receiver.
    return QObject::eventFilter(watched, event);
}

void InfiniteListGroup::setIndicator(bool visible, double y)
{
    // Positions are reported often during a scroll; unchanged values send no signal, which spares
    // the look needless updates.
    if (m_indicatorVisible == visible && m_indicatorY == y)
        return;
    m_indicatorVisible = visible;
    m_indicatorY = y;
    Q_EMIT indicatorChanged();
}

void InfiniteListGroup::setLoadText(const QString &text)
{
    if (m_loadText == text)
        return;
    m_loadText = text;
    Q_EMIT indicatorChanged();
}

void InfiniteListGroup::setArrowRotation(int rotation)
{
    if (m_arrowRotation == rotation)
        return;
    m_arrowRotation = rotation;
    Q_EMIT indicatorChanged();
}
