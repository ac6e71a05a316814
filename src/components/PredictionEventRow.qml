import QtQuick
import Kestrana

// One event kind on the prediction screen: 55 high, a separator, the kind's name
// and the member's count or the invitation to predict; a tap anywhere opens it.
Item {
    id: row

    required property PredictionEventGroup group

    objectName: row.group.groupId
    height: 55

    Rectangle {
        id: separator
        anchors.top: parent.top
        width: parent.width
        height: 1
        color: "#2E5A40"
    }
    Text {
        id: kindLabel
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.right: countLabel.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: row.group.eventPredictionType ? row.group.eventPredictionType.name : ""
        textFormat: Text.PlainText
        color: Theme.paper
        font.family: Theme.textFont
        font.pixelSize: 15
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    Rectangle {
        id: countLabel
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(64, countText.implicitWidth + 20)
        height: 32
        radius: 16
        color: row.group.predicted ? Theme.accent : "transparent"
        border.color: Theme.accent
        Text {
            id: countText
            objectName: "countText"
            anchors.centerIn: parent
            // The invitation in the language of the moment.
            text: row.group.predicted ? row.group.countText
                                      : LocalizedStrings.getString("PREDICT", LocalizedStrings.revision).toUpperCase()
            textFormat: Text.PlainText
            color: row.group.predicted ? Theme.ink : Theme.accent
            font.family: Theme.displayFont
            font.weight: Font.Bold
            font.pixelSize: 18
            font.letterSpacing: 1
        }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: row.group.click()
    }
}
