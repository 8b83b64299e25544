#pragma once
#include "core/values/Json.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mw {

class RequestContext;

// Everything a printed receipt or an invoice needs about one stored sale or return.
Json saleReceiptJson(RequestContext& ctx, const Json& sale);

// The product name of a sale line's variant; "Item" when the variant, product or name is gone.
std::string lineItemName(RequestContext& ctx, const Json& line);
// The product's on-receipt extra fields as "Label: value, Label: value", or null.
Json lineCustomFieldText(RequestContext& ctx, const Json& line);

// One tag-length-value field. A value over 255 bytes is cut at the last whole UTF-8 character
// that fits, and the length byte gives the bytes kept.
void appendTlvField(std::vector<std::uint8_t>& bytes, std::uint8_t tag, const std::string& value);
// The simplified e-invoice QR text: seller, tax number, time, total and tax as TLV, in Base64.
std::string eInvoiceQrPayload(const std::string& seller, const std::string& timestamp,
                              const std::string& taxNumber, const Json& total, const Json& tax);

}  // namespace mw
