// The guild screens against a loopback server: the home page's guild button, creating,
// joining, the member rows with their jobs, leaving, and the settings.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "MenuScreenFixture.h"
#include "ReceivedPacket.h"
#include "eng/SpriteFrame.h"
#include "menus/LayerMain.h"
#include "social/ItemMunber.h"
#include "social/LayerSCreate.h"
#include "social/LayerSNone.h"
#include "social/LayerSSet.h"
#include "social/LayerSociety.h"
#include "social/MunberJob.h"
#include "social/SocietyKit.h"
#include "wire/messages/Social.h"

namespace {

namespace in = wire::msg::in;

// Guild commands are plain text inside one packet number, so most tests tap a button, compare
// command() with the expected words, send a reply() and step until the screen has changed. page()
// is the short way in: it hands a guild state to the receiving code without the network and opens
// the page from it. The player is user 25 throughout, and both the guild and the player's job are
// kept in global(). The server's answer rebuilds the rows, so a row pointer must be looked up
// again after each reply.
class SocietyScreensTest : public MenuScreenFixture {
 protected:
  void SetUp() override {
    MenuScreenFixture::SetUp();
    for (const char* atlas : {"Item/layerfriend.plist", "Item/layerbook2.plist"}) {
      ASSERT_TRUE(eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas));
    }
    // The same id is given to the first member in guild(), which is how the page can tell the
    // player's own row from the others.
    global()->selfUser->setUserID(25);
    connect();
    scene_ = runPlainScene();
    // These two hooks say which screens to open for a player with a guild and for one without.
    // They are set here so that an answer from the server can lead to the real screens.
    SocietyKit::guildPage() = [] { return LayerSociety::create(); };
    SocietyKit::guildList() = [] { return LayerSNone::create(); };
  }

  // The text of the next guild command.
  std::string command() {
    const std::vector<uint8_t> packet = request(16001);
    // The text starts at byte 14. A shorter packet gives an empty string, which fails the caller's
    // comparison instead of forming a range past the end.
    if (packet.size() < 14) return "";
    return std::string(packet.begin() + 14, packet.end());
  }
  template <wire::msg::Message M>
  void reply(const M& message) {
    // answer() takes the message number by itself, so the first four of the encoded bytes are left
    // out.
    const received::Bytes bytes = received::bytesOf(message);
    answer(M::kNumber, received::Bytes(bytes.begin() + 4, bytes.end()));
  }
  // The player's guild 7 as the server tells it: the player at `job`, and others.
  static in::ClanState guild(int job, std::vector<wire::msg::ClanMember> others = {}) {
    in::ClanState state{.code = 0, .guildId = 7, .level = 1, .name = "Name", .notice = "hi"};
    // The player goes in first and the others follow, so members[0] is the player. Tests below
    // rely on that place.
    state.members.push_back(
        {.userId = 25, .cups = 100, .job = static_cast<std::int16_t>(job), .name = "Al"});
    for (const auto& m : others) state.members.push_back(m);
    return state;
  }
  // The guild page over the scene, from the guild the server told of.
  LayerSociety* page(const in::ClanState& state) {
    // The state has to arrive before the page is created, because the page is built from the guild
    // it leaves in global().
    received::dispatch(state);
    LayerSociety* society = LayerSociety::create();
    EXPECT_NE(society, nullptr);
    if (society) scene_->addChild(society, 10);
    step();
    return society;
  }
  static ItemMunber* row(LayerSociety* society, int userId) {
    for (ItemMunber* r : society->getRows()) {
      if (r->getMember().getUserID() == userId) return r;
    }
    // Null means that the member has no row, which is also how a test proves that someone was
    // expelled.
    return nullptr;
  }
  // Frames until the waiting layer has taken the answer and gone.
  bool answered() {
    return stepUntil([] { return ofType(running(), "LayerLoad") == nullptr; }, 5);
  }
  bool stepsUntilShown(const std::string& type) {
    return stepUntil([&] { return ofType(scene_, type) != nullptr; }, 5);
  }

