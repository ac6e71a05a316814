import QtQuick
import Kestrana

// One row of the match list: both clubs with their badges, kick-off or score,
// the countdown, the phase and the member's prediction.
Item {
    id: row

    required property Match item
    required property int index
    property bool active: true
    readonly property MatchItemRenderer renderer: renderer
    property alias startSecondsBuffer: renderer.startSecondsBuffer
    property alias clock: renderer.clock
    signal tapped()

    height: 80

    MatchItemRenderer {
        id: renderer
        match: row.item
        active: row.active
    }

    component TeamSide: Column {
        id: side
        property string badge
        property string name
        property string pick
        width: 96
        spacing: 4
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 36
            height: 36
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: "#2E5A40"
                visible: badgeImage.status !== Image.Ready
            }
            Image {
                id: badgeImage
                anchors.fill: parent
                source: side.badge
                sourceSize.width: 72
                sourceSize.height: 72
                fillMode: Image.PreserveAspectFit
                asynchronous: true
            }
            // The predicted goals beside the crest, clear of it.
            Rectangle {
                x: parent.width + 2
                y: -2
                width: 18
                height: 18
                radius: 9
                color: Theme.accent
                visible: side.pick !== ""
                Text {
                    anchors.centerIn: parent
                    text: side.pick
                    textFormat: Text.PlainText
                    color: Theme.ink
                    font.family: Theme.displayFont
                    font.pixelSize: 13
                }
            }
        }
        // A long club name takes a second line before it is cut.
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: side.name
            textFormat: Text.PlainText
            color: Theme.paper
            font.family: Theme.textFont
            font.pixelSize: 11
            lineHeight: 0.9
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }

    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 3
        anchors.bottomMargin: 3
        radius: 8
        color: "#CC0B1F14"
        border.color: renderer.currentState === "matchdayLive" ? Theme.accent : "#2E5A40"
    }

    TeamSide {
        id: homeSide
        x: 6
        anchors.verticalCenter: parent.verticalCenter
        badge: renderer.homeBadge
        name: renderer.homeTeamName
        pick: renderer.predictedHomeScore
    }
    TeamSide {
        id: visitingSide
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        badge: renderer.visitingBadge
        name: renderer.visitingTeamName
        pick: renderer.predictedVisitingScore
    }

    Item {
        id: centre
        anchors.left: homeSide.right
        anchors.right: visitingSide.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom

        // Kick-off or the phase, above the score; the phases are worded to fit
        // on one line in every language.
        Text {
            id: topLabel
            objectName: "topLabel"
            y: 5
            width: parent.width
            height: 25
            text: renderer.currentState === "matchday"
                ? renderer.dateLabel + "  " + renderer.hourLabel : renderer.statusText
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 13
            color: renderer.currentState === "matchdayLive" ? Theme.accent : Theme.muted
            font.family: Theme.displayFont
            font.pixelSize: 15
            font.letterSpacing: 0.5
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 30
            spacing: 8
            Text {
                objectName: "homeScoreLabel"
                visible: renderer.currentState !== "matchday"
                text: renderer.homeScore
                textFormat: Text.PlainText
                color: Theme.paper
                font.family: Theme.displayFont
                font.pixelSize: 28
            }
            Text {
                objectName: "centreLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: renderer.centreLabel
                textFormat: Text.PlainText
                color: renderer.currentState === "matchday" ? Theme.muted : Theme.paper
                font.family: Theme.displayFont
                font.pixelSize: renderer.currentState === "matchday" ? 20 : 28
            }
            Text {
                objectName: "visitingScoreLabel"
                visible: renderer.currentState !== "matchday"
                text: renderer.visitingScore
                textFormat: Text.PlainText
                color: Theme.paper
                font.family: Theme.displayFont
                font.pixelSize: 28
            }
        }
        Text {
            id: bottomLabel
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 5
            text: renderer.currentState !== "matchday" || !renderer.counting ? ""
                : (renderer.days > 0 ? renderer.days + LocalizedStrings.getString("DAYS.SHORT", LocalizedStrings.revision) + "  " : "")
                    + renderer.hrs + ":" + renderer.mins + ":" + renderer.secs
            textFormat: Text.PlainText
            color: Theme.accent
            font.family: Theme.displayFont
            font.pixelSize: 14
            font.letterSpacing: 1
            visible: text !== ""
        }
    }

    MouseArea {
        id: tapArea
        anchors.fill: parent
        onClicked: row.tapped()
    }
}
