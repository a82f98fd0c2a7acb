// The server's answer to a resume (1011) it refused: 1012 with a status code. The session
// the new connection tried to take up is gone (the sid no longer holds, or the account is
// playing elsewhere), so nothing the player does from here would be served.
#pragma once

class CEncodeDecode;

// Sends the player back to the loading scene for a full login (GameGlobal::ReturnToLoading).
// A body too short to hold the code is refused and changes nothing.
void ResumeRefused(CEncodeDecode& packet);
