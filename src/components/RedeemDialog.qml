pragma ComponentBehavior: Bound

import QtQuick
import Kestrana

// The redemption confirmation: 300 by 480, the prize's picture and name, its
// price in stars, OK and Cancel.
Item {
    id: root

    required property RedeemDialog dialog

    width: 300
    height: 480

    component DialogButton: Rectangle {
        id: btn
        property string label
        property bool primary: false
        signal tapped()
        width: 124
        height: 40
        radius: 6
        color: btn.primary ? Theme.accent : "#CC0B1F14"
        border.color: btn.primary ? Theme.accent : "#2E5A40"
        opacity: btnArea.pressed ? 0.5 : 1
        Text {
            anchors.fill: parent
            text: btn.label
            textFormat: Text.PlainText
            color: btn.primary ? Theme.ink : Theme.paper
            font.family: Theme.displayFont
            font.weight: Font.Bold
            font.pixelSize: 22
            font.letterSpacing: 1
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        MouseArea {
            id: btnArea
            anchors.fill: parent
            onClicked: btn.tapped()
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: "#F2101C15"
        border.color: Theme.accent
        border.width: 1
    }
    Rectangle {
        x: 1
        y: 1
        width: parent.width - 2
        height: 4
        radius: 2
        color: Theme.accent
    }
    Text {
        id: heading
        x: 16
        y: 18
        width: parent.width - 32
        text: LocalizedStrings.getString("REDEEM.THIS.PRIZE", LocalizedStrings.revision)
        textFormat: Text.PlainText
        color: Theme.paper
        font.family: Theme.displayFont
        font.weight: Font.Bold
        font.pixelSize: 24
        font.letterSpacing: 1
        horizontalAlignment: Text.AlignHCenter
    }
    Rectangle {
        id: pictureFrame
        x: 30
        anchors.top: heading.bottom
        anchors.topMargin: 14
        width: parent.width - 60
        height: 200
        radius: 6
        color: "#66000000"
        border.color: "#2E5A40"
        Image {
            id: picture
            anchors.fill: parent
            anchors.margins: 8
            source: root.dialog.pictureSource
            fillMode: Image.PreserveAspectFit
            asynchronous: true
        }
        Spinner {
            anchors.centerIn: parent
            running: picture.status === Image.Loading
        }
    }
    Text {
        id: label
        objectName: "redeemLabel"
        x: 16
        anchors.top: pictureFrame.bottom
        anchors.topMargin: 14
        width: parent.width - 32
        text: root.dialog.productName
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: 3
        elide: Text.ElideRight
        color: Theme.paper
        font.family: Theme.textFont
        font.pixelSize: 18
        font.weight: Font.Bold
        horizontalAlignment: Text.AlignHCenter
    }
    Row {
        anchors.top: label.bottom
        anchors.topMargin: 10
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 6
        Text {
            text: root.dialog.pointsText
            textFormat: Text.PlainText
            color: Theme.accent
            font.family: Theme.displayFont
            font.weight: Font.Bold
            font.pixelSize: 30
        }
        Text {
            anchors.baseline: parent.children[0].baseline
            text: LocalizedStrings.getString("STARS", LocalizedStrings.revision)
            textFormat: Text.PlainText
            color: Theme.muted
            font.family: Theme.displayFont
            font.weight: Font.Bold
            font.pixelSize: 18
            font.letterSpacing: 1
        }
    }
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height - 40 - 18
        spacing: 16
        DialogButton {
            objectName: "redeemCancelButton"
            label: LocalizedStrings.getString("CANCEL", LocalizedStrings.revision)
            onTapped: root.dialog.onCancel()
        }
        DialogButton {
            objectName: "redeemOkButton"
            label: LocalizedStrings.getString("OK", LocalizedStrings.revision)
            primary: true
            onTapped: root.dialog.onOK()
        }
    }
}
