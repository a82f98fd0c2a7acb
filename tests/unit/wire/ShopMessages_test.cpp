/*
 * Checks the shop messages by round trip and against exact bytes. Most of the care goes to
 * GetActivity, whose body has no value count: the kind alone tells the reader how many shorts
 * follow, so the encoder has to refuse a list of another size. The gift bag answer is pinned byte
 * by byte because its layout is a run of plain numbers in which swapped fields would still
 * round-trip.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "MessageTesting.h"
#include "wire/messages/Shop.h"

namespace wire::msg {
namespace {

using testing::Bytes;

TEST(ShopMessagesTest, EveryMessageRoundTripsAndRefusesEveryPrefix) {
  // The activity samples give the list size of their kind: 1 value for kind 1, 9 for kind 2, 6 for
  // kind 3, and 8 for kinds 4 and 5. Kind 9 carries none. The Chinese texts make byte length
  // differ from character count.
  testing::roundTripEach(
      out::GetActivity{5}, out::GetSingleActivity{.kind = 2, .item = -1},
      out::Recharge{.amount = "6.00", .accountId = "小明"}, out::RechargeFinish{"order-42"},
      out::CDKEY{"礼包码ABC"}, out::GiftBag{}, out::BuyGiftBag{-3}, out::MothlyVIP{},
      in::GetActivity{.code = 0, .kind = 1, .values = {-1}},
      in::GetActivity{.code = 0, .kind = 2, .values = {1, 2, 3, 4, 5, 6, 7, 8, -9}},
      in::GetActivity{.code = 0, .kind = 3, .values = {0, 1, 0, 1, 0, 1}},
      in::GetActivity{.code = 0, .kind = 4, .values = {8, 7, 6, 5, 4, 3, 2, 1}},
      in::GetActivity{.code = 0, .kind = 5, .values = {1, 1, 1, 1, 0, 0, 0, 0}},
      in::GetActivity{.code = 0, .kind = 9}, in::GetActivity{.code = 2}, in::GetSingleActivity{{1}},
      in::Recharge{.code = 0, .callbackInfo = "cb=支付", .orderId = "order-42", .sign = "9f"},
      in::Recharge{.code = 3}, in::RechargeFinish{.code = 0, .diamonds = 160, .rechargeState = -1},
      in::RechargeFinish{.code = 1}, in::CDKEY{{2}},
      in::GiftBag{.code = 0,
                  .monthlyCard = 1,
                  .monthlyCardEnd = 1704067200,
                  .gifts = {1, 0, 2, -1},
                  .rechargeTiers = {1, 1, 0, 0, 0, 1}},
      in::GiftBag{.code = 4}, in::BuyGiftBag{{0}}, in::MonthlyVIP{{1}});
}

TEST(ShopMessagesTest, AnActivityCarriesTheValuesOfItsKind) {
  // Kind 1: one value after the kind.
  EXPECT_EQ(testing::framedPacket(in::GetActivity{.code = 0, .kind = 1, .values = {-1}}),
            (Bytes{0xca, 0x32, 0, 0, 0, 0, 1, 0, 0xff, 0xff}));
  // A kind that carries none: the kind ends the body.
  EXPECT_EQ(testing::framedPacket(in::GetActivity{.code = 0, .kind = 6}),
            (Bytes{0xca, 0x32, 0, 0, 0, 0, 6, 0}));
  // Values that do not fit the kind never make a packet.
  for (std::size_t wrong : {0u, 2u, 9u}) {
    // Kind 1 takes exactly one value. Nine would suit kind 2, so this also shows that the size is
    // checked against the message's own kind.
    in::GetActivity activity{.code = 0, .kind = 1};
    activity.values.assign(wrong, 1);
    EXPECT_TRUE(encodeAnswer(activity).finish().empty()) << wrong;
  }
}

TEST(ShopMessagesTest, TheGiftBagStateMatchesItsGoldenBytes) {
  // The monthly card held until 2024-01-01 00:00 UTC, today's diamonds claimed, the first
  // gift bag bought, the 6 and 648 tiers recharged.
  const in::GiftBag state{.code = 0,
                          .monthlyCard = 1,
                          .monthlyCardEnd = 1704067200,
                          .gifts = {1, 1, 0, 0},
                          .rechargeTiers = {1, 0, 0, 0, 0, 1}};
  Writer packet = encodeAnswer(state);
  // 36 = length 4, number 4, code 2, card 2, end 4, four gifts of 2 and six tiers of 2.
  testing::expectPacket(packet, {36, 0, 0, 0, 0x9a, 0x3a, 0,    0,     // length 36, 15002
                                 0,  0, 1, 0, 0x80, 0x00, 0x92, 0x65,  // code, card, end
                                 1,  0, 1, 0, 0,    0,    0,    0,     // gifts
                                 1,  0, 0, 0, 0,    0,    0,    0,    0, 0, 1, 0});  // tiers
}

}  // namespace
}  // namespace wire::msg
