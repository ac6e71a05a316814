#pragma once

#include "ModalDialog.h"
#include "ValueObject.h"

#include <QString>
#include <functional>

class Product;

// The confirmation before a prize is redeemed: the prize, its price in stars,
// OK and Cancel. At most one exists; it lives from showDialog until OK or Cancel.
class RedeemDialog : public ModalDialog
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened through showDialog")
    Q_CLASSINFO("look", "components/RedeemDialog.qml")
    Q_PROPERTY(QString productName READ productName NOTIFY productChanged)
    Q_PROPERTY(QString pictureSource READ pictureSource NOTIFY productChanged)
    Q_PROPERTY(QString pointsText READ pointsText NOTIFY productChanged)
public:
    using OkHandler = std::function<void()>;

    // The points are written as that locale writes numbers.
    static RedeemDialog *showDialog(const Ref<Product> &product, const QString &locale, OkHandler okHandler);
    static void closeDialog();
    static RedeemDialog *dialog();

    Ref<Product> product() const { return m_product; }
    QString productName() const;
    // Web pictures only; empty otherwise.
    QString pictureSource() const;
    QString pointsText() const;

    // The handler runs before the dialog goes, so it may open the next one.
    Q_INVOKABLE void onOK();
    Q_INVOKABLE void onCancel();
    Q_INVOKABLE void close() override;

Q_SIGNALS:
    void productChanged();

private:
    explicit RedeemDialog(QObject *parent = nullptr);

    Ref<Product> m_product;
    QString m_locale;
    OkHandler m_okHandler;
};
