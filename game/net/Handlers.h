// Each handler file of net/ puts the answers of its area into the game's message table: the
// struct of each number and the handler that turns it into GameGlobal state.
#pragma once

#include <cstdint>

class MessageTable;

// What the connection hears of every answer (net/AnswerFlags.cpp): the answer whose handler
// runs now (0 between handlers), so that a raise of the response flag names it, and whether a
// status answer was accepted (SocketClient::isSuccess).
void answerInHand(std::int32_t number);
void answerAccepted(bool accepted);

void addAccountHandlers(MessageTable& table);
void addBattleHandlers(MessageTable& table);
void addRewardHandlers(MessageTable& table);
void addGiftBagHandlers(MessageTable& table);
void addSocialHandlers(MessageTable& table);
void addSocialGuildHandlers(MessageTable& table);
