// Answers about mail, friends, replays and the ranking.
#include "net/CEncodeDecode.h"

void CEncodeDecode::GetMail() {}
void CEncodeDecode::GetMailInfo() {}
void CEncodeDecode::GetMailGift() {}
void CEncodeDecode::FindFriend() {}
void CEncodeDecode::AddFriend() {}
void CEncodeDecode::LoadFriend() {}
void CEncodeDecode::NewFriendPush() {}
void CEncodeDecode::RecvGold() {}
void CEncodeDecode::DeleteFriend() {}
void CEncodeDecode::FriendPacket() {}
void CEncodeDecode::GetReplay() {}
void CEncodeDecode::SingleReplay() {}
void CEncodeDecode::getRanking() {}
