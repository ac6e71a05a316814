import QtQuick
import Kestrana

// The back control of the detail screens: an arrow and "BACK". It does nothing by
// itself; its host screen pops itself on pressed() or clicked().
Item {
    id: button

    signal pressed()
    signal clicked()

    // For a host that has just switched the language.
    function refreshText() {
        label.text = LocalizedStrings.getString("BACK", LocalizedStrings.revision)
    }

    objectName: "backButton"
    width: row.width + 16
    height: 40
    opacity: mouse.pressed && mouse.containsMouse ? 0.5 : 1

    Row {
        id: row
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        Item {
            id: arrow
            width: 14
            height: 20
            anchors.verticalCenter: parent.verticalCenter
            Rectangle { x: 2; y: 5; width: 11; height: 3; radius: 1.5; color: Theme.accent; rotation: -45 }
            Rectangle { x: 2; y: 12; width: 11; height: 3; radius: 1.5; color: Theme.accent; rotation: 45 }
        }
        Text {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            text: LocalizedStrings.getString("BACK")
            textFormat: Text.PlainText
            color: Theme.paper
            font.family: Theme.displayFont
            font.weight: Font.Bold
            font.pixelSize: 15
            font.letterSpacing: 1.2
        }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        onPressed: button.pressed()
        onClicked: button.clicked()
    }
}
