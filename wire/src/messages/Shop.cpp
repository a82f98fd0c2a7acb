/*
 * Encodes and decodes shop, activity and recharge message bodies. The same type name can appear in
 * both the out and in namespaces with a different layout. Replies start with a code, and apart
 * from GiftBag they carry the remaining fields just when that code is 0.
 */
#include "wire/messages/Shop.h"

namespace wire::msg {

namespace out {

void GetActivity::writeBody(Writer& out) const { writeField(out, kind); }

bool GetActivity::readBody(Reader& in) { return readField(in, kind); }

void GetSingleActivity::writeBody(Writer& out) const { writeFields(out, kind, item); }

bool GetSingleActivity::readBody(Reader& in) { return readFields(in, kind, item); }

void Recharge::writeBody(Writer& out) const { writeFields(out, amount, accountId); }

bool Recharge::readBody(Reader& in) { return readFields(in, amount, accountId); }

void RechargeFinish::writeBody(Writer& out) const { writeField(out, orderId); }

bool RechargeFinish::readBody(Reader& in) { return readField(in, orderId); }

void CDKEY::writeBody(Writer& out) const { writeField(out, giftCode); }

bool CDKEY::readBody(Reader& in) { return readField(in, giftCode); }

void BuyGiftBag::writeBody(Writer& out) const { writeField(out, giftBagId); }

bool BuyGiftBag::readBody(Reader& in) { return readField(in, giftBagId); }

}  // namespace out

namespace in {

// Gives the number of shorts that follow a kind, since the body carries no count. Kind 3 reads
// kCounts[2], which is 6. The range test keeps the index inside the table, and a kind outside 1 to
// 5 gives 0.
std::size_t GetActivity::valueCount(std::int16_t kind) {
  constexpr std::size_t kCounts[] = {1, 9, 6, 8, 8};
  return kind >= 1 && kind <= 5 ? kCounts[kind - 1] : 0;
}

void GetActivity::writeBody(Writer& out) const {
  writeField(out, code);
  if (code != 0) return;
  writeField(out, kind);
  // A wrong number of values would leave the reader out of step, so the writer is marked failed,
  // though code and kind are already written. An unknown kind passes only with empty values.
  if (values.size() != valueCount(kind)) {
    out.fail();
    return;
  }
  writeItems<std::int16_t>(out, values);
}

bool GetActivity::readBody(Reader& in) {
  if (!readIfSuccess(in, code, kind)) return false;
  // readIfSuccess also returns true for a nonzero code, and kind was not read then, so it must not
  // be used to size values.
  if (code != 0) return true;
  // The size has to be set first because readItems fills the elements already there.
  values.assign(valueCount(kind), 0);
  return readItems<std::int16_t>(in, values);
}

void Recharge::writeBody(Writer& out) const {
  writeIfSuccess(out, code, callbackInfo, orderId, sign);
}

bool Recharge::readBody(Reader& in) { return readIfSuccess(in, code, callbackInfo, orderId, sign); }

void RechargeFinish::writeBody(Writer& out) const {
  writeIfSuccess(out, code, diamonds, rechargeState);
}

bool RechargeFinish::readBody(Reader& in) {
  return readIfSuccess(in, code, diamonds, rechargeState);
}

void GiftBag::writeBody(Writer& out) const {
  writeFields(out, code, monthlyCard, monthlyCardEnd, gifts, rechargeTiers);
}

// Reads all fields whatever the code is, so this must not be switched to readIfSuccess on its own.
bool GiftBag::readBody(Reader& in) {
  return readFields(in, code, monthlyCard, monthlyCardEnd, gifts, rechargeTiers);
}

}  // namespace in

}  // namespace wire::msg
