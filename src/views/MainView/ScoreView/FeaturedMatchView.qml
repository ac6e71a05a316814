pragma ComponentBehavior: Bound

import QtQuick
import Kestrana

// The match list: greeting and stars, the heading, one row per match with its
// countdown, the pull-down indicator and the footer.
KestranaViewSkin {
    id: root

    required property FeaturedMatchView view

    Item {
        id: header
        objectName: "matchListHeader"
        x: 16
        y: 56
        width: parent.width - 32
        height: 36

        Text {
            id: headerFirst
            anchors.left: parent.left
            anchors.baseline: parent.bottom
            anchors.baselineOffset: -8
            text: root.view.firstName !== "" ? LocalizedStrings.getString("HI", LocalizedStrings.revision) + ", " + root.view.firstName : LocalizedStrings.getString("HI", LocalizedStrings.revision)
            textFormat: Text.PlainText
            color: Theme.paper
            font.family: Theme.displayFont
            font.weight: Font.Bold
            font.pixelSize: 21
            elide: Text.ElideRight
            width: Math.min(implicitWidth, parent.width * 0.45)
        }
        Text {
            id: headerSecond
            anchors.left: headerFirst.right
            anchors.leftMargin: 8
            anchors.right: thirdLabel.visible ? thirdLabel.left : parent.right
            anchors.rightMargin: 8
            anchors.baseline: parent.bottom
            anchors.baselineOffset: -8
            text: root.view.currentState === "matchday"
                ? "CHAMPIONS LEAGUE FINALS" : root.view.currentPoints + " " + LocalizedStrings.getString("STARS", LocalizedStrings.revision)
            textFormat: Text.PlainText
            color: Theme.accent
            font.family: Theme.displayFont
            font.weight: Font.Bold
            font.pixelSize: 21
            elide: Text.ElideRight
        }
        Text {
            id: thirdLabel
            anchors.right: parent.right
            anchors.baseline: parent.bottom
            anchors.baselineOffset: -8
            visible: root.view.currentState !== "matchday"
            text: LocalizedStrings.getString("MATCHDAY", LocalizedStrings.revision)
            textFormat: Text.PlainText
            color: Theme.muted
            font.family: Theme.displayFont
            font.pixelSize: 18
            font.letterSpacing: 1
        }
    }

    Text {
        id: lbl
        objectName: "lbl"
        x: 16
        anchors.top: header.bottom
        anchors.topMargin: 2
        width: parent.width - 60
        text: root.view.currentState === "featured" ? "CHAMPIONS LEAGUE FINALS" : LocalizedStrings.getString("THIS.WEEKS.MATCHES", LocalizedStrings.revision)
        textFormat: Text.PlainText
        color: Theme.paper
        font.family: Theme.displayFont
        font.pixelSize: 30
        font.letterSpacing: 1
        elide: Text.ElideRight
    }
    // A refresh while rows are shown: a small indicator beside the heading. Every
    // refresh shows it, and a long list's refresh takes seconds: it turns in steps.
    Spinner {
        objectName: "refreshSpinner"
        stepped: true
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: lbl.verticalCenter
        width: 20
        height: 20
        sourceSize.width: 40
        sourceSize.height: 40
        running: root.view.busy && matchesList.count > 0
    }
    Text {
        id: furtherLabel
        x: 16
        anchors.top: lbl.bottom
        width: parent.width - 32
        visible: root.view.currentState === "featured"
        height: visible ? implicitHeight : 0
        text: LocalizedStrings.getString("NO.KICKOFF.IN.24.HOURS", LocalizedStrings.revision)
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: 13
    }

    Item {
        id: listArea
        anchors.top: furtherLabel.bottom
        anchors.topMargin: 8
        anchors.bottom: bottomLabel.top
        anchors.bottomMargin: 6
        x: 10
        width: parent.width - 20
        clip: true

        Column {
            id: loadingGroup
            objectName: "loadingGroup"
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(0, root.view.loadingGroupOffset - height) / 2
            visible: root.view.loadingGroupVisible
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
                rotation: root.view.arrowRotation
                Behavior on rotation { NumberAnimation { duration: 150 } }
            }
            Text {
                id: loadText
                text: root.view.loadText
                textFormat: Text.PlainText
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: 12
            }
        }

        ListView {
            id: matchesList
            objectName: "matchesList"
            anchors.fill: parent
            model: root.view.matches
            spacing: 2
            boundsBehavior: Flickable.DragOverBounds
            delegate: MatchRow {
                id: row
                width: matchesList.width
                active: root.view.isActive
                clock: root.view.clock
                startSecondsBuffer: root.view.matchStartSecondsBuffer
                onTapped: root.view.matchesList_clickHandler(row.index)
            }
            onContentYChanged: root.view.onPropertyChange(contentY - originY)
            onDraggingChanged: if (!dragging) root.view.matchesList_mouseUpHandler(contentY - originY)
        }

        Text {
            id: noMatchLabel
            objectName: "noMatchLabel"
            anchors.centerIn: parent
            width: parent.width - 40
            visible: root.view.noMatchVisible
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: LocalizedStrings.getString("NO.MATCHES", LocalizedStrings.revision)
            textFormat: Text.PlainText
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: 15
        }
        Spinner {
            anchors.centerIn: parent
            running: root.view.busy && matchesList.count === 0
        }
    }

    Text {
        id: bottomLabel
        objectName: "bottomLabel"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        x: 16
        width: parent.width - 32
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight
        text: root.view.bottomLabel !== "" ? root.view.bottomLabel : LocalizedStrings.getString("MATCH.LIST.FOOTER", LocalizedStrings.revision)
        textFormat: Text.PlainText
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: 12
    }
}
