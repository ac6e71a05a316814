import QtQuick
import Kestrana

// One row of the match-report list: the thumbnail, the title with the score, and
// the preview of the report. No highlight of its own in any state.
Item {
    id: row

    property QtObject rowData
    readonly property GameReportListItemRenderer renderer: renderer

    width: parent ? parent.width : 320
    height: 65

    GameReportListItemRenderer {
        id: renderer
        report: row.rowData as MatchReport
    }

    Rectangle {
        x: 10
        y: 4
        width: row.width - 20
        height: row.height - 8
        radius: 6
        color: "#B30B1F14"
        border.color: "#2E5A40"
    }
    Rectangle {
        id: thumbFrame
        x: 18
        anchors.verticalCenter: parent.verticalCenter
        width: 44
        height: 44
        radius: 4
        color: "#2E5A40"
        clip: true

        Text {
            anchors.centerIn: parent
            visible: thumb.status !== Image.Ready
            text: "\u26BD"
            color: Theme.accent
            font.pixelSize: 20
        }
        Image {
            id: thumb
            anchors.fill: parent
            source: renderer.pictureSource
            sourceSize.width: 88
            sourceSize.height: 88
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
        }
    }
    Column {
        anchors.left: thumbFrame.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3

        Text {
            objectName: "reportHeadline"
            width: parent.width
            text: renderer.headline
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.paper
            font.family: Theme.displayFont
            font.weight: Font.Bold
            font.pixelSize: 14
            font.letterSpacing: 0.8
        }
        Text {
            objectName: "reportPreview"
            width: parent.width
            text: renderer.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: 12
        }
    }
}