  eng::Scene* scene_ = nullptr;
};

TEST_F(SocietyScreensTest, TheGuildButtonOpensThePageOrTheList) {
  struct Case {
    bool inGuild;
    const char* screen;
  };
  for (const Case& c : {Case{true, "LayerSociety"}, Case{false, "LayerSNone"}}) {
    SCOPED_TRACE(c.screen);
    // Both cases enter through the home page's own hook, so the button's whole path is run, from
    // the tap to the opened screen.
    MenuScreens::societyLayer() = SocietyKit::playerScreen;
    LayerMain* home = LayerMain::createLayerMain();
    ASSERT_NE(home, nullptr);
    scene_->addChild(home);
    step();
    ASSERT_TRUE(eng::input::tapNode(home->getChildByTag(LayerMain::kSocietyTag)));
    EXPECT_EQ(command(), "MyClan");
    if (c.inGuild) {
      reply(guild(1));
    } else {
      // A state with nothing filled in means that the player has no guild. Only then is the list
      // of guilds asked for, as a second round trip.
      reply(in::ClanState{});
      EXPECT_EQ(command(), "AllClan");
      reply(in::ClanList{.code = 0, .clans = {{.guildId = 3, .members = 2, .name = "Open"}}});
    }
    ASSERT_TRUE(stepsUntilShown(c.screen));
    // Over the home page, not inside it.
    eng::Node* opened = ofType(scene_, c.screen);
    EXPECT_EQ(opened->getParent(), scene_);
    opened->removeFromParent();
    // Both screens are removed before the next case, so that its search can't find the old ones.
    home->removeFromParent();
    step();
  }
}

TEST_F(SocietyScreensTest, TheLastMemberLeavingDeletesTheGuild) {
  // A guild of one: the player leaving it makes it empty.
  LayerSociety* society = page(guild(1));
  ASSERT_TRUE(eng::input::tapNode(society->getLeaveButton()));
  EXPECT_EQ(command(), "ExitClan 25");
  reply(in::ClanState{});  // the player is in no guild now
  // The delete goes out only after the exit was answered. The player's own guild id is 0 by now,
  // so the 7 has to come from what was known before leaving.
  EXPECT_EQ(command(), "DeleteClan 7");
  EXPECT_EQ(global()->selfUser->getSocietyID(), 0);
  // The answer that the guild is gone counts as success here and leads on to the list.
  reply(in::ClanState{.code = in::ClanState::kNoSuchGuild});
  EXPECT_EQ(command(), "AllClan");
  reply(in::ClanList{});
  ASSERT_TRUE(stepsUntilShown("LayerSNone"));
  EXPECT_EQ(ofType(scene_, "LayerSociety"), nullptr);
}

TEST_F(SocietyScreensTest, AMemberWhoLeavesOthersBehindDeletesNothing) {
  LayerSociety* society = page(guild(2, {{.userId = 26, .job = 1, .name = "Bo"}}));
  ASSERT_TRUE(eng::input::tapNode(society->getLeaveButton()));
  EXPECT_EQ(command(), "ExitClan 25");
  reply(in::ClanState{});
  // command() reads the next one sent, so a delete slipped in before the list request would fail
  // this line.
  EXPECT_EQ(command(), "AllClan");
  reply(in::ClanList{});
  ASSERT_TRUE(stepsUntilShown("LayerSNone"));
}

