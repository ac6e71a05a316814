import QtQuick
import Kestrana

// One previous match: the home side's picture and name, the two scores, the away
// side's name and picture, and the divider. No highlight of its own in any state.
Item {
    id: row

    property QtObject rowData
    readonly property VADGameReportListItemRenderer renderer: renderer

    width: parent ? parent.width : 320
    height: 85

    VADGameReportListItemRenderer {
        id: renderer
        match: row.rowData as Vad_match
    }

    Image {
        id: homeTeamImage
        objectName: "homeTeamImage"
        x: 16 + (sideWidth - width) / 2
        y: 10
        width: 38
        height: 38
        readonly property real sideWidth: (row.width - 32 - 80) / 2
        source: renderer.homeTeamImage
        sourceSize.width: 76
        sourceSize.height: 76
        fillMode: Image.PreserveAspectFit
        asynchronous: true
    }
    Text {
        objectName: "homeTeamName"
        x: 16
        y: 52
        width: homeTeamImage.sideWidth
        horizontalAlignment: Text.AlignHCenter
        text: renderer.homeTeamName
        textFormat: Text.PlainText
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 11
        elide: Text.ElideRight
        color: Theme.paper
        font.family: Theme.displayFont
        font.pixelSize: 16
        font.letterSpacing: 0.5
    }
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 18
        spacing: 8
        Text {
            objectName: "homeGoals"
            width: 28
            horizontalAlignment: Text.AlignRight
            text: renderer.homeGoals
            textFormat: Text.PlainText
            color: Theme.accent
            font.family: Theme.displayFont
            font.weight: Font.Bold
            font.pixelSize: 28
        }
        Text {
            text: "-"
            color: Theme.muted
            font.family: Theme.displayFont
            font.pixelSize: 28
        }
        Text {
            objectName: "awayGoals"
            width: 28
            text: renderer.awayGoals
            textFormat: Text.PlainText
            color: Theme.accent
            font.family: Theme.displayFont
            font.weight: Font.Bold
            font.pixelSize: 28
        }
    }
    Image {
        id: awayTeamImage
        objectName: "awayTeamImage"
        x: row.width - 16 - homeTeamImage.sideWidth + (homeTeamImage.sideWidth - width) / 2
        y: 10
        width: 38
        height: 38
        source: renderer.awayTeamImage
        sourceSize.width: 76
        sourceSize.height: 76
        fillMode: Image.PreserveAspectFit
        asynchronous: true
    }
    Text {
        objectName: "awayTeamName"
        x: row.width - 16 - width
        y: 52
        width: homeTeamImage.sideWidth
        horizontalAlignment: Text.AlignHCenter
        text: renderer.awayTeamName
        textFormat: Text.PlainText
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 11
        elide: Text.ElideRight
        color: Theme.paper
        font.family: Theme.displayFont
        font.pixelSize: 16
        font.letterSpacing: 0.5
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
}
