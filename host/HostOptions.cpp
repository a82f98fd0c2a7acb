/*
 * Turns the host's argument list into a checked HostOptions value and builds the help text that
 * describes those options. The parser walks the arguments once, storing each option and checking
 * its own value on the spot. Rules that join several options run after the walk, so the order on
 * the command line does not matter to them. The first problem ends the parse with a message and no
 * options. Nothing is opened or started here; the caller acts on the result.
 */
#include "HostOptions.h"

#include <charconv>

#include "wire/Defaults.h"
#include "wire/Sid.h"

namespace host {
namespace {

// Accepts the text only when all of it is one number. std::from_chars skips no leading space,
// takes no plus sign and reports a value too large for T as an error. Since "12x" stores 12 before
// the false comes back, *out counts only on true.
template <class T>
bool parseNumber(const std::string& text, T* out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *out);
  // The end check refuses trailing text: for "12x" ec is clear, but ptr stops at the x.
  return ec == std::errc() && ptr == end;
}

}  // namespace

std::string hostUsage() {
  // Address, ports and exit status come from the constants, so the help text follows when they
  // change.
  const std::string defaultServer =
      std::string(wire::kDefaultServerAddress) + ":" + std::to_string(wire::kServerPort);
  return "usage: korvel [options]\n"
         "  --window             open a window (the default when there is a display)\n"
         "  --headless           run without a window\n"
         "  --resources DIR      where the art, sounds, fonts and data are (default: the "
         "build's assets)\n"
         "  --frames N           stop after N frames\n"
         "  --screenshot FILE    write the last frame as a PNG when stopping\n"
         "  --scale S            screenshot scale of the 1080 x 1920 design (default 0.5)\n"
         "  --automation PORT    accept automation commands on 127.0.0.1:PORT\n"
         "  --fast               headless: run frames back to back, not in real time\n"
         "  --paused             headless: frames run only when an automation \"wait\" asks\n"
         "  --screenshot-dir DIR automation screenshots go inside DIR (default: the working "
         "folder)\n"
         "  --account NAME       log in through the dev SDK as NAME (otherwise it asks)\n"
         "  --server HOST:PORT   the game server (dotted IPv4; default " +
         defaultServer +
         ")\n"
         "  --pay accept|cancel  headless: pay or cancel on the dev pay screen (default "
         "accept)\n"
         "  --pay-server HOST:PORT the game server's payment endpoint (default: the game "
         "server's host and the port above its own, " +
         std::to_string(wire::kPayPort) +
         " for the default)\n"
         "  --seed N             seed the battle's rolls with N (0 or more) instead of the "
         "clock\n"
         "  --demo               the engine demo screen instead of the game\n"
         "  --verbose            debug lines in the log too\n"
         "  --help               this text\n"
         "environment: KORVEL_SERVER (HOST[:PORT]), KORVEL_PLATFORM_SECRET, KORVEL_TURN_WORD, "
         "KORVEL_PAYMENT_KEY\n"
         "exit status: 0 done, 1 failed, 2 bad command line, " +
         std::to_string(kNoWindowExit) + " --window given and no window could open\n";
}

std::optional<HostOptions> parseHostOptions(const std::vector<std::string>& args, bool hasDisplay,
                                            std::string* error) {
  HostOptions o;
  bool headless = false;
  // Callers may pass a null error when they don't need the message.
  auto fail = [&](const std::string& what) -> std::optional<HostOptions> {
    if (error) *error = what;
    return std::nullopt;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the option's value, whatever it looks like. Moving i makes the
    // loop step past it: with "--frames 10" at 0 and 1, i becomes 1 here and the loop goes on at
    // 2.
    auto value = [&](std::string* out) {
      if (i + 1 >= args.size()) return false;
      *out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--window") {
      o.windowForced = true;
    } else if (a == "--headless") {
      headless = true;
    } else if (a == "--fast") {
      o.fast = true;
    } else if (a == "--paused") {
      o.paused = true;
    } else if (a == "--demo") {
      o.demo = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a bad option elsewhere on the line still gives an error
      // instead of the help.
      o.help = true;
    } else if (a == "--resources") {
      if (!value(&o.resources) || o.resources.empty()) return fail("--resources needs a folder");
    } else if (a == "--frames") {
      if (!value(&v) || !parseNumber(v, &o.frames) || o.frames < 1) {
        return fail("--frames needs a positive number");
      }
    } else if (a == "--screenshot") {
      if (!value(&o.screenshot) || o.screenshot.empty()) return fail("--screenshot needs a file");
    } else if (a == "--screenshot-dir") {
      if (!value(&o.screenshotDir) || o.screenshotDir.empty()) {
        return fail("--screenshot-dir needs a folder");
      }
    } else if (a == "--scale") {
      // from_chars also reads "nan", which fails every comparison; writing the test as !(scale >
      // 0) refuses it, where scale <= 0 would let it through.
      if (!value(&v) || !parseNumber(v, &o.screenshotScale) || !(o.screenshotScale > 0) ||
          o.screenshotScale > 4) {
        return fail("--scale needs a number above 0 and at most 4");
      }
    } else if (a == "--automation") {
      if (!value(&v) || !parseNumber(v, &o.automationPort) || o.automationPort < 1 ||
          o.automationPort > 65535) {
        return fail("--automation needs a port number");
      }
    } else if (a == "--account") {
      if (!value(&o.account) || !wire::isValidAccountName(o.account)) {
        return fail("--account needs a name of 1 to 32 letters, digits, '_' or '-'");
      }
    } else if (a == "--server") {
      // No default port: the port must be given.
      if (!value(&v) || !(o.server = parseServerAddress(v, 0))) {
        return fail("--server needs HOST:PORT, HOST dotted IPv4, PORT 1 to 65535");
      }
    } else if (a == "--pay-server") {
      if (!value(&v) || !(o.payServer = parseServerAddress(v, 0))) {
        return fail("--pay-server needs HOST:PORT, HOST dotted IPv4, PORT 1 to 65535");
      }
    } else if (a == "--pay") {
      if (!value(&v) || (v != "accept" && v != "cancel")) {
        return fail("--pay needs accept or cancel");
      }
      o.payAccepts = v == "accept";
    } else if (a == "--seed") {
      // Parsed into a plain long first, so o.seed stays empty unless a seed was given; 0 is a
      // valid seed and differs from none.
      long seed = -1;
      if (!value(&v) || !parseNumber(v, &seed) || seed < 0) {
        return fail("--seed needs a number, 0 or more");
      }
      o.seed = seed;
    } else if (a == "--platform-secret") {
      // The message names only the variable, and the argument that follows is neither read nor
      // repeated.
      return fail("the platform secret is read from KORVEL_PLATFORM_SECRET, not the command line");
    } else {
      return fail("unknown option '" + a + "'");
    }
  }
  if (headless && o.windowForced) return fail("--window and --headless exclude each other");
  // --window asks for a window even when hasDisplay is false. The --fast and --paused checks below
  // use this result, so "--fast" alone passes without a display but needs --headless beside it
  // when there is one.
  o.window = o.windowForced || (hasDisplay && !headless);
  if (o.window && o.fast) return fail("--fast runs headless only");
  if (o.window && o.paused) return fail("--paused runs headless only");
  // Port 0 means the channel is off, and then no "wait" could ever let a frame run.
  if (o.paused && o.automationPort == 0) {
    return fail("--paused needs --automation PORT: only its \"wait\" runs frames");
  }
  return o;
}

}  // namespace host