TEST_F(SocietyScreensTest, ExpellingNeedsAHigherJob) {
  // A smaller number is a higher job. The player has 2, so 2 is an equal, 1 is above, and only the
  // member with 3 may be expelled.
  LayerSociety* society = page(guild(2, {{.userId = 26, .job = 2, .name = "Bo"},
                                         {.userId = 27, .job = 3, .name = "Cy"},
                                         {.userId = 28, .job = 1, .name = "Di"}}));
  // An equal job, a higher one and the player's own row: nothing goes out.
  for (int userId : {26, 28, 25}) {
    ItemMunber* r = row(society, userId);
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(eng::input::tapNode(r->getExpelButton()));
    steps(5);
  }
  // The taps were given a few frames each, and the line must then stay quiet for a while before
  // the allowed one is tried.
  EXPECT_TRUE(peer_.quietFor(0.2));
  ASSERT_TRUE(eng::input::tapNode(row(society, 27)->getExpelButton()));
  EXPECT_EQ(command(), "ExitClan 27");
  reply(guild(2, {{.userId = 26, .job = 2, .name = "Bo"}, {.userId = 28, .job = 1, .name = "Di"}}));
  // The row goes when the server's new member list arrives, leaving three of the four.
  ASSERT_TRUE(stepUntil([&] { return society->getRows().size() == 3u; }, 5));
  EXPECT_EQ(row(society, 27), nullptr);
}

TEST_F(SocietyScreensTest, TheLookButtonShowsAMembersDecksOnceTheyCame) {
  std::vector<std::string> shownDecks;
  MenuScreens::deckViewer() = [&shownDecks](DataUser* user) -> eng::Node* {
    shownDecks.push_back(user->getUserName() + ":" + std::to_string(user->groups[1].size()));
    return eng::Node::create();
  };
  global()->selfUser->setUserName("Al");
  LayerSociety* society = page(guild(4, {{.userId = 26, .job = 1, .name = "Bo"}}));
  // The player's own decks need no request.
  ASSERT_TRUE(eng::input::tapNode(row(society, 25)->getLookButton()));
  // The viewer opened at once, with an empty group and no command sent.
  EXPECT_EQ(shownDecks, std::vector<std::string>{"Al:0"});
  ASSERT_TRUE(eng::input::tapNode(row(society, 26)->getLookButton()));
  EXPECT_EQ(command(), "MemberCard 26");
  wire::msg::DeckGroups groups;
  // Two slates in group 1 are what the "2" in the last check counts.
  groups[1] = {{5, 0, 0}, {75, 1, 2}};
  reply(in::MemberCard{{.code = 0, .userId = 26, .groups = groups}});
  ASSERT_TRUE(answered());
  EXPECT_EQ(shownDecks, (std::vector<std::string>{"Al:0", "Bo:2"}));
}

TEST_F(SocietyScreensTest, JobFourSeesNoManagementButtons) {
  LayerSociety* society = page(guild(4, {{.userId = 26, .job = 4, .name = "Bo"}}));
  for (ItemMunber* r : society->getRows()) {
    EXPECT_NE(r->getLookButton(), nullptr);
    // The buttons are not just hidden: they don't exist on any row, the player's own included, so
    // code that uses them must allow for null.
    EXPECT_EQ(r->getExpelButton(), nullptr);
    EXPECT_EQ(r->getJobButton(), nullptr);
  }
}

TEST_F(SocietyScreensTest, NobodyRaisesTheirOwnJob) {
  LayerSociety* society = page(guild(2, {{.userId = 26, .job = 1, .name = "Bo"}}));
  DataUser* self = global()->selfSociety->members[0].get();
  // With job 2, asking for 1 would be a rise and asking for 2 changes nothing. Neither may be
  // sent, and the stored job stays 2.
  MunberJob::addLoad(self, 1);
  MunberJob::addLoad(self, 2);
  EXPECT_TRUE(peer_.quietFor(0.2));
  EXPECT_EQ(global()->selfUser->getSocietyJob(), 2);
  // From the job menu: lowering oneself is sent, and the page shows the server's answer.
  ItemMunber* own = row(society, 25);
  ASSERT_TRUE(eng::input::tapNode(own->getJobButton()));
  step();
  auto* menu = dynamic_cast<MunberJob*>(own->getChildByName("job_menu"));
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(eng::input::tapNode(menu->getJobButton(3)));
  // The player's own job changes with the tap, before the server has answered.
  EXPECT_EQ(global()->selfUser->getSocietyJob(), 3);
  EXPECT_EQ(command(), "SetClanJob 25 3");
  reply(guild(3, {{.userId = 26, .job = 1, .name = "Bo"}}));
  // The rows are built again from the answer.
  ASSERT_TRUE(stepUntil(
      [&] { return row(society, 25) && row(society, 25)->getChildByName("job_menu") == nullptr; },
      5));
  // The row is looked up afresh, since the one tapped above belonged to the rows that were
  // replaced.
  EXPECT_EQ(row(society, 25)->getMember().getSocietyJob(), 3);
}

