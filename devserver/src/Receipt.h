#pragma once

#include <QString>

#include <optional>

namespace devserver {

// What the server needs of a store receipt to credit points once.
struct ReceiptInfo
{
    QString transactionId;
    QString productId;
    int quantity = 1;
};

// Reads the Base64 text of a store receipt (line feeds allowed anywhere, as the
// client's encoder puts one after every 76 characters). The receipt itself is either
// a JSON object {"transaction_id": "...", "product_id": "1", "quantity": 1} or the
// store's key = value text ("transaction-id" = "..."; "product-id" = "...";), which
// may carry the purchase as Base64 under "purchase-info".
std::optional<ReceiptInfo> decodeReceipt(const QString &encoded, QString *error = nullptr);

// The Base64 text of a JSON receipt, as the desktop store stand-in would send it.
QString encodeTestReceipt(const QString &transactionId, const QString &productId, int quantity = 1);

} // namespace devserver
