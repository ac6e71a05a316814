import QtQuick
import Kestrana

// Beneath each open dialog: dims what lies below and keeps its input from it.
Rectangle {
    id: layer

    required property ModalDialog dialog
    property alias slot: slot

    color: "#99000000"

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: function(wheel) { wheel.accepted = true }
    }
    Item {
        id: slot
        anchors.centerIn: parent
        width: childrenRect.width
        height: childrenRect.height
    }
}
