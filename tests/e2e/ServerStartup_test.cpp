// How the korvel-server program starts, or refuses to: options it does not know, a port it
// cannot have, the development secret, and the debug lines of --verbose.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "ServerProcess.h"
#include "TempDir.h"
#include "WireClient.h"
#include "wire/MsgNumbers.h"
#include "wire/Sid.h"
#include "wire/Writer.h"
#include "wire/messages/Account.h"
#include "wire/messages/Reward.h"
#include "wire/messages/Shop.h"

namespace {

namespace in = wire::msg::in;
namespace out = wire::msg::out;
using namespace std::chrono_literals;

// The ceiling for one whole run in runToExit and for each awaited reply in the last test. It is a
// limit, not a delay: both go on as soon as the exit or the reply comes.
constexpr auto kWait = 10s;

// A file that cannot be opened reads as "", so a check for an expected message then fails and the
// test does not crash.
std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Servers expected to refuse go through runToExit, which waits for their exit; those expected to
// stay up go through ServerProcess. googletest builds a new fixture for each test, so no test sees
// another's directory or database.
class ServerStartupTest : public testing::Test {
 protected:
  // The whole run of the server with args, up to its exit (killed after kWait): its exit
  // status (-1 when it did not exit by itself) and what it wrote.
  struct Run {
    int status = -1;
    std::string output;
  };
  // Forks, runs the server with its output in run.log, then polls for its exit. args is taken by
  // value because argv points into its strings, so they must stay unchanged until execv.
  Run runToExit(std::vector<std::string> args) {
    const std::string logPath = dir.file("run.log");
    // Each run reuses the same log name; without this, a child that failed to open it would leave
    // the previous run's text to be read as its own.
    std::filesystem::remove(logPath);
    std::vector<char*> argv{const_cast<char*>(KORVEL_SERVER_BIN)};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      const int fd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      // Both streams share one descriptor and so one file offset: their lines follow each other
      // and do not overwrite.
      dup2(fd, STDOUT_FILENO);
      dup2(fd, STDERR_FILENO);
      execv(KORVEL_SERVER_BIN, argv.data());
      // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied from
      // the test process, which exit would run and flush a second time.
      _exit(127);
    }
    Run run;
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    int status = 0;
    // With WNOHANG the call returns 0 while the child still runs, and its pid once it has ended
    // and status is filled.
    while (waitpid(child, &status, WNOHANG) != child) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(child, SIGKILL);
        // Reaps the killed child before the log is read; run.status keeps its initial -1.
        waitpid(child, &status, 0);
        run.output = readFile(logPath);
        return run;
      }
      std::this_thread::sleep_for(5ms);
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = readFile(logPath);
    return run;
  }
  std::vector<std::string> withData(std::vector<std::string> args) {
    args.insert(args.end(), {"--db", db, "--data", KORVEL_RES_DATA, "--pay-port", "0"});
    return args;
  }

  testsupport::TempDir dir;
  // Initialised from dir, so it must stay declared below it.
  const std::string db = dir.file("korvel.db");
};

TEST_F(ServerStartupTest, AnUnknownOptionIsCalledUnknown) {
  Run run = runToExit(withData({"--frobnicate"}));
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("unknown option --frobnicate"), std::string::npos) << run.output;
  // A refused start must come before the database file is created.
  EXPECT_FALSE(std::filesystem::exists(db));
}

TEST_F(ServerStartupTest, APortThatIsTakenLeavesNoDatabaseBehind) {
  // Hold a port so the server cannot have it.
  const int holder = ::socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed port makes bind pick a free one; getsockname then reads back which, in network byte
  // order, hence the ntohs below.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::listen(holder, 1), 0);
  socklen_t len = sizeof addr;
  ::getsockname(holder, reinterpret_cast<sockaddr*>(&addr), &len);
  Run run = runToExit(
      withData({"--platform-secret", "s", "--port", std::to_string(ntohs(addr.sin_port))}));
  ::close(holder);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("cannot listen"), std::string::npos) << run.output;
  EXPECT_FALSE(std::filesystem::exists(db));
}

TEST_F(ServerStartupTest, TheDevelopmentSecretIsNamedAndKeptToLoopback) {
  ::unsetenv("KORVEL_PLATFORM_SECRET");
  // The child inherits this process's environment, so the variable is unset first; a value from
  // the developer's shell would otherwise replace the development secret.
  Run refused = runToExit(withData({"--bind", "0.0.0.0", "--port", "0"}));
  EXPECT_NE(refused.status, 0);
  EXPECT_NE(refused.output.find("loopback only"), std::string::npos) << refused.output;
  EXPECT_FALSE(std::filesystem::exists(db));

  testsupport::ServerProcess server;
  ASSERT_TRUE(server.start(KORVEL_SERVER_BIN, withData({}), dir.file("server.log")))
      << server.log();
  EXPECT_NE(server.log().find("the development platform secret is in use"), std::string::npos);
  // Stopped before the next server starts, since both use the same database path.
  EXPECT_EQ(server.terminate(), 0);

  ::setenv("KORVEL_PLATFORM_SECRET", "a-real-secret", 1);
  testsupport::ServerProcess secret;
  ASSERT_TRUE(secret.start(KORVEL_SERVER_BIN, withData({}), dir.file("secret.log")))
      << secret.log();
  EXPECT_EQ(secret.log().find("development platform secret"), std::string::npos);
}

TEST_F(ServerStartupTest, VerboseLogsEveryMessageNotServed) {
  constexpr const char* kSecret = "verbose-secret";
  // A number no message of the game has (the server serves every one it knows).
  constexpr std::int32_t kUnknownNumber = 12345;
  const std::string notServed = "message " + std::to_string(kUnknownNumber) + " not served";
  // Both rounds send the same messages, and only the option differs.
  for (bool verbose : {false, true}) {
    testsupport::ServerProcess server;
    std::vector<std::string> args = withData({"--platform-secret", kSecret});
    if (verbose) args.push_back("--verbose");
    const std::string log = dir.file(verbose ? "verbose.log" : "quiet.log");
    ASSERT_TRUE(server.start(KORVEL_SERVER_BIN, args, log)) << server.log();
    testsupport::WireClient client;
    ASSERT_TRUE(client.connect(server.port()));
    // Made with the secret the server was started with, so that the login is answered and gives
    // the player id used below.
    ASSERT_TRUE(client.send(out::SendToken{wire::makeSid("alice", kSecret)}));
    std::optional<in::TokenLogin> answer = client.receive<in::TokenLogin>(kWait);
    ASSERT_TRUE(answer);
    wire::Writer unknown(kUnknownNumber);
    unknown.writeInt(answer->playerId);
    ASSERT_TRUE(client.send(unknown));
    // A served request after it: once its answer is here, the line before it is written.
    ASSERT_TRUE(client.send(out::GetTreasure{}, answer->playerId));
    ASSERT_TRUE(client.receive<in::Treasure>(kWait));
    // One check for both rounds: the line must be missing when verbose is false and present when
    // it is true.
    EXPECT_EQ(server.log().find(notServed) != std::string::npos, verbose) << server.log();
  }
}

}  // namespace
