import QtQuick
import Kestrana

// One statistic: the home value, the statistic's name, the away value, then a
// spacer.
Item {
    id: root

    required property StatsRow row

    width: parent ? parent.width : 320
    height: 30

    Rectangle {
        anchors.fill: parent
        anchors.bottomMargin: 2
        radius: 3
        color: "#33000000"
    }
    Text {
        objectName: "homeStat"
        x: 10
        width: 56
        height: 28
        verticalAlignment: Text.AlignVCenter
        text: root.row.homeStat
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.paper
        font.family: Theme.displayFont
        font.pixelSize: 17
    }
    Text {
        objectName: "statName"
        x: 70
        width: root.width - 140
        height: 28
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignHCenter
        text: root.row.statName
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: 13
    }
    Text {
        objectName: "awayStat"
        x: root.width - 66
        width: 56
        height: 28
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignRight
        text: root.row.awayStat
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.paper
        font.family: Theme.displayFont
        font.pixelSize: 17
    }
}
