// Answers about matchmaking and the running battle.
#include "net/CEncodeDecode.h"

void CEncodeDecode::Searching() {}
void CEncodeDecode::CancelSearching() {}
void CEncodeDecode::Battle() {}
void CEncodeDecode::ChangeTurn() {}
void CEncodeDecode::Recycle() {}
void CEncodeDecode::BattleResults() {}
