import QtQuick
import Kestrana

// The match-report list: the heading, the paging list of reports and the
// no-reports label.
KestranaViewSkin {
    id: root

    required property MatchReportListView view

    Text {
        id: heading
        objectName: "reportsHeading"
        x: 16
        y: 56
        width: parent.width - 32
        text: LocalizedStrings.getString("UPDATES", LocalizedStrings.revision)
        textFormat: Text.PlainText
        color: Theme.paper
        font.family: Theme.displayFont
        font.weight: Font.Bold
        font.pixelSize: 24
        font.letterSpacing: 1.5
    }
    Rectangle {
        id: rule
        x: 16
        anchors.top: heading.bottom
        anchors.topMargin: 6
        width: 48
        height: 3
        radius: 1.5
        color: Theme.accent
    }

    Component {
        id: rowComponent
        GameReportRow { }
    }

    Loader {
        id: listLoader
        objectName: "matchReportList"
        anchors.top: rule.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        Component.onCompleted: {
            root.view.matchReportList.itemRenderer = rowComponent
            setSource(Qt.resolvedUrl("../../../components/InfiniteListGroup.qml"),
                      { group: root.view.matchReportList })
        }
    }

    // While no report is held (an empty or failed first page) the paging list has
    // nothing to page through: a pull here asks for a first page that failed again.
    Flickable {
        id: emptyPull
        objectName: "emptyPull"
        anchors.fill: listLoader
        visible: !!root.view.reports && root.view.reports.count === 0 && !root.view.matchReportList.isLoading
        contentHeight: height + 1
        boundsBehavior: Flickable.DragOverBounds
        onDraggingChanged: if (!dragging && Math.abs(contentY) > 60) root.view.reloadIfFirstPageFailed()

        Text {
            objectName: "noReportsLabel"
            x: 20
            y: (emptyPull.height - height) / 2
            width: emptyPull.width - 40
            visible: root.view.noReportsVisible
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: LocalizedStrings.getString("NO.UPDATES", LocalizedStrings.revision)
            textFormat: Text.PlainText
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: 15
        }
    }
    Spinner {
        anchors.centerIn: listLoader
        running: root.view.matchReportList.isLoading && (!root.view.reports || root.view.reports.count === 0)
    }
}
