// The automation channel over a real loopback socket, with the frame loop turning on this
// (the engine) thread while a client thread talks to it.
#include "AutomationServer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "PausedClock.h"
#include "eng/Application.h"
#include "eng/Clock.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/Scene.h"

namespace {

// A blocking test client that speaks the channel's protocol, one JSON command per line and one
// JSON line back. It closes its descriptor in the destructor and defines no copy handling, so a
// copied Client would close the same descriptor twice; keep it as a local or behind a pointer.
class Client {
 public:
  explicit Client(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A failed connect is kept as a flag instead of asserted here, since a constructor cannot use
    // the ASSERT macros; runClient checks it before it runs the script.
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  ~Client() { ::close(fd_); }
  bool connected() const { return connected_; }

  // MSG_NOSIGNAL matters when the server has already dropped this client: without it the write
  // could raise SIGPIPE and end the whole test process. The text goes out as it is, so a caller
  // can send half a line or one with no newline.
  void sendRaw(const std::string& text) { ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL); }
  // One answer line parsed, or null when the connection closed.
  Json::Value ask(const std::string& line) {
    sendRaw(line + "\n");
    return readAnswer();
  }
  // Blocks until a newline, a close or an error. Also used without a question first, for answers
  // the server sends unasked.
  Json::Value readAnswer() {
    std::string out;
    char c;
    // One byte at a time, so that nothing past the newline is taken and a following answer stays
    // in the socket for the next call.
    while (::recv(fd_, &c, 1, 0) == 1) {
      if (c == '\n') break;
      out += c;
    }
    Json::Value v;
    Json::CharReaderBuilder rb;
    std::unique_ptr<Json::CharReader> r(rb.newCharReader());
    std::string errors;
    // The parse result is ignored on purpose of the null answer: with nothing read, v stays null,
    // and a null value gives false for ["ok"].asBool(). A closed connection therefore looks like a
    // refusal unless the test also checks "error".
    r->parse(out.data(), out.data() + out.size(), &v, &errors);
    return v;
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
};

class AutomationServerTest : public testing::Test {
 protected:
  // Builds the scene the scripts ask about: a visible "box" at 200,300 sized 100 by 50, and a
  // "hidden" node that selectors should pass over. The expected numbers in the tests come from
  // here.
  void SetUp() override {
    eng::LogCapture::setEcho(false);
    eng::Scene* scene = eng::Scene::create();
    scene->setName("probe");
    eng::LayerColor* box = eng::LayerColor::create(eng::Color4B{9, 9, 9, 255}, 100, 50);
    box->setName("box");
    box->setPosition(200, 300);
    scene->addChild(box);
    eng::LayerColor* hidden = eng::LayerColor::create(eng::Color4B{9, 9, 9, 255}, 10, 10);
    hidden->setName("hidden");
    hidden->setVisible(false);
    scene->addChild(hidden);
    eng::Director::getInstance()->runWithScene(scene);
    ASSERT_TRUE(loop.open(eng::RunOptions{}, nullptr));
    std::string error;
    // Port 0 leaves the choice of port open, so clients must ask server.port() for the one in use.
    ASSERT_TRUE(server.start(0, &error)) << error;
  }
  void TearDown() override {
    // The server stops first, so no client command can arrive while the director and its scene are
    // being taken down.
    server.stop();
    eng::Director::destroyInstance();
  }
  // Turns the loop on this thread until the client script is done.
  void runClient(std::function<void(Client&)> script) {
    // The script runs on its own thread because its calls block in recv; on this thread they would
    // keep the loop from turning, and a "wait" for frames could never finish. Everything the
    // script captures by reference outlives it, since the thread is joined before return.
    std::atomic<bool> done{false};
    std::thread t([&] {
      Client c(server.port());
      EXPECT_TRUE(c.connected());
      if (c.connected()) script(c);
      // Set also when the connect failed or an ASSERT left the script early, as ASSERT returns
      // only from the script's own function. Otherwise the loop below would turn forever.
      done = true;
    });
    while (!done) {
      loop.turn(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    t.join();
  }

  eng::FrameLoop loop;
  // Declared after loop because it is built from it; members are destroyed in reverse order, so
  // the server goes before the loop does.
  host::AutomationServer server{loop};
};

TEST_F(AutomationServerTest, AnswersCommandsAndRefusesBadOnes) {
  runClient([](Client& c) {
    Json::Value scene = c.ask(R"({"cmd":"scene"})");
    EXPECT_TRUE(scene["ok"].asBool());
    EXPECT_EQ(scene["name"].asString(), "probe");

    Json::Value found = c.ask(R"({"cmd":"find","name":"box"})");
    EXPECT_TRUE(found["found"].asBool());
    // Index 0 is the x of 200 and index 3 the height of 50, both as set in SetUp.
    EXPECT_EQ(found["box"][0].asFloat(), 200);
    EXPECT_EQ(found["box"][3].asFloat(), 50);
    EXPECT_FALSE(c.ask(R"({"cmd":"find","name":"hidden"})")["found"].asBool());
    // Every field of a selector must hold.
    EXPECT_TRUE(c.ask(R"({"cmd":"find","name":"box","class":"LayerColor"})")["found"].asBool());
    EXPECT_FALSE(c.ask(R"({"cmd":"find","name":"box","class":"Sprite"})")["found"].asBool());
    EXPECT_FALSE(c.ask(R"({"cmd":"tap","name":"hidden"})")["ok"].asBool());

    const char* refused[] = {"not json",
                             "[1,2]",
                             R"({"nocmd":1})",
                             R"({"cmd":"fly"})",
                             R"({"cmd":"drag","from":[1]})",
                             R"({"cmd":"key","key":"esc"})",
                             R"({"cmd":"screenshot","path":"/tmp/x.sh"})",
                             R"({"cmd":"wait"})"};
    for (const char* line : refused) {
      Json::Value a = c.ask(line);
      EXPECT_FALSE(a["ok"].asBool()) << line;
      // The error string proves that a real answer came, since a dropped connection would pass the
      // "ok" check alone.
      EXPECT_TRUE(a["error"].isString()) << line;
    }
    // The connection still serves after refusals.
    EXPECT_TRUE(c.ask(R"({"cmd":"frames"})")["ok"].asBool());
  });
}

TEST_F(AutomationServerTest, WaitsForFramesAndForNodes) {
  runClient([](Client& c) {
    Json::Value before = c.ask(R"({"cmd":"frames"})");
    Json::Value after = c.ask(R"({"cmd":"wait","frames":5})");
    ASSERT_TRUE(after["ok"].asBool());
    // At least 5 more, not exactly 5: the loop keeps turning between the two commands, so extra
    // frames may pass.
    EXPECT_GE(after["frames"].asUInt64(), before["frames"].asUInt64() + 5);

    EXPECT_TRUE(c.ask(R"({"cmd":"wait","name":"box","timeout":2})")["ok"].asBool());
    Json::Value missing = c.ask(R"({"cmd":"wait","name":"nothing","timeout":0.1})");
    EXPECT_FALSE(missing["ok"].asBool());
  });
}

TEST_F(AutomationServerTest, BackgroundStopsFramesButCommandsStillRun) {
  class App : public eng::Application {
   public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { eng::Director::getInstance()->stopAnimation(); }
    void applicationWillEnterForeground() override {
      eng::Director::getInstance()->startAnimation();
    }
  } app;
  // run() would launch and loop; here the loop is turned by hand, so attach the app directly.
  eng::RunOptions once;
  // One frame is enough for run() to take in the app and return; the client's background and
  // foreground commands then reach its handlers while runClient turns the loop.
  once.maxFrames = 1;
  once.realTime = false;
  ASSERT_TRUE(loop.open(once, nullptr));
  ASSERT_EQ(loop.run(app), 0);
  runClient([](Client& c) {
    EXPECT_TRUE(c.ask(R"({"cmd":"background"})")["ok"].asBool());
    // The loop still turns here, so the command is taken and answered, but with the animation
    // stopped no frames count and the wait runs into its 0.2 second timeout.
    EXPECT_FALSE(c.ask(R"({"cmd":"wait","frames":3,"timeout":0.2})")["ok"].asBool());
    EXPECT_TRUE(c.ask(R"({"cmd":"foreground"})")["ok"].asBool());
    EXPECT_TRUE(c.ask(R"({"cmd":"wait","frames":3,"timeout":2})")["ok"].asBool());
  });
}

TEST_F(AutomationServerTest, OverlongLineDropsTheClientOnly) {
  runClient([](Client& c) {
    // 71680 bytes without a newline: the refusal has to come from the length alone, as the line
    // never ends.
    c.sendRaw(std::string(70 * 1024, 'x'));
    Json::Value a = c.readAnswer();
    EXPECT_FALSE(a["ok"].asBool());
  });
  // A new client is served after the dropped one.
  runClient([](Client& c) { EXPECT_TRUE(c.ask(R"({"cmd":"scene"})")["ok"].asBool()); });
}

TEST_F(AutomationServerTest, FieldsOfTheWrongTypeAreRefusedAndTheHostStaysUp) {
  struct Case {
    std::string line;
    const char* error;  // a part of the error answer
  };
  // Each row breaks one rule. 1e300 is a valid JSON number but far beyond a float, and 2.5 is no
  // whole frame count. In the last row the brackets balance, so it is well-formed JSON refused
  // only for its depth of 101 levels, the object and 100 arrays.
  const Case cases[] = {
      {R"({"cmd":[1]})", "\"cmd\""},
      {R"({"cmd":{}})", "\"cmd\""},
      {R"({"cmd":null})", "\"cmd\""},
      {R"({"cmd":"tree","hidden":"yes"})", "\"hidden\""},
      {R"({"cmd":"screenshot","path":[1]})", "\"path\""},
      {R"({"cmd":"screenshot","path":"a.png","scale":"big"})", "\"scale\""},
      {R"({"cmd":"screenshot","path":"a.png","scale":1e300})", "\"scale\""},
      {R"({"cmd":"key","key":[]})", "\"key\""},
      {R"({"cmd":"key"})", "\"key\""},
      {R"({"cmd":"type","text":7})", "\"text\""},
      {R"({"cmd":"login","account":{}})", "\"account\""},
      {R"({"cmd":"find","name":5})", "\"name\""},
      {R"({"cmd":"find","tag":"7"})", "\"tag\""},
      {R"({"cmd":"tap","text":""})", "\"text\""},
      {R"({"cmd":"tap","x":"1","y":2})", "\"x\""},
      {R"({"cmd":"tap","x":1e300,"y":2})", "\"x\""},
      {R"({"cmd":"tap","x":1})", "x and y"},
      {R"({"cmd":"drag","from":[0,0],"to":[1,1],"steps":"8"})", "\"steps\""},
      {R"({"cmd":"drag","from":[0,"a"],"to":[1,1]})", "\"from\""},
      {R"({"cmd":"wait","frames":"5"})", "\"frames\""},
      {R"({"cmd":"wait","frames":2.5})", "\"frames\""},
      {R"({"cmd":"wait","seconds":-1})", "\"seconds\""},
      {R"({"cmd":"wait","name":"box","timeout":"soon"})", "\"timeout\""},
      {R"({"cmd":"wait","contains":[]})", "\"contains\""},
      {R"({"cmd":"debuglog","on":"yes"})", "\"on\""},
      {R"({"cmd":"debuglog"})", "\"on\""},
      {R"({"cmd":"scene"} {"cmd":"scene"})", "not JSON"},
      {std::string(1001, '['), "not JSON"},
      {R"({"cmd":"tree","deep":)" + std::string(100, '[') + std::string(100, ']') + "}",
       "not JSON"},
  };
  runClient([&](Client& c) {
    for (const Case& k : cases) {
      Json::Value a = c.ask(k.line);
      EXPECT_FALSE(a["ok"].asBool()) << k.line;
      // Matching the named field shows that the line was refused for the intended reason and not
      // for some other one.
      EXPECT_NE(a["error"].asString().find(k.error), std::string::npos)
          << k.line << " -> " << a["error"].asString();
    }
    // The same connection goes on serving.
    EXPECT_TRUE(c.ask(R"({"cmd":"tree","hidden":true})")["ok"].asBool());
  });
}

TEST_F(AutomationServerTest, ASilentClientKeepsNobodyOut) {
  runClient([this](Client& first) {
    // The first client says half a line and then nothing.
    first.sendRaw(R"({"cmd":"sc)");
    std::vector<std::unique_ptr<Client>> silent;
    // Starts at 1 because the first client already holds a place, so the loop fills the channel to
    // exactly kMaxClients.
    for (int i = 1; i < host::AutomationServer::kMaxClients; ++i) {
      silent.push_back(std::make_unique<Client>(server.port()));
      // Each is served while the others keep quiet.
      EXPECT_TRUE(silent.back()->ask(R"({"cmd":"scene"})")["ok"].asBool()) << i;
    }
    // One more than the channel serves at once is told so.
    Client extra(server.port());
    // Nothing is sent before this read; the refusal comes on connecting.
    Json::Value refused = extra.readAnswer();
    EXPECT_FALSE(refused["ok"].asBool());
    EXPECT_NE(refused["error"].asString().find("too many"), std::string::npos);

    // When one leaves, the next comes in.
    silent.pop_back();
    bool served = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The server may notice the closed connection a little later, so an attempt can still be
    // refused. Each try uses a new connection, and the 5 second limit keeps a failure from hanging
    // the test.
    while (!served && std::chrono::steady_clock::now() < deadline) {
      Client next(server.port());
      served = next.ask(R"({"cmd":"scene"})")["ok"].asBool();
    }
    EXPECT_TRUE(served);
  });
}

TEST_F(AutomationServerTest, ScreenshotsAreWrittenOnlyInsideTheirFolder) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running side by side out of each other's folder.
  const fs::path folder =
      fs::path(testing::TempDir()) / ("automation_shots_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "sub");
  server.commands().setScreenshotFolder(folder);
  runClient([&](Client& c) {
    Json::Value shot = c.ask(R"({"cmd":"screenshot","path":"sub/one.png","scale":0.1})");
    EXPECT_TRUE(shot["ok"].asBool()) << shot["error"].asString();
    EXPECT_TRUE(fs::exists(folder / "sub" / "one.png"));
    // An absolute path, a climb straight out, and a climb through the existing "sub". The last two
    // both resolve to outside.png beside the folder, which is the file checked for after the
    // script.
    for (const char* line : {R"({"cmd":"screenshot","path":"/tmp/korvel_outside.png"})",
                             R"({"cmd":"screenshot","path":"../outside.png"})",
                             R"({"cmd":"screenshot","path":"sub/../../outside.png"})"}) {
      EXPECT_FALSE(c.ask(line)["ok"].asBool()) << line;
    }
  });
  EXPECT_FALSE(fs::exists(folder.parent_path() / "outside.png"));
  fs::remove_all(folder);
}

TEST_F(AutomationServerTest, AScriptSwitchesTheDebugLogAndReadsItsLines) {
  runClient([](Client& c) {
    // This answer is thrown away: reading the log takes the lines gathered so far, so the last
    // read holds only what came after and can be compared exactly.
    c.ask(R"({"cmd":"log"})");
    Json::Value on = c.ask(R"({"cmd":"debuglog","on":true})");
    EXPECT_TRUE(on["ok"].asBool());
    EXPECT_TRUE(on["on"].asBool());
    ENG_LOG_DEBUG("packet 1010 in");
    Json::Value off = c.ask(R"({"cmd":"debuglog","on":false})");
    EXPECT_FALSE(off["on"].asBool());
    ENG_LOG_DEBUG("packet 2002 in");
    Json::Value log = c.ask(R"({"cmd":"log"})");
    std::vector<std::string> lines;
    for (const Json::Value& l : log["lines"]) lines.push_back(l.asString());
    EXPECT_EQ(lines, std::vector<std::string>{"packet 1010 in"});
  });
  // The switch is global to the process, so it must be off again before other tests run.
  EXPECT_FALSE(eng::debugLogging());
}

// --paused: the loop turns on this thread as in a real run, but frames run only as "wait"
// lets them.
class PausedAutomationTest : public AutomationServerTest {
 protected:
  // The base fixture comes first, as the clock is installed over an open loop and handed to a
  // started server.
  void SetUp() override {
    AutomationServerTest::SetUp();
    clock.install();
    server.setPausedClock(&clock);
  }
  void TearDown() override {
    // The server stops before the clock is reset, while the clock it points to still exists.
    AutomationServerTest::TearDown();
    eng::Clock::reset();
  }
  void runPaused(std::function<void(Client&)> script) {
    // The release has to follow the script and come before runClient sets its done flag: that flag
    // is read only between turns, so a turn still held by the clock would never get to see it. A
    // failed ASSERT leaves only the script, so the release still happens.
    runClient([&](Client& c) {
      script(c);
      // Lets the loop on this thread go.
      clock.release();
    });
  }

  host::PausedClock clock{loop};
};

TEST_F(PausedAutomationTest, FramesAndTheDeviceClockMoveOnlyThroughWait) {
  const std::int64_t startMillis = eng::Clock::nowMillis();
  runPaused([&](Client& c) {
    Json::Value before = c.ask(R"({"cmd":"frames"})");
    // In a real-time run about six frames would pass in these 100 ms; here the count and the clock
    // must both stand still.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Json::Value still = c.ask(R"({"cmd":"frames"})");
    EXPECT_EQ(still["frames"], before["frames"]);
    EXPECT_EQ(eng::Clock::nowMillis(), startMillis);

    const Json::UInt64 at = before["frames"].asUInt64();
    Json::Value five = c.ask(R"({"cmd":"wait","frames":5})");
    ASSERT_TRUE(five["ok"].asBool()) << five["error"].asString();
    EXPECT_EQ(five["frames"].asUInt64(), at + 5);
    Json::Value second = c.ask(R"({"cmd":"wait","seconds":1})");
    // One second is 60 frames at 1/60 s, so 5 + 60 = 65.
    EXPECT_EQ(second["frames"].asUInt64(), at + 65);
    EXPECT_NEAR(second["time"].asDouble(), 65.0 / 60, 1e-6);
    // 65 frames are 1083.33 ms, which the clock gives as whole milliseconds, 1083.
    EXPECT_EQ(eng::Clock::nowMillis(), startMillis + 1083);

    // A node that is there is found without a frame; one that never comes times out after
    // the frames of its timeout, not after wall-clock time.
    EXPECT_TRUE(c.ask(R"({"cmd":"wait","name":"box"})")["found"].asBool());
    EXPECT_FALSE(c.ask(R"({"cmd":"wait","name":"nothing","timeout":0.1})")["ok"].asBool());
    // The box took no frame and the 0.1 second timeout took 6, so 65 + 6 = 71.
    EXPECT_EQ(c.ask(R"({"cmd":"frames"})")["frames"].asUInt64(), at + 71);
  });
}

}  // namespace
