// What the app's Java side calls into the game: the platform SDK's callbacks and the game's
// own native entry points. They may arrive on any thread; each hands its effect to the engine
// thread, so GameGlobal changes (and scenes change) at the start of the next frame. Text
// arguments may be null (Java's null), taken as empty; they are copied before the call
// returns.
#pragma once

#include <functional>

namespace platform {

// --- SDK callbacks ------------------------------------------------------------------------
// Initialisation succeeded: the SDK's login opens.
void onInitSucceeded();
void onInitFailed(const char* message);
// Login succeeded with the platform's login id: GameGlobal.sdkSid takes it, and the login
// layer's poll sends the token login.
void onLoginSucceeded(const char* sid);
// Login failed or was cancelled: sdkSid stays as it is.
void onLoginFailed(const char* message);
// Logged out: back to the loading scene with the account values cleared.
void onLogoutSucceeded();
void onLogoutFailed(const char* message);
// The player confirmed the SDK's exit dialog: the app ends through the quit handler.
void onExitConfirmed();
void onExitCancelled();
// The player left the SDK's pay screen, paid or not: the server is asked about the order.
void onPayScreenClosed();
// The SDK created its own order for a payment; the game keeps the server's.
void onOrderCreated(const char* orderInfo);

// --- The game's native entry points --------------------------------------------------------
// The platform's player id and token: GameGlobal::EnterGame(playerId, token). Only the id
// is logged.
void nativeLoginData(const char* playerId, const char* token);
// Back to the loading scene (GameGlobal::ReturnToLoading).
void nativeReturnToLoading();
// The home page should tell the player to refresh (GameGlobal.refreshNotice = 1).
void nativeRefreshNeeded();

// --- Ending the app -----------------------------------------------------------------------
// The host's way of ending the app; it runs on the engine thread. Without one, a confirmed
// exit is only logged.
using QuitHandler = std::function<void()>;
void setQuitHandler(QuitHandler handler);

}  // namespace platform
