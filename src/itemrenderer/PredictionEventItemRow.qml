import QtQuick
import Kestrana

// One row of the event-prediction list: 50 high, no background of its own, a
// separator, the kind's name and the count.
Item {
    id: row

    required property var modelData
    required property int index

    height: 50

    PredictionEventItemRenderer {
        id: renderer
        data: row.modelData
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: "#2E5A40"
    }
    Text {
        objectName: "predictionEventName_" + row.index
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: countLabel.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: renderer.nameText
        textFormat: Text.PlainText
        color: Theme.paper
        font.family: Theme.displayFont
        font.weight: Font.Bold
        font.pixelSize: 18
        font.letterSpacing: 1
        elide: Text.ElideRight
    }
    Text {
        id: countLabel
        objectName: "predictionEventCount_" + row.index
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: renderer.countText
        textFormat: Text.PlainText
        color: Theme.accent
        font.family: Theme.displayFont
        font.weight: Font.Bold
        font.pixelSize: 24
    }
}
