import QtQuick
import QtQuick.Window
import Kestrana

// The application window: the background, the side menu beneath the main view
// stack, the header picture, and the pop-up layer over everything. Laid out for
// 320 by 568 at 160 dpi and scaled up on larger windows.
Window {
    id: window

    readonly property real layoutScale: Math.max(1, Math.min(width / 320, height / 568))

    width: 320
    height: 568
    minimumWidth: 320
    minimumHeight: 480
    visible: true
    color: "#000000"
    title: "Kestrana"

    Item {
        id: stage
        width: window.width / window.layoutScale
        height: window.height / window.layoutScale
        scale: window.layoutScale
        transformOrigin: Item.TopLeft

        Binding {
            target: Kestrana
            property: "applicationSize"
            value: Qt.size(stage.width, stage.height)
        }
        Binding {
            target: Kestrana
            property: "renderScale"
            value: window.layoutScale * Screen.devicePixelRatio
        }

        // Beneath the screens, which draw their own: it may arrive after the first frame.
        // It shows only where they leave a gap (the status-bar strip, the side menu's
        // slide, a screen transition); the rest of the time it is not drawn at all,
        // and it is not loaded until it is first needed.
        Image {
            id: stageBackground
            objectName: "stageBackground"
            property bool needed: false
            visible: mainArea.x !== 0 || Kestrana.menuNavVisible || Kestrana.actionBarPaddingTop > 0
                || !Kestrana.mainNav || Kestrana.mainNav.length === 0 || Kestrana.mainNav.transitionRunning
            onVisibleChanged: if (visible) needed = true
            Component.onCompleted: needed = visible
            width: parent.width
            height: parent.height
            source: stageBackground.needed ? Kestrana.bgImageSource : ""
            sourceSize.width: width * Kestrana.renderScale
            sourceSize.height: height * Kestrana.renderScale
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
        }

        ViewStackHost {
            id: menuNav
            y: Kestrana.actionBarPaddingTop
            width: Math.round(stage.width * 0.75)
            height: stage.height - y
            stack: Kestrana.menuNav
            visible: Kestrana.menuNavVisible
        }

        Item {
            id: mainArea
            objectName: "mainArea"
            width: stage.width
            height: stage.height
            x: Kestrana.mainNavX
            Behavior on x {
                NumberAnimation { duration: Kestrana.showSideMenu.duration; easing.type: Easing.OutCubic }
            }

            Rectangle {
                x: -14
                width: 14
                height: parent.height
                visible: mainArea.x > 0
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: "#00000000" }
                    GradientStop { position: 1; color: "#99000000" }
                }
            }
            ViewStackHost {
                id: mainNav
                anchors.fill: parent
                anchors.topMargin: Kestrana.actionBarPaddingTop
                stack: Kestrana.mainNav
            }
            Image {
                id: headerImage
                y: Kestrana.actionBarPaddingTop
                width: parent.width
                height: 44
                source: Kestrana.headerImage.source
                sourceSize.width: width * Kestrana.renderScale
                sourceSize.height: height * Kestrana.renderScale
                asynchronous: true
                visible: Kestrana.headerImage.visible
            }
            // While the menu is open a tap or a left swipe on the main stack closes it.
            MouseArea {
                property real startX: 0
                anchors.fill: parent
                enabled: Kestrana.sideMenuOpen
                onPressed: function(mouse) { startX = mouse.x }
                onReleased: function(mouse) {
                    const dx = mouse.x - startX
                    if (Math.abs(dx) > 24)
                        Kestrana.mainNavSwiped(dx)
                    else
                        Kestrana.mainNavClicked()
                }
            }
        }

        // Made only while it is shown: for a member it never is.
        Loader {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 8
            active: Kestrana.debugButtonVisible
            sourceComponent: Rectangle {
                objectName: "debugButton"
                width: 64
                height: 26
                radius: 13
                color: "#CCB00020"
                Text {
                    anchors.centerIn: parent
                    text: "DEBUG"
                    color: "#FFFFFF"
                    font.family: Theme.displayFont
                    font.weight: Font.Bold
                    font.pixelSize: 16
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: Kestrana.testShowTrivia()
                }
            }
        }

        PopUpHost {
            anchors.fill: parent
            z: 100
        }
    }
}
