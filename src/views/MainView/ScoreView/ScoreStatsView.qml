pragma ComponentBehavior: Bound

import QtQuick
import Kestrana

// The match centre: back control, the two clubs with the score, the status line,
// the three tabs and the content of the chosen one.
DefaultViewSkin {
    id: root

    required property ScoreStatsView view
    readonly property bool eventsShown: matchMonitorList.visible && matchMonitorList.count > 0

    BackButton {
        id: backButton
        objectName: "backButton"
        x: 4
        y: 8
        z: 2
        onClicked: root.view.pop()
    }

    // A refresh while events are shown: a small indicator in the corner, so the
    // rows stay readable.
    Spinner {
        objectName: "busyIndicator"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: backButton.verticalCenter
        width: 22
        height: 22
        running: root.view.busy && root.eventsShown
    }

    Item {
        id: header
        objectName: "matchHeader"
        x: 10
        anchors.top: backButton.bottom
        width: parent.width - 20
        height: 58

        component TeamName: Text {
            width: (header.width - scoreBox.width) / 2 - 8
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: Theme.paper
            font.family: Theme.displayFont
            font.weight: Font.Bold
            font.pixelSize: 18
            font.letterSpacing: 1
        }
        TeamName {
            id: homeTeamLabel
            objectName: "homeTeamLabel"
            anchors.left: parent.left
            horizontalAlignment: Text.AlignRight
            text: root.view.match && root.view.match.home_team ? root.view.match.home_team.name : ""
        }
        Rectangle {
            id: scoreBox
            anchors.centerIn: parent
            width: 84
            height: 40
            radius: 8
            color: Theme.accent
            Row {
                anchors.centerIn: parent
                spacing: 6
                component Score: Text {
                    textFormat: Text.PlainText
                    color: Theme.ink
                    font.family: Theme.displayFont
                    font.weight: Font.Bold
                    font.pixelSize: 26
                }
                Score {
                    id: homeTeamScoreLabel
                    objectName: "homeTeamScoreLabel"
                    text: root.view.match ? root.view.match.home_team_score : "-"
                }
                Score { text: ":" }
                Score {
                    id: visitingTeamScoreLabel
                    objectName: "visitingTeamScoreLabel"
                    text: root.view.match ? root.view.match.visiting_team_score : "-"
                }
            }
        }
        TeamName {
            id: visitingTeamLabel
            objectName: "visitingTeamLabel"
            anchors.right: parent.right
            horizontalAlignment: Text.AlignLeft
            text: root.view.match && root.view.match.visiting_team ? root.view.match.visiting_team.name : ""
        }
    }

    Row {
        id: matchStatusImage
        objectName: "matchStatusImage"
        anchors.top: header.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        height: 22
        spacing: 6
        visible: root.view.matchStatusVisible
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 8
            height: 8
            radius: 4
            color: root.view.matchStatusKey === "MATCH.IN.PROGRESS" ? "#E5484D" : Theme.muted
        }
        Text {
            id: matchStatusLabel
            objectName: "matchStatusLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: LocalizedStrings.getString(root.view.matchStatusKey, LocalizedStrings.revision)
            textFormat: Text.PlainText
            color: Theme.paper
            font.family: Theme.textFont
            font.pixelSize: 13
        }
    }

    Row {
        id: tabBar
        objectName: "tabBar"
        x: 10
        y: header.y + header.height + 24
        width: parent.width - 20
        height: 36

        component TabButton: Rectangle {
            id: tab
            property string key
            property string name
            signal tapped()
            objectName: name
            width: tabBar.width / 3
            height: tabBar.height
            color: root.view.highlightedTab === tab.name ? "#2E5A40" : "#B30B1F14"
            border.color: "#2E5A40"
            opacity: tabMouse.pressed ? 0.5 : 1
            Text {
                anchors.centerIn: parent
                width: parent.width - 8
                horizontalAlignment: Text.AlignHCenter
                text: LocalizedStrings.getString(tab.key, LocalizedStrings.revision)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: root.view.highlightedTab === tab.name ? "#FFFFFF" : "#777777"
                font.family: Theme.displayFont
                font.weight: Font.Bold
                font.pixelSize: 15
                font.letterSpacing: 1
            }
            MouseArea {
                id: tabMouse
                anchors.fill: parent
                onClicked: tab.tapped()
            }
        }
        TabButton {
            key: "MATCH.CENTRE.EVENTS"
            name: "matchinfo_on"
            onTapped: root.view.matchinfo_on_clickHandler()
        }
        TabButton {
            key: "MATCH.CENTRE.STATS"
            name: "matchchatter_on"
            onTapped: root.view.matchchatter_on_clickHandler()
        }
        TabButton {
            key: "MATCH.CENTRE.RESULTS"
            name: "matchmonitor_on"
            onTapped: root.view.matchmonitor_on_clickHandler()
        }
    }

    Item {
        id: content
        anchors.top: tabBar.bottom
        anchors.topMargin: 6
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 6
        x: 4
        width: parent.width - 8
        clip: true

        Column {
            id: loadingGroup
            objectName: "loadingGroup"
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(0, root.view.pull.offset - 35)
            visible: root.view.pull.visible && matchMonitorList.visible
            spacing: 4
            onVisibleChanged: if (visible) fadeIn.restart()

            NumberAnimation {
                id: fadeIn
                target: loadingGroup
                property: "opacity"
                from: 0
                to: 1
                duration: 250
            }
            Image {
                id: arrowImage
                anchors.horizontalCenter: parent.horizontalCenter
                width: 12
                height: 16
                source: "qrc:/images/matchlist/pull-arrow.svg"
                sourceSize.width: 24
                sourceSize.height: 32
                rotation: root.view.pull.arrowRotation
                Behavior on rotation { NumberAnimation { duration: 150 } }
            }
            Text {
                id: loadText
                text: root.view.pull.loadText
                textFormat: Text.PlainText
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: 12
            }
        }

        ListView {
            id: matchMonitorList
            objectName: "matchMonitorList"
            anchors.fill: parent
            visible: root.view.currentState === "matchMonitor"
            model: root.view.matchEvents
            // No row is selected until one is tapped.
            currentIndex: -1
            boundsBehavior: Flickable.DragOverBounds
            delegate: ScoreStatsMatchInforRow {
                id: eventRow
                width: matchMonitorList.width
                selected: eventRow.ListView.isCurrentItem
                onTapped: {
                    matchMonitorList.currentIndex = eventRow.index
                    root.view.matchMonitorList_clickHandler(eventRow.index)
                }
            }
            onContentYChanged: root.view.onPropertyChange(contentY - originY)
            onDraggingChanged: if (!dragging) root.view.matchMonitorList_mouseUpHandler(contentY - originY)
        }

        Flickable {
            id: matchStatsList
            objectName: "matchStatsList"
            anchors.fill: parent
            visible: root.view.currentState === "matchStats"
            contentWidth: width
            contentHeight: statsColumn.height + 12
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: statsColumn
                width: matchStatsList.width
                spacing: 4
                Row {
                    x: 8
                    width: parent.width - 16
                    visible: root.view.homeScorerText !== "" || root.view.awayScorerText !== ""
                    component ScorerText: Text {
                        width: parent.width / 2
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        color: Theme.paper
                        font.family: Theme.textFont
                        font.pixelSize: 12
                    }
                    ScorerText {
                        objectName: "homeScorerText"
                        horizontalAlignment: Text.AlignLeft
                        text: root.view.homeScorerText.trim()
                    }
                    ScorerText {
                        objectName: "awayScorerText"
                        horizontalAlignment: Text.AlignRight
                        text: root.view.awayScorerText.trim()
                    }
                }
                StatGroupsColumn {
                    id: statsVGroup
                    objectName: "statsVGroup"
                    x: 8
                    width: parent.width - 16
                    containers: root.view.statGroups
                }
            }
        }

        ListView {
            id: predictionResultList
            objectName: "predictionResultList"
            anchors.fill: parent
            visible: root.view.currentState === "predictionResult"
            model: root.view.predictionResults
            delegate: PredictionResultRow {
                width: predictionResultList.width
            }
        }

        Text {
            id: matchNotStartedLabel
            objectName: "matchNotStartedLabel"
            anchors.centerIn: parent
            width: parent.width - 40
            visible: root.view.matchNotStartedVisible
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: LocalizedStrings.getString("MATCH.NOT.STARTED", LocalizedStrings.revision)
            textFormat: Text.PlainText
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: 15
        }
        Text {
            id: comingSoonLabel
            objectName: "comingSoonLabel"
            anchors.centerIn: parent
            width: parent.width - 40
            visible: root.view.comingSoonVisible
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: LocalizedStrings.getString("MATCH.EVENTS.COMING.SOON", LocalizedStrings.revision)
            textFormat: Text.PlainText
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: 15
        }
        Spinner {
            objectName: "busyIndicator"
            anchors.centerIn: parent
            running: root.view.busy && !root.eventsShown
        }
    }
}
