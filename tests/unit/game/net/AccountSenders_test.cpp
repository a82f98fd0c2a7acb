// The account requests as the server receives them; a saved group carries the MD5 of its
// digest text ("2521703" for player 25 saving slate 7 at (0, 3) in group 2).
#include <gtest/gtest.h>

#include "SenderCases.h"
#include "app/DataSlate.h"

namespace {

class AccountSendersTest : public SenderCaseTest {};

TEST_P(AccountSendersTest, SendsItsNumberThePlayerAndItsBody) { expectSent(GetParam()); }

DataSlate placed(int id, int row, int column) {
  DataSlate slate;
  slate.setSlateID(id);
  slate.setPosRow(row);
  slate.setPosColumn(column);
  return slate;
}

std::vector<uint8_t> join(std::vector<uint8_t> head, const std::vector<uint8_t>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

INSTANTIATE_TEST_SUITE_P(
    Requests, AccountSendersTest,
    testing::Values(
        SenderCase{"nickname", [](SocketClient* s) { s->CommitNickName("小明"); }, 1007,
                   text("小明")},
        SenderCase{"tutorialDone", [](SocketClient* s) { s->Guide(); }, 2009, {}},
        SenderCase{"groupSave", [](SocketClient* s) { s->sendGroupSlate(2, {placed(7, 0, 3)}); },
                   3001, join(shorts({2, 1, 7, 0, 3}), text("69daed9a6fed468d5caa5610eefffafa"))},
        // Digest text "253212124038": the slates in the order given.
        SenderCase{
            "groupSaveTwoSlates",
            [](SocketClient* s) {
              s->sendGroupSlate(3, {placed(12, 1, 2), placed(40, 3, 8)});
            },
            3001,
            join(shorts({3, 2, 12, 1, 2, 40, 3, 8}), text("25d5a6923972f799e334bcb51e0c4d1a"))},
        // Digest text "2510".
        SenderCase{"emptyGroupSave", [](SocketClient* s) { s->sendGroupSlate(1, {}); }, 3001,
                   join(shorts({1, 0}), text("4e0223a87610176ef0d24ef6d2dcde3a"))},
        SenderCase{"changeGroup", [](SocketClient* s) { s->changeGroup(3); }, 3003, shorts({3})},
        SenderCase{"chests", [](SocketClient* s) { s->getTreasure(); }, 10001, {}},
        // The count is not sent.
        SenderCase{"draw", [](SocketClient* s) { s->shopDrawSlate(4, 10); }, 7001, shorts({4})}),
    senderCaseName);

}  // namespace
