import QtQuick
import Kestrana

// One entry of the member's results for the match. No highlight of its own.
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
        x: 6
        y: 3
        width: row.width - 12
        height: row.height - 6
        radius: 6
        color: "#B30B1F14"
        border.color: "#2E5A40"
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
}
