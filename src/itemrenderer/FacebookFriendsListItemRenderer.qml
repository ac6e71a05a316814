import QtQuick
import Kestrana

// One friend: the picture (or the initial while there is none), the name and the
// invite button. Its three states look alike.
Item {
    id: row

    property FacebookFriend record: null
    signal invite()

    width: 320
    height: 70
    state: "normal"
    states: [
        State { name: "normal" },
        State { name: "hovered" },
        State { name: "selected" }
    ]

    Rectangle {
        id: frame
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 48
        height: 48
        radius: 6
        color: "#2E5A40"
        clip: true

        Text {
            objectName: "friendInitial"
            anchors.centerIn: parent
            visible: picture.status !== Image.Ready
            text: row.record && row.record.name.length > 0 ? row.record.name.charAt(0).toUpperCase() : ""
            textFormat: Text.PlainText
            color: Theme.paper
            font.family: Theme.displayFont
            font.weight: Font.Bold
            font.pixelSize: 24
        }
        Image {
            id: picture
            objectName: "friendPicture"
            anchors.fill: parent
            source: row.record ? row.record.pic_square : ""
            sourceSize.width: 96
            sourceSize.height: 96
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
        }
    }
    Text {
        id: nameLabel
        objectName: "friendName"
        anchors.left: frame.right
        anchors.leftMargin: 12
        anchors.right: inviteButton.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: row.record ? row.record.name : ""
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.paper
        font.family: Theme.textFont
        font.pixelSize: 16
    }
    SkinButton {
        id: inviteButton
        objectName: "inviteButton"
        x: parent.width - width - 12
        anchors.verticalCenter: parent.verticalCenter
        width: 84
        height: 34
        label: LocalizedStrings.getString("INVITE", LocalizedStrings.revision)
        onClicked: row.invite()

        Rectangle {
            anchors.fill: parent
            radius: 17
            color: Theme.accent
            opacity: inviteButton.state === "down" ? 0.5 : 1
        }
        Text {
            anchors.fill: parent
            text: inviteButton.label
            textFormat: Text.PlainText
            color: Theme.ink
            font.family: Theme.displayFont
            font.weight: Font.Bold
            font.pixelSize: 16
            font.letterSpacing: 1
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 10
        }
    }
    Rectangle {
        x: 12
        width: parent.width - 24
        anchors.bottom: parent.bottom
        height: 1
        color: "#2E5A40"
    }
}
