import QtQuick
import Kestrana

// Editing the profile: the back control, the heading, the member's location,
// the three fields and the save and cancel buttons.
KestranaViewSkin {
    id: root

    required property EditProfileView view

    component FieldFrame: Rectangle {
        radius: 8
        color: "#CC0B1F14"
        border.color: "#2E5A40"
    }
    component FieldLabel: Text {
        textFormat: Text.PlainText
        color: Theme.muted
        font.family: Theme.displayFont
        font.weight: Font.Bold
        font.pixelSize: 15
        font.letterSpacing: 1
    }
    component LineField: FieldFrame {
        id: frame
        property alias inputName: input.objectName
        property alias text: input.text
        signal edited()
        width: 288
        height: 40
        TextInput {
            id: input
            anchors.fill: parent
            anchors.margins: 10
            verticalAlignment: TextInput.AlignVCenter
            clip: true
            color: Theme.paper
            selectionColor: Theme.accentDark
            font.family: Theme.textFont
            font.pixelSize: 16
            onTextEdited: frame.edited()
        }
    }

    BackButton {
        id: backButton
        // The shell's menu button holds the top left corner.
        x: parent.width - width - 8
        y: 8
        onClicked: root.view.pop()
    }
    Text {
        id: heading
        x: 16
        y: 56
        width: parent.width - 32
        text: LocalizedStrings.getString("EDIT.PROFILE", LocalizedStrings.revision)
        textFormat: Text.PlainText
        color: Theme.paper
        font.family: Theme.displayFont
        font.weight: Font.Bold
        font.pixelSize: 24
        font.letterSpacing: 1.5
        elide: Text.ElideRight
    }
    Rectangle {
        id: rule
        x: 16
        anchors.top: heading.bottom
        anchors.topMargin: 6
        width: 48
        height: 3
        radius: 1.5
        color: Theme.accent
    }
    Flickable {
        id: form
        anchors.top: rule.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: fields.height + 16
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: fields
            x: 16
            width: root.width - 32
            spacing: 6

            Row {
                id: fromGroup
                objectName: "fromGroup"
                visible: root.view.fromGroupVisible
                spacing: 6
                topPadding: 4
                FieldLabel {
                    text: LocalizedStrings.getString("FROM", LocalizedStrings.revision)
                }
                Text {
                    width: fields.width - 60
                    text: root.view.me ? root.view.me.location : ""
                    textFormat: Text.PlainText
                    color: Theme.paper
                    font.family: Theme.textFont
                    font.pixelSize: 15
                    elide: Text.ElideRight
                }
            }
            FieldLabel {
                topPadding: 8
                text: LocalizedStrings.getString("FIRST.NAME", LocalizedStrings.revision)
            }
            LineField {
                id: firstName
                width: fields.width
                inputName: "firstNameField"
                text: root.view.firstName
                onEdited: root.view.firstName = firstName.text
            }
            FieldLabel {
                topPadding: 8
                text: LocalizedStrings.getString("LAST.NAME", LocalizedStrings.revision)
            }
            LineField {
                id: lastName
                width: fields.width
                inputName: "lastNameField"
                text: root.view.lastName
                onEdited: root.view.lastName = lastName.text
            }
            FieldLabel {
                topPadding: 8
                text: LocalizedStrings.getString("LOCATION", LocalizedStrings.revision)
            }
            FieldFrame {
                width: fields.width
                height: 84
                TextEdit {
                    id: locationField
                    objectName: "locationField"
                    anchors.fill: parent
                    anchors.margins: 10
                    clip: true
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    color: Theme.paper
                    selectionColor: Theme.accentDark
                    font.family: Theme.textFont
                    font.pixelSize: 16
                    text: root.view.location
                    onTextChanged: if (text !== root.view.location) root.view.location = text
                }
            }
            Item {
                width: fields.width
                height: 64
                Row {
                    anchors.centerIn: parent
                    spacing: 12
                    YellowButtonSkin {
                        objectName: "saveButton"
                        width: (fields.width - 12) / 2
                        height: 44
                        label: LocalizedStrings.getString("SAVE", LocalizedStrings.revision)
                        onClicked: root.view.save()
                    }
                    SkinButton {
                        id: cancelButton
                        objectName: "cancelButton"
                        width: (fields.width - 12) / 2
                        height: 44
                        label: LocalizedStrings.getString("CANCEL", LocalizedStrings.revision)
                        opacity: cancelButton.state === "down" ? 0.5 : 1
                        onClicked: root.view.pop()
                        Rectangle {
                            anchors.fill: parent
                            radius: 8
                            color: "#CC0B1F14"
                            border.color: "#2E5A40"
                        }
                        Text {
                            anchors.fill: parent
                            text: cancelButton.label
                            textFormat: Text.PlainText
                            color: Theme.paper
                            font.family: Theme.displayFont
                            font.weight: Font.Bold
                            font.pixelSize: 22
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                    }
                }
            }
        }
    }
}