TEST_F(SocietyScreensTest, TheGuildsCupsAreSummedWithoutOverflow) {
  constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
  in::ClanState state = guild(4, {{.userId = 26, .cups = kLowest, .job = 4, .name = "Bo"},
                                  {.userId = 27, .cups = kLowest, .job = 4, .name = "Cy"}});
  // members[0] is the player, who gets the largest value while the two others have the lowest.
  state.members[0].cups = std::numeric_limits<std::int32_t>::max();
  LayerSociety* society = page(state);
  ASSERT_NE(society, nullptr);
  // The sum is -4294967296 + 2147483647 = -2147483649, one below what 32 bits can hold. The 2LL
  // makes the test's own sum run in 64 bits.
  const std::string expected = std::to_string(2LL * kLowest + std::numeric_limits<int>::max());
  EXPECT_NE(labelWith(expected), nullptr) << expected;
}

TEST_F(SocietyScreensTest, AnEmptyMemberListLeavesTheSpareHeight) {
  in::ClanState empty = guild(1);
  // Even the player is taken out, so the page has to cope with a guild that lists nobody.
  empty.members.clear();
  LayerSociety* society = page(empty);
  EXPECT_FLOAT_EQ(LayerSociety::innerHeight(0), 250);
  // Each member adds 243 to the spare 250, so two members need 736.
  EXPECT_FLOAT_EQ(LayerSociety::innerHeight(2), 2 * 243 + 250);
  // The view is higher: the container covers it.
  EXPECT_FLOAT_EQ(society->getScroll()->getInnerContainerSize().height, 1000);
  EXPECT_TRUE(society->getRows().empty());
  LayerSNone* none = LayerSNone::create();
  ASSERT_NE(none, nullptr);
  EXPECT_FLOAT_EQ(none->getScroll()->getInnerContainerSize().height, 1175);
}

TEST_F(SocietyScreensTest, CreatingSendsTheNameAndFlagAsChosen) {
  // The choices run from 1 to 3 and wrap at both ends: down from 1 gives 3, and up from 3 gives 1.
  EXPECT_EQ(LayerSCreate::stepFlag(1, false), 3);
  EXPECT_EQ(LayerSCreate::stepFlag(3, true), 1);
  LayerSCreate* create = LayerSCreate::createSocietyCreate();
  ASSERT_NE(create, nullptr);
  scene_->addChild(create, 10);
  step();
  // Both choices start at 1, so one step down shows frame 3 and one step up shows texture 2.
  ASSERT_TRUE(eng::input::tapNode(eng::query::byName(create, "frame_down")));
  EXPECT_EQ(create->getFlagFrame()->getFrameName(), "flag_frame3.png");
  ASSERT_TRUE(eng::input::tapNode(eng::query::byName(create, "texture_up")));
  EXPECT_EQ(create->getFlagTexture()->getFrameName(), "flag_texture2.png");
  ASSERT_TRUE(eng::input::tapNode(create->getAutoBox()));
  ASSERT_TRUE(eng::input::tapNode(create->getNameBox()));
  eng::input::typeText("龙 之 队");
  ASSERT_TRUE(eng::input::tapNode(create->getCreateButton()));
  // The name goes out with its spaces as typed. The 3 and the 2 at the end match the frame and the
  // texture picked above.
  EXPECT_EQ(command(), "CreateClan 25 龙 之 队 3 0 2");
  // A taken name: the screen stays for another try.
  reply(in::ClanState{.code = in::ClanState::kNameTaken});
  ASSERT_TRUE(answered());
  EXPECT_NE(ofType(scene_, "LayerSCreate"), nullptr);
  ASSERT_TRUE(eng::input::tapNode(create->getCreateButton()));
  // The same command again shows that the refusal cleared neither the name nor the flag.
  EXPECT_EQ(command(), "CreateClan 25 龙 之 队 3 0 2");
  reply(guild(1));
  ASSERT_TRUE(stepsUntilShown("LayerSociety"));
  EXPECT_EQ(ofType(scene_, "LayerSCreate"), nullptr);
}

