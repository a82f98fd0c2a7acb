// The requests of the menus as the server receives them: length, number, the player id and
// the body of each.
#include <gtest/gtest.h>

#include "SenderCases.h"

namespace {

class MenuSendersTest : public SenderCaseTest {};

TEST_P(MenuSendersTest, SendsItsNumberThePlayerAndItsBody) { expectSent(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Requests, MenuSendersTest,
    testing::Values(
        SenderCase{"search", [](SocketClient* s) { s->onSearchBattle(); }, 6001, {}},
        SenderCase{"cancel", [](SocketClient* s) { s->cancelBattle(); }, 6005, {}},
        SenderCase{"giftBag", [](SocketClient* s) { s->GiftBag(); }, 15001, {}},
        SenderCase{"mail", [](SocketClient* s) { s->getEmail(); }, 4001, {}},
        SenderCase{"dailyTasks", [](SocketClient* s) { s->getDayData(); }, 9003, {}},
        SenderCase{"replays", [](SocketClient* s) { s->getReplay(); }, 8001, {}},
        // The argument is not sent: kind 1 (friends) and a zero.
        SenderCase{"friends", [](SocketClient* s) { s->getFriendDatas(7); }, 5005, shorts({1, 0})},
        SenderCase{"rankPage0", [](SocketClient* s) { s->GetRank(0); }, 11001, shorts({0})},
        SenderCase{"rankPage3", [](SocketClient* s) { s->GetRank(3); }, 11001, shorts({3})},
        SenderCase{"giftCode", [](SocketClient* s) { s->CDKEY("KORVEL-兑换"); }, 14007,
                   text("KORVEL-兑换")}),
    senderCaseName);

}  // namespace
