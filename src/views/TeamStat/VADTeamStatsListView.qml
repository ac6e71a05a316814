import QtQuick
import Kestrana

// The previous matches: the heading, the paging list of matches and the
// no-matches label.
KestranaViewSkin {
    id: root

    required property VADTeamStatsListView view

    Text {
        id: heading
        objectName: "previousMatchesHeading"
        x: 16
        y: 56
        width: parent.width - 32
        text: LocalizedStrings.getString("MATCH.STATS", LocalizedStrings.revision)
        textFormat: Text.PlainText
        elide: Text.ElideRight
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
        VADGameReportRow { }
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
            setSource(Qt.resolvedUrl("../../components/InfiniteListGroup.qml"),
                      { group: root.view.matchReportList })
        }
    }

    Text {
        objectName: "noPreviousMatchesLabel"
        anchors.centerIn: listLoader
        width: parent.width - 40
        visible: root.view.matches !== null && root.view.matches.count === 0
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: LocalizedStrings.getString("NO.PREVIOUS.MATCHES", LocalizedStrings.revision)
        textFormat: Text.PlainText
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: 15
    }
    Spinner {
        anchors.centerIn: listLoader
        running: root.view.matchReportList.isLoading && (!root.view.matches || root.view.matches.count === 0)
    }
}
