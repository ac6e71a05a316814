import QtQuick
import Kestrana

// One previous match: the back control, the two teams with the score between
// them, each side's scorers under its team, then the statistics groups.
DefaultViewSkin {
    id: root

    required property VADMatchReportDetailedView view

    BackButton {
        id: backButton
        objectName: "backButton"
        x: 4
        y: 8
        z: 2
        onClicked: root.view.pop()
    }

    Flickable {
        id: scroller
        objectName: "detailScroller"
        // Clear of the header picture drawn over the top of every screen.
        anchors.top: backButton.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: column.height + 24
        clip: true

        Column {
            id: column
            x: 12
            width: scroller.width - 24
            spacing: 10

            Item {
                width: parent.width
                height: Math.max(homeBox.height, awayBox.height, scoreRow.height)

                TeamBox {
                    id: homeBox
                    objectName: "homeTeamBox"
                    width: (parent.width - 90) / 2
                    imageSource: root.view.homeTeamImageURL
                    teamName: root.view.homeTeamName
                }
                Row {
                    id: scoreRow
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 14
                    spacing: 6
                    Text {
                        objectName: "homeTeamScore"
                        width: 30
                        horizontalAlignment: Text.AlignRight
                        text: root.view.homeTeamScore
                        textFormat: Text.PlainText
                        color: Theme.accent
                        font.family: Theme.displayFont
                        font.weight: Font.Bold
                        font.pixelSize: 36
                    }
                    Text {
                        text: "-"
                        color: Theme.muted
                        font.family: Theme.displayFont
                        font.pixelSize: 36
                    }
                    Text {
                        objectName: "awayTeamScore"
                        width: 30
                        text: root.view.awayTeamScore
                        textFormat: Text.PlainText
                        color: Theme.accent
                        font.family: Theme.displayFont
                        font.weight: Font.Bold
                        font.pixelSize: 36
                    }
                }
                TeamBox {
                    id: awayBox
                    objectName: "awayTeamBox"
                    x: parent.width - width
                    width: (parent.width - 90) / 2
                    imageSource: root.view.awayTeamImageURL
                    teamName: root.view.awayTeamName
                }
            }

            Item {
                width: parent.width
                height: Math.max(homeScorers.height, awayScorers.height)
                visible: root.view.homeScorerText !== "" || root.view.awayScorerText !== ""
                Text {
                    id: homeScorers
                    objectName: "homeScorerText"
                    width: (parent.width - 20) / 2
                    horizontalAlignment: Text.AlignHCenter
                    text: root.view.homeScorerText.trim()
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    color: Theme.muted
                    font.family: Theme.textFont
                    font.pixelSize: 13
                }
                Text {
                    id: awayScorers
                    objectName: "awayScorerText"
                    x: parent.width - width
                    width: (parent.width - 20) / 2
                    horizontalAlignment: Text.AlignHCenter
                    text: root.view.awayScorerText.trim()
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    color: Theme.muted
                    font.family: Theme.textFont
                    font.pixelSize: 13
                }
            }

            StatGroupsColumn {
                objectName: "statsVGroup"
                width: parent.width
                containers: root.view.statsVGroup
            }
        }
    }

    Spinner {
        anchors.centerIn: parent
        running: root.view.busy
    }
}
