// Each handler file of net/ puts the answers of its area into the game's message table: the
// struct of each number and the handler that turns it into GameGlobal state.
#pragma once

class MessageTable;

void addAccountHandlers(MessageTable& table);
void addBattleHandlers(MessageTable& table);
void addRewardHandlers(MessageTable& table);
void addGiftBagHandlers(MessageTable& table);
void addSocialHandlers(MessageTable& table);
void addSocialGuildHandlers(MessageTable& table);
