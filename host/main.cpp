// korvel: the desktop host. It plays the part of the phone app around the game library: it
// opens a window (or runs headless), feeds the mouse and keyboard in as touches and keys,
// and offers an automation channel for scripted play.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AutomationServer.h"
#include "DemoApp.h"
#include "DevSdk.h"
#include "HostOptions.h"
#include "PausedClock.h"
#include "app/Settings.h"
#include "eng/Application.h"
#include "eng/Director.h"
#include "eng/Files.h"
#include "eng/Log.h"
#include "platform/SdkCallbacks.h"
#include "wire/Defaults.h"
#include "wiring/AppDelegate.h"

namespace {

eng::FrameLoop* gLoop = nullptr;

void onSignal(int) {
  if (gLoop) gLoop->requestQuit();
}

bool displayPresent() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto options = host::parseHostOptions(std::vector<std::string>(argv + 1, argv + argc),
                                        displayPresent(), &error);
  if (!options) {
    std::fprintf(stderr, "korvel: %s\n%s", error.c_str(), host::hostUsage().c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(host::hostUsage().c_str(), stdout);
    return 0;
  }
  eng::setDebugLogging(options->verbose);
  // The environment first, then the command line over it.
  if (!loadSettingsFromEnvironment(&error)) {
    std::fprintf(stderr, "korvel: %s\n", error.c_str());
    return 2;
  }
  if (options->server) {
    settings().serverAddress = options->server->host;
    settings().serverPort = options->server->port;
  }
  if (options->seed) settings().rollSeed = *options->seed;

  std::string resources = options->resources.empty() ? KORVEL_DEFAULT_ASSETS : options->resources;
  if (!std::filesystem::is_directory(resources)) {
    std::fprintf(stderr, "korvel: no resources at '%s'\n", resources.c_str());
    return 1;
  }
  eng::Files::instance().addSearchPath(resources);
  const std::string screenshotDir = options->screenshotDir.empty() ? "." : options->screenshotDir;
  if (!std::filesystem::is_directory(screenshotDir)) {
    std::fprintf(stderr, "korvel: no screenshot folder '%s'\n", screenshotDir.c_str());
    return 1;
  }

  eng::FrameLoop loop;
  gLoop = &loop;
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);

  eng::RunOptions run;
  run.window = options->window;
  run.maxFrames = options->frames;
  // Paused, the frames a "wait" lets through run back to back.
  run.realTime = !options->fast && !options->paused;
  if (!loop.open(run, &error)) {
    if (options->windowForced) {
      std::fprintf(stderr, "korvel: cannot open a window: %s\n", error.c_str());
      return host::kNoWindowExit;
    }
    std::fprintf(stderr, "korvel: cannot open a window (%s); running headless\n", error.c_str());
    run.window = false;
    if (!loop.open(run, &error)) return 1;
    if (options->account.empty()) {
      std::fputs(
          "korvel: headless there is no login box: log in with --account NAME or the "
          "automation \"login\"\n",
          stderr);
    }
  }

  // The phone app's SDK: logs the player in (--account, the dev login box in a window, or
  // the automation "login") and stands in for the pay screen.
  host::DevSdkOptions sdkOptions;
  sdkOptions.platformSecret = settings().platformSecret;
  sdkOptions.account = options->account;
  sdkOptions.loginBox = run.window;
  // The payment platform's key is a setting it shares with the game server, never logged.
  const char* paymentKey = std::getenv("KORVEL_PAYMENT_KEY");
  sdkOptions.paymentKey = paymentKey && *paymentKey ? paymentKey : wire::kDefaultPaymentKey;
  // The server's payment endpoint listens one port above its game port unless told otherwise.
  sdkOptions.payEndpoint = options->payServer.value_or(
      ServerAddress{settings().serverAddress, wire::payPortAbove(settings().serverPort)});
  sdkOptions.payBox = run.window;
  sdkOptions.payAccepts = options->payAccepts;
  host::DevSdk sdk(sdkOptions);
  sdk.install();
  platform::setQuitHandler([&loop] { loop.requestQuit(); });

  host::PausedClock pausedClock(loop);
  host::AutomationServer automation(loop);
  if (options->paused) {
    pausedClock.install();
    automation.setPausedClock(&pausedClock);
  }
  automation.commands().setScreenshotFolder(screenshotDir);
  automation.commands().setAccountHandler(
      [&sdk](const std::string& name, std::string* why, bool* answered) {
        return sdk.giveAccount(name, why, answered);
      });
  if (options->automationPort > 0) {
    if (!automation.start(options->automationPort, &error)) {
      std::fprintf(stderr, "korvel: %s\n", error.c_str());
      return 1;
    }
    eng::log("automation on 127.0.0.1:%d", options->automationPort);
  }

  host::DemoApp demo;
  AppDelegate game;
  eng::Application& app = options->demo ? static_cast<eng::Application&>(demo) : game;
  int code = loop.run(app);
  automation.stop();

  if (code == 0 && !options->screenshot.empty()) {
    if (!loop.screenshot(options->screenshot, options->screenshotScale, &error)) {
      std::fprintf(stderr, "korvel: %s\n", error.c_str());
      code = 1;
    } else {
      eng::log("screenshot written to %s", options->screenshot.c_str());
    }
  }
  gLoop = nullptr;
  platform::setQuitHandler(nullptr);
  sdk.uninstall();
  eng::Director::destroyInstance();
  return code;
}
