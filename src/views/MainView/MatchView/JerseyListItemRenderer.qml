import QtQuick
import Kestrana

// One prize page of the carousel: the name, the picture and the price with the
// stock. No background and no selection highlight of its own.
Item {
    id: renderer

    required property int index
    required property Product modelData
    property real pageWidth: 320
    property real pageHeight: 250

    width: Math.max(320, pageWidth)
    height: Math.max(250, pageHeight)
    state: "normal"
    states: [
        State { name: "normal" },
        State { name: "hovered" },
        State { name: "selected" }
    ]

    readonly property string pictureSource: {
        const medium = renderer.modelData ? renderer.modelData.picture_medium : ""
        const thumb = renderer.modelData ? renderer.modelData.picture_thumb : ""
        const web = s => s && (s.startsWith("http://") || s.startsWith("https://"))
        return web(medium) ? medium : web(thumb) ? thumb : ""
    }

    Text {
        id: nameLabel
        objectName: "nameLabel"
        x: 20
        y: 6
        width: parent.width - 40
        text: renderer.modelData ? renderer.modelData.name : ""
        textFormat: Text.PlainText
        color: Theme.paper
        font.family: Theme.displayFont
        font.weight: Font.Bold
        font.pixelSize: 26
        font.letterSpacing: 1
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
    }
    Rectangle {
        id: pictureFrame
        x: 56
        anchors.top: nameLabel.bottom
        anchors.topMargin: 8
        width: parent.width - 112
        anchors.bottom: priceLabel.top
        anchors.bottomMargin: 10
        radius: 10
        color: "#55000000"
        border.color: "#2E5A40"
        Image {
            id: picture
            anchors.fill: parent
            anchors.margins: 10
            source: renderer.pictureSource
            fillMode: Image.PreserveAspectFit
            asynchronous: true
        }
        Spinner {
            anchors.centerIn: parent
            running: picture.status === Image.Loading
        }
    }
    Text {
        id: priceLabel
        objectName: "priceLabel"
        x: 20
        anchors.bottom: descriptionLabel.top
        anchors.bottomMargin: 6
        width: parent.width - 40
        text: (renderer.modelData ? Number(renderer.modelData.points_required).toLocaleString(Qt.locale(), 'f', 0) : "") + " " + LocalizedStrings.getString("STARS", LocalizedStrings.revision)
        textFormat: Text.PlainText
        color: Theme.accent
        font.family: Theme.displayFont
        font.weight: Font.Bold
        font.pixelSize: 24
        horizontalAlignment: Text.AlignHCenter
    }
    Text {
        id: descriptionLabel
        x: 20
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 6
        width: parent.width - 40
        text: renderer.modelData
              ? renderer.modelData.description + "  \u00b7  " + renderer.modelData.quantity_in_stock + " " + LocalizedStrings.getString("LEFT.IN.STOCK", LocalizedStrings.revision)
              : ""
        textFormat: Text.PlainText
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: 14
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
    }
}
