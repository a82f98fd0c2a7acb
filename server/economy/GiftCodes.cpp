#include "GiftCodes.h"

#include "CodeCommand.h"
#include "Economy.h"
#include "Log.h"
#include "ResultCodes.h"

namespace server {
namespace {

std::int16_t codeOf(RedeemResult result) {
  switch (result) {
    case RedeemResult::kRedeemed:
      return code::kCodeOk;
    case RedeemResult::kUnknownCode:
      return code::kCodeUnknown;
    case RedeemResult::kAlreadyUsed:
      return code::kCodeAlreadyUsed;
    case RedeemResult::kUsedUp:
      return code::kCodeUsedUp;
    case RedeemResult::kExpired:
      return code::kCodeExpired;
    case RedeemResult::kFailed:
      break;
  }
  return code::kCodeStoreFailed;
}

}  // namespace

wire::msg::in::CDKEY redeemGiftCode(OrderStore& store, std::int32_t playerId,
                                    const wire::msg::out::CDKEY& request, std::int64_t now) {
  // A text no code can be is unknown without asking the store. The code itself is never
  // logged: it is worth something to whoever reads it.
  std::int16_t code = code::kCodeUnknown;
  std::int64_t mailId = 0;
  if (isGiftCodeText(request.giftCode)) {
    const Redemption redemption =
        store.redeemGiftCode(playerId, request.giftCode, now,
                             NewMail{economy::kGiftCodeMailTitle, economy::kGiftCodeMailText, {}});
    code = codeOf(redemption.result);
    mailId = redemption.mailId;
  }
  if (code == code::kCodeOk) {
    logLine("player %d: redeemed a gift code (mail %lld)", playerId,
            static_cast<long long>(mailId));
  } else {
    logLine("player %d: gift code refused (code %d)", playerId, code);
  }
  return wire::msg::in::CDKEY{{code}};
}

}  // namespace server
