import QtQuick
import Kestrana

// The back control of every detail screen: the back picture and "BACK" in a pill,
// half transparent while pressed. It does nothing by itself; its host screen pops
// itself on pressed() or clicked(). Hosts place it at the top right, beside the
// shell's menu button and clear of the header's logo.
Item {
    id: button

    signal pressed()
    signal clicked()

    // For a host that has just switched the language.
    function refreshText() {
        label.text = Qt.binding(() => LocalizedStrings.getString("BACK", LocalizedStrings.revision))
    }

    objectName: "backButton"
    width: row.width + 18
    height: 28
    opacity: mouse.pressed && mouse.containsMouse ? 0.5 : 1

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: "#66000000"
        border.color: "#2E5A40"
    }
    Row {
        id: row
        x: 7
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Image {
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            source: "qrc:/images/back_btn.svg"
            sourceSize.width: 36
            sourceSize.height: 36
        }
        Text {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            text: LocalizedStrings.getString("BACK", LocalizedStrings.revision)
            textFormat: Text.PlainText
            color: Theme.paper
            font.family: Theme.displayFont
            font.weight: Font.Bold
            font.pixelSize: 14
            font.letterSpacing: 0.5
        }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        onPressed: button.pressed()
        onClicked: button.clicked()
    }
}
