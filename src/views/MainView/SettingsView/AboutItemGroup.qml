import QtQuick
import Kestrana

// One About topic: its name, a chevron and a separator line. Dimmed while
// pressed; a tap hands the topic to the screen.
Item {
    id: row

    property AboutItem aboutItem: null
    signal tapped(AboutItem aboutItem)

    height: 50
    opacity: mouse.pressed && mouse.containsMouse ? 0.7 : 1

    Rectangle {
        anchors.top: parent.top
        width: parent.width
        height: 1
        color: "#2E5A40"
    }
    Text {
        id: nameLabel
        objectName: "nameLabel"
        x: 16
        width: parent.width - 56
        anchors.verticalCenter: parent.verticalCenter
        text: row.aboutItem ? row.aboutItem.name : ""
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.paper
        font.family: Theme.displayFont
        font.weight: Font.Bold
        font.pixelSize: 18
        font.letterSpacing: 1
    }
    Image {
        x: parent.width - 30
        anchors.verticalCenter: parent.verticalCenter
        width: 14
        height: 14
        source: "qrc:/images/right-button.svg"
        sourceSize.width: 28
        sourceSize.height: 28
        opacity: 0.8
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        onClicked: row.tapped(row.aboutItem)
    }
}
