import QtQuick
import Kestrana

// One event of the live feed: minute and kind, the event's text, the share
// control and the divider. The list's selected row reads dark on light grey; the
// tap on the share control stays there.
Item {
    id: row

    required property MatchEvent item
    required property int index
    // The row the list holds as selected.
    property bool selected: false
    readonly property ScoreStatsMatchInforListItemRenderer renderer: renderer
    signal tapped()

    height: Math.max(60, textColumn.implicitHeight + 20)
    state: row.selected ? "selected" : hover.hovered ? "hovered" : "normal"
    states: [
        State { name: "normal" },
        State {
            name: "hovered"
            PropertyChanges { target: background; color: "#D9163322" }
        },
        State {
            name: "selected"
            PropertyChanges { target: background; color: "#CCCCCC" }
            PropertyChanges { target: headingText; color: Theme.ink }
            PropertyChanges { target: commentsText; color: Theme.ink }
        }
    ]

    ScoreStatsMatchInforListItemRenderer {
        id: renderer
        data: row.item
    }

    Rectangle {
        id: background
        objectName: "rowBackground"
        anchors.fill: parent
        color: "#B30B1F14"
    }
    HoverHandler {
        id: hover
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
            id: headingText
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
            id: commentsText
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
    Image {
        objectName: "divider"
        anchors.bottom: parent.bottom
        x: 16
        width: parent.width - 32
        height: 1
        source: "qrc:/images/menu/menudivider.svg"
        sourceSize.width: 576
        sourceSize.height: 2
    }
}
