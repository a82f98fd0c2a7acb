// Signatures of recharge orders and of the payment platform's notifications: the fields
// sorted by name, written "name=value" joined with '&', the payment key appended, and the MD5
// of that text in lowercase hexadecimal (the platform's "MD5" sign type). The game server
// signs the orders it opens; the platform signs what it reports; each checks the other's.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace wire {

using PayFields = std::map<std::string, std::string>;

// The fields of an order the game server signs for the platform.
inline constexpr const char* kPayOrderFields[] = {"accountId", "amount", "callbackInfo",
                                                  "cpOrderId"};
// The fields the platform posts (form-encoded, with "sign") to the game server's payment
// endpoint when an order is paid; orderStatus "S" is a payment that went through.
inline constexpr const char* kPayNotifyFields[] = {"accountId", "amount",  "callbackInfo",
                                                   "cpOrderId", "orderId", "orderStatus"};
inline constexpr const char* kPayNotifyPath = "/pay/notify";
inline constexpr const char* kPayPaidStatus = "S";

// The signature of fields under key; empty when MD5 is not available.
std::string paySign(const PayFields& fields, std::string_view key);
// Whether sign is the signature of fields under key (compared in constant time).
bool payVerify(const PayFields& fields, std::string_view key, std::string_view sign);

}  // namespace wire
