import QtQuick
import Kestrana

// A part of the login look, made only when first needed.
Item {
    id: sheet
    // Set by the login look once this part is made.
    property LoginView view: null

    Rectangle {
        anchors.fill: parent
        color: "#F4F6F2"
    }
    Rectangle {
        id: sheetBar
        width: parent.width
        height: 44
        color: Theme.social
        Text {
            anchors.centerIn: parent
            text: LocalizedStrings.getString("LOG.IN", LocalizedStrings.revision)
            color: "#FFFFFF"
            font.family: Theme.textFont
            font.bold: true
            font.pixelSize: 18
        }
    }
    Column {
        anchors.top: sheetBar.bottom
        anchors.topMargin: 28
        x: 24
        width: parent.width - 48
        spacing: 16

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 72
            height: 72
            source: "qrc:/images/menu/avatar-placeholder.svg"
            sourceSize.width: 144
            sourceSize.height: 144
        }
        Text {
            width: parent.width
            text: LocalizedStrings.getString("PUBLIC.PROFILE.PERMISSION", LocalizedStrings.revision)
            color: "#1D2129"
            font.family: Theme.textFont
            font.pixelSize: 16
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        Rectangle {
            objectName: "webLoginAccept"
            width: parent.width
            height: 44
            radius: 6
            color: Theme.social
            opacity: acceptArea.pressed ? 0.7 : 1
            Text {
                anchors.centerIn: parent
                text: LocalizedStrings.getString("CONTINUE", LocalizedStrings.revision)
                color: "#FFFFFF"
                font.family: Theme.textFont
                font.bold: true
                font.pixelSize: 17
            }
            MouseArea {
                id: acceptArea
                anchors.fill: parent
                onClicked: sheet.view.acceptWebLogin()
            }
        }
        Rectangle {
            objectName: "webLoginCancel"
            width: parent.width
            height: 44
            radius: 6
            color: "#E4E6EB"
            opacity: cancelArea.pressed ? 0.7 : 1
            Text {
                anchors.centerIn: parent
                text: LocalizedStrings.getString("CANCEL", LocalizedStrings.revision)
                color: "#1D2129"
                font.family: Theme.textFont
                font.bold: true
                font.pixelSize: 17
            }
            MouseArea {
                id: cancelArea
                anchors.fill: parent
                onClicked: sheet.view.cancelWebLogin()
            }
        }
    }
}
