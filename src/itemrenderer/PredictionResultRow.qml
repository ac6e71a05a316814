import QtQuick
import Kestrana

// One entry of the member's results for the match, and the divider. No highlight
// of its own.
Item {
    id: row

    required property QtObject item
    readonly property PredictionResultItemRenderer renderer: renderer

    height: Math.max(60, message.implicitHeight + 16)

    PredictionResultItemRenderer {
        id: renderer
        data: row.item
    }
    Rectangle {
        anchors.fill: parent
        color: "#B30B1F14"
    }
    Text {
        id: message
        objectName: "resultMessage"
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: row.width - 32
        text: renderer.message
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: Theme.paper
        font.family: Theme.textFont
        font.pixelSize: 13
        lineHeight: 1.1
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