TEST_F(SocietyScreensTest, JoiningAnOpenGuildOpensItsPage) {
  // The list is filled by hand, so the screen can be opened without asking the server for the
  // guilds.
  global()->societyList = {DataSociety::newSociety()};
  global()->societyList[0].setSocietyID(7);
  LayerSNone* none = LayerSNone::create();
  ASSERT_NE(none, nullptr);
  scene_->addChild(none, 10);
  step();
  ASSERT_EQ(none->getRows().size(), 1u);
  ASSERT_TRUE(eng::input::tapNode(none->getRows()[0]->getJoinButton()));
  EXPECT_EQ(command(), "JoinClan 7");
  reply(in::ClanState{.code = in::ClanState::kClosed});
  ASSERT_TRUE(answered());
  // A closed guild leaves the list in place, and its row can be tapped again.
  EXPECT_NE(ofType(scene_, "LayerSNone"), nullptr);
  ASSERT_TRUE(eng::input::tapNode(none->getRows()[0]->getJoinButton()));
  EXPECT_EQ(command(), "JoinClan 7");
  reply(guild(4, {{.userId = 26, .job = 1, .name = "Bo"}}));
  ASSERT_TRUE(stepsUntilShown("LayerSociety"));
}

TEST_F(SocietyScreensTest, TheSettingsSaveTheNameAndTheNotice) {
  LayerSociety* society = page(guild(1));
  ASSERT_TRUE(eng::input::tapNode(society->getSetButton()));
  step();
  // The settings are looked for inside the guild page, which stays open behind them and shows each
  // saved change.
  auto* set = dynamic_cast<LayerSSet*>(ofType(society, "LayerSSet"));
  ASSERT_NE(set, nullptr);
  ASSERT_TRUE(eng::input::tapNode(set->getNameBox()));
  eng::input::typeText("十三个字的公会名称就太长了");
  // Thirteen characters were typed and twelve are kept. The limit counts characters, not bytes:
  // these twelve take 36 bytes in UTF-8.
  EXPECT_EQ(set->getNameToSave(), "十三个字的公会名称就太长");
  ASSERT_TRUE(eng::input::tapNode(eng::query::byFrame(set, "ghggh.png")));
  EXPECT_EQ(command(), "SetClanName 7 十三个字的公会名称就太长");
  in::ClanState renamed = guild(1);
  renamed.name = "十三个字的公会名称就太长";
  reply(renamed);
  // The page takes the new name from the server's answer, so the label is waited for after the
  // reply.
  ASSERT_TRUE(stepUntil([&] { return society->getNameLabel()->getString() == renamed.name; }, 5));

  ASSERT_TRUE(eng::input::tapNode(set->getNoticeField()));
  eng::input::typeText("今晚八点");
  eng::input::tap(eng::Vec2(540, 300));  // elsewhere: the notice is taken
  EXPECT_EQ(set->getNoticeToSave(), "今晚八点");
  ASSERT_TRUE(eng::input::tapNode(eng::query::byFrame(set, "ghggs.png")));
  EXPECT_EQ(command(), "SetClanPost 7 今晚八点");
  // Copied from the renamed state, because each answer carries the whole guild: starting from
  // guild(1) would send the old name back.
  in::ClanState noticed = renamed;
  noticed.notice = "今晚八点";
  reply(noticed);
  ASSERT_TRUE(stepUntil([&] { return society->getBoardLabel()->getString() == "今晚八点"; }, 5));
}

}  // namespace
