// The server's answer to a resume (1011) it refused: 1012 with a status code. The session
// the new connection tried to take up is gone (the sid no longer holds, or the account is
// playing elsewhere), so nothing the player does from here would be served. Code 3 is no
// refusal: the session is taken up, but the battle the resume named is no longer on the
// server, so the player leaves its scene.
#pragma once

class CEncodeDecode;

// Sends the player back to the loading scene for a full login (GameGlobal::ReturnToLoading),
// or for code 3 out of the battle scene (GameGlobal::LeaveEndedBattle). A body too short to
// hold the code is refused and changes nothing.
void ResumeRefused(CEncodeDecode& packet);
