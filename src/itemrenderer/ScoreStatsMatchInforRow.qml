import QtQuick
import Kestrana

// One event of the live feed: minute and kind, the event's text, and the share
// control. No highlight of its own; the tap on the share control stays there.
Item {
    id: row

    required property MatchEvent item
    required property int index
    readonly property ScoreStatsMatchInforListItemRenderer renderer: renderer
    signal tapped()

    height: Math.max(60, textColumn.implicitHeight + 20)

    ScoreStatsMatchInforListItemRenderer {
        id: renderer
        data: row.item
    }

    Rectangle {
        x: 6
        y: 3
        width: row.width - 12
        height: row.height - 6
        radius: 6
        color: "#B30B1F14"
        border.color: "#2E5A40"
    }
    MouseArea {
        anchors.fill: parent
        onClicked: row.tapped()
    }
    Column {
        id: textColumn
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: row.width - 32 - (shareGroup.visible ? shareGroup.width + 8 : 0)
        spacing: 3
        Text {
            objectName: "eventHeading"
            width: parent.width
            visible: text !== ""
            text: renderer.heading
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.accent
            font.family: Theme.displayFont
            font.weight: Font.Bold
            font.pixelSize: 15
            font.letterSpacing: 1
        }
        Text {
            objectName: "eventComments"
            width: parent.width
            text: renderer.comments
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            maximumLineCount: 3
            elide: Text.ElideRight
            color: Theme.paper
            font.family: Theme.textFont
            font.pixelSize: 13
        }
    }
    Item {
        id: shareGroup
        objectName: "shareGroup"
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 30
        height: 30
        visible: renderer.shareVisible
        opacity: shareMouse.pressed && shareMouse.containsMouse ? 0.7 : 1
        Image {
            anchors.fill: parent
            source: "qrc:/images/twitter-round-blue.svg"
            sourceSize.width: 60
            sourceSize.height: 60
        }
        MouseArea {
            id: shareMouse
            anchors.fill: parent
            anchors.margins: -6
            onClicked: renderer.shareGroup_clickHandler()
        }
    }
}
