// The mail box: rows from the mail list, opening a mail by a tap but never by a drag, the open
// mail's attachments in their order, and claiming them.
#include "social/LayerMail.h"

#include <gtest/gtest.h>

#include "SocialScreenFixture.h"
#include "eng/Input.h"
#include "social/ItemEmail.h"
#include "social/ItemMail.h"
#include "wire/messages/Social.h"

namespace {

namespace in = wire::msg::in;

// Mails are put straight into global()'s list, and the mail box or a single open mail is then
// built from them and tapped. In the mail box tests addMail() comes before open(), since the rows
// are made from the list. Request and reply stand in for the server: the test reads what a tap
// sent, answers it, and looks at the scene and the stored mail again. The claim and attachment
// tests skip the list screen and create an ItemEmail from a DataMail directly.
class LayerMailTest : public SocialScreenFixture {
 protected:
  // The list owns the mail and the caller only borrows it. The pointer stays good when later mails
  // make the vector grow, because the vector moves the unique_ptr and not the mail.
  DataMail* addMail(int id, const std::string& title, bool read = false) {
    auto mail = std::make_unique<DataMail>();
    mail->setMailID(id);
    mail->setMailName(title);
    mail->setMailDate("2026-12-24 10:00:00");
    mail->setMailRead(read);
    global()->mailList.push_back(std::move(mail));
    return global()->mailList.back().get();
  }
  LayerMail* open() {
    LayerMail* layer = LayerMail::create();
    EXPECT_NE(layer, nullptr);
    scene_->addChild(layer);
    step();
    return layer;
  }
};

TEST_F(LayerMailTest, TheMarkerStandsForOneSpaceWherever) {
  struct Case {
    const char* text;
    const char* shown;
  };
  // Two markers in a row give two spaces, and a marker cut short, such as "#*", stays as it is.
  // The row and the open mail each have their own checkSpace(), so both run through the same
  // cases.
  for (Case c : {Case{"A#*#B#*#C", "A B C"}, Case{"#*#Start", " Start"}, Case{"End#*#", "End "},
                 Case{"#*##*#", "  "}, Case{"#*", "#*"}, Case{"", ""}}) {
    EXPECT_EQ(ItemMail::checkSpace(c.text), c.shown) << c.text;
    EXPECT_EQ(ItemEmail::checkSpace(c.text), c.shown) << c.text;
  }
}

TEST_F(LayerMailTest, RowsStandInListOrderAndAnEmptyListHasNone) {
  EXPECT_EQ(LayerMail::innerHeightFor(0), 40);
  LayerMail* empty = open();
  EXPECT_EQ(countOf(empty, "ItemMail"), 0);
  // The empty mail box has to go first, so that only the second one is in the scene.
  empty->removeFromParent();

  addMail(1, "Old#*#news", true);
  addMail(2, "New");
  LayerMail* layer = open();
  // The checks below rely on the rows being found in list order, with the read mail first.
  std::vector<eng::Node*> rows =
      eng::query::findAll(layer, [](const eng::Node* n) { return n->getTypeName() == "ItemMail"; });
  ASSERT_EQ(rows.size(), 2u);
  const float inner = layer->getScroll()->getInnerContainerSize().height;
  const float rh = rows[0]->getContentSize().height;
  // Row i lies 0.8 + 1.2 * i row heights below the top of the inner container. With a row height
  // of 100 that is 80 for the first row and 200 for the second.
  EXPECT_FLOAT_EQ(rows[0]->getPositionY(), inner - 0.8f * rh);
  EXPECT_FLOAT_EQ(rows[1]->getPositionY(), inner - 0.8f * rh - 1.2f * rh);
  EXPECT_NE(eng::query::byText(rows[0], "Old news"), nullptr);
  // The read mail shows the opened envelope and the tick, the unread one only its envelope.
  EXPECT_NE(eng::query::byFrame(rows[0], "eread.png"), nullptr);
  EXPECT_NE(eng::query::byFrame(rows[0], "etip1.png"), nullptr);
  EXPECT_NE(eng::query::byFrame(rows[1], "eunread.png"), nullptr);
  EXPECT_EQ(eng::query::byFrame(rows[1], "etip1.png"), nullptr);
}

TEST_F(LayerMailTest, ATapOpensTheMailAndADragAcrossTheRowsDoesNot) {
  addMail(5, "First");
  addMail(6, "Second");
  LayerMail* layer = open();
  eng::Node* first = eng::query::byText(layer, "First")->getParent();

  // A finger that moves scrolls, and opens nothing, even when it lifts over the row again.
  const eng::Vec2 from = eng::input::centreOf(first);
  eng::input::drag(from, from + eng::Vec2(0, -40));
  expectNoRequest();
  // The drag must leave the mail unread as well, not just send nothing.
  EXPECT_FALSE(global()->mailList[0]->getMailRead());

  ASSERT_TRUE(eng::input::tapNode(first));
  std::vector<uint8_t> ask = request(4003);
  // Twelve bytes come before the body, and the body is the four-byte mail id, which makes 16.
  ASSERT_EQ(ask.size(), 16u);
  EXPECT_EQ(Peer::intAt(ask, 12), 5);
  EXPECT_TRUE(global()->mailList[0]->getMailRead());  // at once, before the answer
  EXPECT_NE(eng::query::byFrame(first, "etip1.png"), nullptr);
  // The row is marked at once, but the mail itself opens only when the answer with its text
  // arrives.
  EXPECT_EQ(ofType(running(), "ItemEmail"), nullptr);

  reply(in::GetMailInfo{.mailId = 5, .attachments = {{2, 10}}, .text = "Body#*#text"});
  eng::Node* mail = ofType(running(), "ItemEmail");
  ASSERT_NE(mail, nullptr);
  // The open mail hangs on the running scene and not on the mail box, at order 10.
  EXPECT_EQ(mail->getParent(), running());
  EXPECT_EQ(mail->getLocalZOrder(), 10);
  EXPECT_NE(eng::query::byText(mail, "Body text"), nullptr);
}

TEST_F(LayerMailTest, AttachmentsShowInTheirOrderOrNotAtAll) {
  struct Case {
    const char* what;
    int gold, diamond, jin, yin, ran;
    bool taken;
    std::vector<std::string> icons;
    bool takeButton;
    bool claimedMark;
  };
  // Kinds with an amount of zero leave no gap: 10 gold and 2 of the last kind give two icons side
  // by side in the list. A claimed mail shows no icons even though its gold is still 10.
  const Case cases[] = {
      {"gold and tickets",
       10,
       0,
       0,
       0,
       2,
       false,
       {"tubiao-gold.png", "tubiao-suiji.png"},
       true,
       false},
      {"all five",
       1,
       2,
       3,
       4,
       5,
       false,
       {"tubiao-gold.png", "tubiao-dianmond.png", "tubiao-jin.png", "tubiao-yin.png",
        "tubiao-suiji.png"},
       true,
       false},
      {"nothing attached", 0, 0, 0, 0, 0, false, {}, false, false},
      {"claimed before", 10, 0, 0, 0, 0, true, {}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataMail mail;
    mail.setMailID(3);
    mail.setMailGold(c.gold);
    mail.setMailDiamond(c.diamond);
    mail.setMailJin(c.jin);
    mail.setMailYin(c.yin);
    mail.setMailRan(c.ran);
    mail.setMailTake(c.taken);
    // This comes after the amounts and the claimed flag are set, and before the mail is opened
    // from them.
    mail.checkReward();
    ItemEmail* open = ItemEmail::createEmail(&mail);
    ASSERT_NE(open, nullptr);
    std::vector<std::string> icons;
    // There are five kinds, so five names are tried in order, and a name that isn't found adds
    // nothing.
    for (size_t i = 0; i < 5; ++i) {
      if (eng::Node* icon = eng::query::byName(open, "attachment" + std::to_string(i))) {
        icons.push_back(icon->getFrameName());
      }
    }
    EXPECT_EQ(icons, c.icons);
    // The button exists only while there is something left to claim, so it is missing both for a
    // bare mail and for a claimed one.
    EXPECT_EQ(open->getTakeButton() != nullptr, c.takeButton);
    EXPECT_EQ(eng::query::byFrame(open, "etip2.png") != nullptr, c.claimedMark);
  }
}

TEST_F(LayerMailTest, AClaimTurnsTheButtonOffOnlyWhenTheServerPaid) {
  DataMail* stored = addMail(9, "Gift");
  stored->setMailGold(10);
  stored->checkReward();
  ItemEmail* open = ItemEmail::createEmail(stored);
  ASSERT_NE(open, nullptr);
  scene_->addChild(open, 10);
  step();

  ASSERT_TRUE(eng::input::tapNode(open->getTakeButton()));
  // The claim names the mail by its id, again at byte 12.
  EXPECT_EQ(Peer::intAt(request(4005), 12), 9);
  // Any refusal must leave the button usable and show no message; 2 stands for one here, and 0
  // below means paid.
  reply(in::GetMailGift{{2}});
  EXPECT_TRUE(open->getTakeButton()->isEnabled());  // refused: try again
  EXPECT_EQ(labelWith(global()->texts[5]), nullptr);

  ASSERT_TRUE(eng::input::tapNode(open->getTakeButton()));
  // Taking this second request proves that the refused claim could really be repeated.
  request(4005);
  reply(in::GetMailGift{{0}});
  EXPECT_FALSE(open->getTakeButton()->isEnabled());
  EXPECT_NE(labelWith(global()->texts[5]), nullptr);
  EXPECT_FALSE(stored->getMailTake());  // the next opening brings the flag
}

}  // namespace
