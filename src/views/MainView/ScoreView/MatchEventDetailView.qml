import QtQuick
import Kestrana

// One match event: its title, the minute, side and player, and its text.
DefaultViewSkin {
    id: root

    required property MatchEventDetailView view

    readonly property MatchEvent event: root.view.matchEvent

    BackButton {
        id: backButton
        objectName: "backButton"
        x: 4
        y: 8
        z: 2
        onPressed: root.view.pop()
    }

    Flickable {
        anchors.top: backButton.bottom
        anchors.topMargin: 4
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: detailsGroup.height + 24
        clip: true

        Column {
            id: detailsGroup
            objectName: "detailsGroup"
            x: 16
            width: parent.width - 32
            spacing: 10

            Text {
                id: titleLabel
                objectName: "titleLabel"
                width: parent.width
                text: root.view.titleLabel
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Theme.paper
                font.family: Theme.displayFont
                font.weight: Font.Bold
                font.pixelSize: 26
                font.letterSpacing: 1
            }
            Row {
                spacing: 8
                visible: root.event !== null && root.event.minute > 0
                Rectangle {
                    width: minuteText.width + 20
                    height: 26
                    radius: 13
                    color: Theme.accent
                    Text {
                        id: minuteText
                        anchors.centerIn: parent
                        text: root.event ? root.event.minute + "'" : ""
                        textFormat: Text.PlainText
                        color: Theme.ink
                        font.family: Theme.displayFont
                        font.weight: Font.Bold
                        font.pixelSize: 15
                    }
                }
            }
            Text {
                objectName: "eventTeam"
                width: parent.width
                visible: text !== ""
                text: root.event && root.event.team ? root.event.team.name : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.accent
                font.family: Theme.displayFont
                font.pixelSize: 18
                font.letterSpacing: 1
            }
            Text {
                objectName: "eventPlayer"
                width: parent.width
                visible: text !== ""
                text: root.event && root.event.player ? root.event.player.name : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.paper
                font.family: Theme.textFont
                font.weight: Font.Bold
                font.pixelSize: 15
            }
            Text {
                objectName: "eventComments"
                width: parent.width
                text: root.event ? root.event.comments : ""
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Theme.paper
                font.family: Theme.textFont
                font.pixelSize: 15
                lineHeight: 1.15
            }
        }
    }
}
