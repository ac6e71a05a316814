#pragma once

#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class ModalDialog;
class QQmlComponent;

// The pop-up layer: for every open dialog a modal layer (components/ModalLayer.qml,
// which dims and blocks what lies beneath) holding the dialog's look in its
// centre, later dialogs above earlier ones. An open dialog holds the keyboard
// (its own field, or nothing); when it closes, the field that had the keys
// before it opened gets them back.
class PopUpHost : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit PopUpHost(QQuickItem *parent = nullptr);

    Q_INVOKABLE QQuickItem *itemFor(ModalDialog *dialog) const;

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void show(ModalDialog *dialog);
    void hide(ModalDialog *dialog);
    void restack();
    void handBackFocus(QQuickItem *focusBefore);
    QQmlComponent *component(const QString &look);

    struct Shown
    {
        QPointer<QQuickItem> layer;
        QPointer<QQuickItem> look;
        QPointer<QQuickItem> focusBefore;
    };
    QHash<ModalDialog *, Shown> m_shown;
    QHash<QString, QQmlComponent *> m_components;
};
