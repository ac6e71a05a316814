pragma ComponentBehavior: Bound
import QtQuick
import Kestrana

// The member's screen: heading, avatar and name, stars, the favourite team, the
// two buttons, the go-to-matches option and, over it all, the team picker.
KestranaViewSkin {
    id: root

    required property MyProfileView view

    component PanelButton: SkinButton {
        id: panelButton
        property bool primary: false
        width: 144
        height: 44

        Rectangle {
            anchors.fill: parent
            radius: 8
            color: panelButton.primary ? Theme.accent : "#CC0B1F14"
            border.color: panelButton.primary ? Theme.accent : "#2E5A40"
            opacity: panelButton.state === "down" ? 0.5 : 1
        }
        Text {
            anchors.fill: parent
            text: panelButton.label
            textFormat: Text.PlainText
            color: panelButton.primary ? Theme.ink : Theme.paper
            font.family: Theme.displayFont
            font.weight: Font.Bold
            font.pixelSize: 22
            font.letterSpacing: 1
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            opacity: panelButton.state === "down" ? 0.5 : 1
        }
    }

    BackButton {
        id: backButton
        objectName: "BackButton"
        visible: root.view.backable
        // The shell's menu button holds the top left corner.
        x: parent.width - width - 8
        y: 8
        z: 2
        onClicked: root.view.backClicked()
    }

    Column {
        id: content
        x: 10
        y: 60
        width: parent.width - 20
        spacing: 14

        Text {
            x: 14
            text: LocalizedStrings.getString("MY.PROFILE", LocalizedStrings.revision)
            textFormat: Text.PlainText
            color: Theme.muted
            font.family: Theme.displayFont
            font.weight: Font.Bold
            font.pixelSize: 22
            font.letterSpacing: 1.5
        }

        Item {
            id: memberCard
            width: parent.width
            height: 96

            Rectangle {
                anchors.fill: parent
                radius: 8
                color: "#CC0B1F14"
                border.color: "#2E5A40"
            }
            Item {
                id: avatarFrame
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                width: 72
                height: 72

                Image {
                    anchors.fill: parent
                    source: "qrc:/images/menu/avatar-placeholder.svg"
                    sourceSize.width: 144
                    sourceSize.height: 144
                    visible: avatarImage.status !== Image.Ready
                }
                Image {
                    id: avatarImage
                    anchors.fill: parent
                    source: root.view.avatarSource
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                }
                Rectangle {
                    anchors.fill: parent
                    color: "transparent"
                    radius: 6
                    border.color: Theme.accent
                    border.width: 2
                }
            }
            Column {
                anchors.left: avatarFrame.right
                anchors.leftMargin: 14
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2

                Text {
                    width: parent.width
                    text: root.view.memberName.toUpperCase()
                    textFormat: Text.PlainText
                    color: Theme.paper
                    font.family: Theme.displayFont
                    font.weight: Font.Bold
                    font.pixelSize: 30
                    elide: Text.ElideRight
                }
                Text {
                    width: parent.width
                    visible: text.length > 0
                    text: root.view.member ? root.view.member.location : ""
                    textFormat: Text.PlainText
                    color: Theme.muted
                    font.family: Theme.textFont
                    font.pixelSize: 14
                    elide: Text.ElideRight
                }
                // Scaled down when the words of a language run longer than the card.
                Row {
                    spacing: 6
                    scale: Math.min(1, parent.width / implicitWidth)
                    transformOrigin: Item.Left
                    Text {
                        text: LocalizedStrings.getString("YOU.HAVE", LocalizedStrings.revision)
                        textFormat: Text.PlainText
                        color: Theme.paper
                        font.family: Theme.displayFont
                        font.weight: Font.Bold
                        font.pixelSize: 22
                    }
                    Text {
                        id: pointsLabel
                        objectName: "pointsLabel"
                        text: root.view.currentPoints
                        textFormat: Text.PlainText
                        color: Theme.accent
                        font.family: Theme.displayFont
                        font.weight: Font.Bold
                        font.pixelSize: 22
                    }
                    Text {
                        text: LocalizedStrings.getString("STARS", LocalizedStrings.revision)
                        textFormat: Text.PlainText
                        color: Theme.paper
                        font.family: Theme.displayFont
                        font.weight: Font.Bold
                        font.pixelSize: 22
                    }
                }
            }
        }

        Item {
            id: teamCard
            width: parent.width
            height: 104

            Rectangle {
                anchors.fill: parent
                radius: 8
                color: "#CC0B1F14"
                border.color: root.view.hasFavoriteTeam ? Theme.accent : "#2E5A40"
            }
            Text {
                x: 14
                y: 10
                text: LocalizedStrings.getString("FAVOURITE.TEAM", LocalizedStrings.revision)
                color: Theme.muted
                font.family: Theme.displayFont
                font.weight: Font.Bold
                font.pixelSize: 18
                font.letterSpacing: 1
            }
            Item {
                id: favTeamGroup
                objectName: "favTeamGroup"
                anchors.fill: parent
                anchors.topMargin: 32
                visible: root.view.hasFavoriteTeam
                opacity: favArea.pressed ? 0.5 : 1

                Item {
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: 56
                    height: 56
                    Image {
                        id: favTeamImage
                        objectName: "favTeamImage"
                        anchors.fill: parent
                        source: root.view.favoriteTeamImage
                        fillMode: Image.PreserveAspectFit
                        asynchronous: true
                    }
                    Spinner {
                        anchors.centerIn: parent
                        width: 28
                        height: 28
                        running: favTeamImage.status === Image.Loading
                    }
                }
                // A long club name shrinks onto two lines before it is cut.
                Text {
                    x: 84
                    width: parent.width - 84 - 90
                    height: parent.height - 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.view.favoriteTeamName.toUpperCase()
                    textFormat: Text.PlainText
                    color: Theme.paper
                    font.family: Theme.displayFont
                    font.weight: Font.Bold
                    font.pixelSize: 30
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    lineHeight: 0.85
                    fontSizeMode: Text.Fit
                    minimumPixelSize: 16
                    elide: Text.ElideRight
                }
                Text {
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    text: LocalizedStrings.getString("CHANGE", LocalizedStrings.revision)
                    color: Theme.accent
                    font.family: Theme.displayFont
                    font.weight: Font.Bold
                    font.pixelSize: 20
                    font.letterSpacing: 1
                }
                MouseArea {
                    id: favArea
                    anchors.fill: parent
                    onClicked: root.view.favTeamGroupClicked()
                }
            }
            Item {
                id: noFavTeamGroup
                objectName: "noFavTeamGroup"
                anchors.fill: parent
                anchors.topMargin: 32
                visible: !root.view.hasFavoriteTeam

                Text {
                    x: 14
                    width: parent.width - chooseTeamButton.width - 40
                    anchors.verticalCenter: parent.verticalCenter
                    text: LocalizedStrings.getString("PICK.YOUR.CLUB", LocalizedStrings.revision)
                    color: Theme.paper
                    font.family: Theme.textFont
                    font.pixelSize: 15
                    wrapMode: Text.Wrap
                }
                PanelButton {
                    id: chooseTeamButton
                    objectName: "chooseTeamButton"
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: 130
                    primary: true
                    label: LocalizedStrings.getString("CHOOSE.TEAM", LocalizedStrings.revision)
                    onClicked: root.view.chooseTeamClicked()
                }
            }
        }

        Row {
            spacing: 12
            anchors.horizontalCenter: parent.horizontalCenter
            PanelButton {
                id: buyPointsButton
                objectName: "buyPointsButton"
                primary: true
                label: LocalizedStrings.getString("BUY.STARS", LocalizedStrings.revision)
                onClicked: root.view.buyPointsClicked()
            }
            PanelButton {
                id: editProfileButton
                objectName: "editProfileButton"
                label: LocalizedStrings.getString("EDIT.PROFILE", LocalizedStrings.revision)
                onClicked: root.view.editProfileClicked()
            }
        }

        Item {
            id: goToMatchesRow
            width: parent.width
            height: 44

            Rectangle {
                anchors.fill: parent
                radius: 8
                color: "#000000"
                opacity: 0.3
            }
            MyProfileCheckSkin {
                id: goToMatchesCheckbox
                objectName: "goToMatchesCheckbox"
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                selected: root.view.goToMatchesSelected
                pressed: rowArea.pressed
            }
            Text {
                anchors.left: goToMatchesCheckbox.right
                anchors.leftMargin: 12
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: LocalizedStrings.getString("GO.TO.MATCHES", LocalizedStrings.revision)
                color: Theme.paper
                font.family: Theme.textFont
                font.pixelSize: 15
                elide: Text.ElideRight
            }
            MouseArea {
                id: rowArea
                anchors.fill: parent
                onClicked: root.view.goToMatchesRowClicked()
            }
        }
    }

    Item {
        id: spinnerGroup
        objectName: "spinnerGroup"
        anchors.fill: parent
        z: 3
        visible: root.view.spinnerVisible

        Rectangle {
            anchors.fill: parent
            color: "#B3000000"
            MouseArea { anchors.fill: parent }
        }
        Rectangle {
            id: pickerPanel
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 300)
            height: Math.min(parent.height - 80, 420)
            radius: 8
            color: "#F2101C15"
            border.color: Theme.accent

            Text {
                id: pickerTitle
                y: 14
                width: parent.width
                text: LocalizedStrings.getString("CHOOSE.YOUR.TEAM", LocalizedStrings.revision)
                color: Theme.paper
                font.family: Theme.displayFont
                font.weight: Font.Bold
                font.pixelSize: 24
                font.letterSpacing: 1
                horizontalAlignment: Text.AlignHCenter
            }
            Rectangle {
                x: 12
                anchors.top: pickerTitle.bottom
                anchors.topMargin: 10
                width: parent.width - 24
                height: selectButton.y - y - 14
                radius: 6
                color: "#66000000"
                border.color: "#2E5A40"
                clip: true

                ListView {
                    id: teamList
                    objectName: "teamList"
                    anchors.fill: parent
                    anchors.margins: 1
                    model: root.view.teamNames
                    currentIndex: root.view.selectedTeamIndex
                    highlightMoveDuration: 0
                    preferredHighlightBegin: height / 2 - 20
                    preferredHighlightEnd: height / 2 + 20
                    highlightRangeMode: ListView.ApplyRange
                    boundsBehavior: Flickable.StopAtBounds
                    delegate: Item {
                        id: teamRow
                        required property int index
                        required property string modelData
                        width: ListView.view.width
                        height: 40

                        // The chosen team's mark, drawn by its row.
                        Rectangle {
                            anchors.fill: parent
                            visible: teamRow.index === root.view.selectedTeamIndex
                            color: "#33F5C400"
                            border.color: Theme.accent
                            radius: 4
                        }

                        Text {
                            anchors.fill: parent
                            anchors.leftMargin: 12
                            anchors.rightMargin: 12
                            text: teamRow.modelData
                            textFormat: Text.PlainText
                            color: teamRow.index === root.view.selectedTeamIndex ? Theme.accent : Theme.paper
                            font.family: Theme.displayFont
                            font.weight: Font.Bold
                            font.pixelSize: 20
                            elide: Text.ElideRight
                            verticalAlignment: Text.AlignVCenter
                        }
                        Rectangle {
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: 1
                            color: "#1FFFFFFF"
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: root.view.selectedTeamIndex = teamRow.index
                        }
                    }
                }
            }
            PanelButton {
                id: selectButton
                objectName: "selectButton"
                anchors.horizontalCenter: parent.horizontalCenter
                y: parent.height - height - 14
                primary: true
                label: LocalizedStrings.getString("SELECT", LocalizedStrings.revision)
                onClicked: root.view.selectButtonClicked()
            }
        }
    }
}
