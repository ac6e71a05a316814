import QtQuick
import Kestrana

// One trivia question of the list: a marker picture, the question on one line,
// and the divider. No highlight of its own when selected or pressed.
Item {
    id: row

    property Trivium trivium
    signal clicked()

    width: parent ? parent.width : 320
    height: 50

    Image {
        id: marker
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 22
        height: 22
        source: "qrc:/images/logo.svg"
        sourceSize.width: 44
        sourceSize.height: 44
        fillMode: Image.PreserveAspectFit
    }
    Text {
        objectName: "triviaQuestion"
        anchors.left: marker.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: row.trivium ? row.trivium.question : ""
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.paper
        font.family: Theme.textFont
        font.pixelSize: 15
    }
    Image {
        anchors.bottom: parent.bottom
        x: 16
        width: parent.width - 32
        height: 1
        source: "qrc:/images/menu/menudivider.svg"
        sourceSize.width: 576
        sourceSize.height: 2
    }
    MouseArea {
        anchors.fill: parent
        onClicked: row.clicked()
    }
}
