/*
 * Checks three things: finding nodes in a scene tree, dumping that tree as JSON, and sending
 * made-up touches and keys. The query tests share one small scene built before each test, with
 * sizes, z orders and texts chosen so that a wrong order or a loose match gives a different node.
 * The touch tests reuse that scene through a derived fixture that adds a recording listener on the
 * button, then compare the recorded points with the expected list. The typing test needs no scene:
 * it moves the focus between two fields and reads what each one logged.
 */
#include "eng/SceneQuery.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <memory>
#include <string>
#include <vector>

#include "eng/Director.h"
#include "eng/Event.h"
#include "eng/Input.h"
#include "eng/Node.h"
#include "eng/Scene.h"
#include "eng/TextInput.h"

namespace eng {
namespace {

// Stands in for sprites and labels: shows a frame or a line of text.
class Shown : public Node {
 public:
  // Children made here are held by their parent once added; the fixture keeps plain pointers to
  // them and owns none.
  static Shown* create(const std::string& frame, const std::string& text) {
    auto* n = createAutoreleased<Shown>();
    n->frame_ = frame;
    n->text_ = text;
    return n;
  }
  std::string getTypeName() const override { return "Shown"; }
  std::string getFrameName() const override { return frame_; }
  std::string getDisplayText() const override { return text_; }
  // Tied to the frame: button_ has one and reports "lit", hidden_ has none and reports an empty
  // state. The JSON test reads this value back as "state".
  std::string getShownState() const override { return frame_.empty() ? "" : "lit"; }

 private:
  std::string frame_, text_;
};

class SceneQueryTest : public testing::Test {
 protected:
  void SetUp() override {
    scene_ = Scene::create();
    Director::getInstance()->runWithScene(scene_);
    // A step of zero seconds lets the director take in the scene before the nodes are added,
    // without moving time forward.
    Director::getInstance()->step(0);

    // scene
    //   menu (z 2, tag 38): button "slot.png" "Start battle", hidden "Secret"
    //   board (z 0): cell "cell.png" "7", cell "cell.png" "17"
    menu_ = Node::create();
    menu_->setName("menu");
    menu_->setPosition(100, 200);
    menu_->setContentSize(Size(300, 100));
    // The menu is added before the board but has the higher z, so drawing order puts it second.
    // That tells drawing order from insertion order, and it makes the menu children[1] in the
    // JSON.
    scene_->addChild(menu_, 2, 38);
    button_ = Shown::create("slot.png", "Start battle");
    button_->setName("button");
    button_->setContentSize(Size(50, 20));
    // Relative to the menu: 100 + 10 and 200 + 10 put the button's box at world (110, 210), size
    // 50 x 20. The box and tap tests depend on these numbers.
    button_->setPosition(10, 10);
    menu_->addChild(button_);
    hidden_ = Shown::create("", "Secret");
    hidden_->setName("hidden");
    hidden_->setVisible(false);
    menu_->addChild(hidden_);

    board_ = Node::create();
    board_->setName("board");
    scene_->addChild(board_);
    // Both cells have the same frame, and "7" is also a part of "17". A frame search or a partial
    // text search therefore has two matches, and the order of the tree decides which one comes
    // back.
    cell7_ = Shown::create("cell.png", "7");
    cell17_ = Shown::create("cell.png", "17");
    cell7_->setTag(7);
    cell17_->setTag(17);
    board_->addChild(cell7_);
    board_->addChild(cell17_);
  }
  // The director is one instance for the whole process, so it is torn down after each test to keep
  // a scene from reaching the next one.
  void TearDown() override { Director::destroyInstance(); }

  Scene* scene_ = nullptr;
  Node *menu_ = nullptr, *board_ = nullptr;
  Shown *button_ = nullptr, *hidden_ = nullptr, *cell7_ = nullptr, *cell17_ = nullptr;
};

TEST_F(SceneQueryTest, FindAllIsInDrawingOrder) {
  // The filter accepts everything, so the result is the bare walk: a parent before its children,
  // and siblings by z. The board (z 0) with its cells comes before the menu (z 2).
  auto all = query::findAll(scene_, [](const Node*) { return true; });
  EXPECT_EQ(all, (std::vector<Node*>{scene_, board_, cell7_, cell17_, menu_, button_, hidden_}));
  auto cells =
      query::findAll(scene_, [](const Node* n) { return n->getFrameName() == "cell.png"; });
  EXPECT_EQ(cells, (std::vector<Node*>{cell7_, cell17_}));
  // The filter would accept a null node too, so an empty list shows that none was offered to it.
  EXPECT_TRUE(query::findAll(nullptr, [](const Node*) { return true; }).empty());
}

TEST_F(SceneQueryTest, FindByNameTagFrameAndText) {
  struct Case {
    const char* what;
    Node* got;
    Node* expected;
  };
  // The queries run while the table is being built; the loop below merely compares the stored
  // results. A text search is exact unless its third argument is false.
  const Case cases[] = {
      {"name", query::byName(scene_, "button"), button_},
      {"name of the root", query::byName(menu_, "menu"), menu_},
      {"name outside the subtree", query::byName(board_, "button"), nullptr},
      {"tag", query::byTag(scene_, 38), menu_},
      {"tag", query::byTag(scene_, 17), cell17_},
      {"missing tag", query::byTag(scene_, 99), nullptr},
      {"frame, first in drawing order", query::byFrame(scene_, "cell.png"), cell7_},
      {"exact text", query::byText(scene_, "17"), cell17_},
      {"exact text, not a part", query::byText(scene_, "Start"), nullptr},
      {"text contains", query::byText(scene_, "Start", false), button_},
      {"contains, first in drawing order", query::byText(scene_, "7", false), cell7_},
      {"hidden nodes are found too", query::byText(scene_, "Secret"), hidden_},
      // Empty names, frames and texts would match any node without one: refused.
      {"empty name", query::byName(scene_, ""), nullptr},
      {"empty frame", query::byFrame(scene_, ""), nullptr},
      {"empty text", query::byText(scene_, ""), nullptr},
      {"empty part of a text", query::byText(scene_, "", false), nullptr},
      {"null root", query::byName(nullptr, "menu"), nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST_F(SceneQueryTest, TreeJsonCarriesBoxesAndLeavesHiddenNodesOut) {
  Json::Value tree;
  std::string errors;
  // newCharReader() returns a raw pointer that the caller must delete, hence the unique_ptr.
  std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
  const std::string text = query::treeJson(scene_);
  // Has to stop the test on failure, since the lookups below would read a tree that was not
  // filled.
  ASSERT_TRUE(reader->parse(text.data(), text.data() + text.size(), &tree, &errors)) << errors;

  EXPECT_EQ(tree["type"].asString(), "Scene");
  ASSERT_EQ(tree["children"].size(), 2u);
  const Json::Value& menu = tree["children"][1];
  EXPECT_EQ(menu["name"].asString(), "menu");
  EXPECT_EQ(menu["tag"].asInt(), 38);
  EXPECT_TRUE(menu["visible"].asBool());
  ASSERT_EQ(menu["children"].size(), 1u) << "the hidden child is left out";
  const Json::Value& button = menu["children"][0];
  EXPECT_EQ(button["type"].asString(), "Shown");
  EXPECT_EQ(button["frame"].asString(), "slot.png");
  EXPECT_EQ(button["text"].asString(), "Start battle");
  EXPECT_EQ(button["state"].asString(), "lit");
  // A leaf has no "children" member at all, not an empty array.
  EXPECT_FALSE(button.isMember("children"));
  // The order is x, y, width, height.
  const Json::Value& box = button["box"];
  ASSERT_EQ(box.size(), 4u);
  EXPECT_DOUBLE_EQ(box[0].asDouble(), 110);  // world space: the menu's position added
  EXPECT_DOUBLE_EQ(box[1].asDouble(), 210);
  EXPECT_DOUBLE_EQ(box[2].asDouble(), 50);
  EXPECT_DOUBLE_EQ(box[3].asDouble(), 20);
  EXPECT_FALSE(tree["children"][0].isMember("tag")) << "no tag, no field";

  // The second parse overwrites tree, so the references menu, button and box taken from it above
  // must not be used from here on.
  const std::string all = query::treeJson(scene_, true);
  ASSERT_TRUE(reader->parse(all.data(), all.data() + all.size(), &tree, &errors)) << errors;
  const Json::Value& hidden = tree["children"][1]["children"][1];
  EXPECT_EQ(hidden["name"].asString(), "hidden");
  EXPECT_FALSE(hidden["visible"].asBool());

  // A null root still gives valid JSON: the literal null.
  EXPECT_EQ(query::treeJson(nullptr), "null");
}

TEST_F(SceneQueryTest, TreeJsonEscapesText) {
  // The name holds a real quote, backslash and line break. Written out raw, the quote would end
  // the JSON string early and the others would be invalid or read differently, so the round trip
  // works only if they are escaped.
  cell7_->setName("quote \" and \\ and \n");
  const std::string text = query::treeJson(board_);
  Json::Value tree;
  std::string errors;
  std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
  ASSERT_TRUE(reader->parse(text.data(), text.data() + text.size(), &tree, &errors)) << errors;
  EXPECT_EQ(tree["children"][0]["name"].asString(), "quote \" and \\ and \n");
}

// --- Touches from input:: --------------------------------------------------------------------

class InputTest : public SceneQueryTest {
 protected:
  void SetUp() override {
    // Must come first: the listener below is attached to button_, which the base fixture creates.
    SceneQueryTest::SetUp();
    auto* l = EventListenerTouchOneByOne::create();
    // Returning true claims the touch; without it the moved and ended callbacks would not be
    // called. There is no hit test here, so a drag may begin at (0, 0), far outside the button's
    // box.
    l->onTouchBegan = [this](Touch* t, Event*) {
      points_.push_back({'b', t->getLocation()});
      return true;
    };
    l->onTouchMoved = [this](Touch* t, Event*) { points_.push_back({'m', t->getLocation()}); };
    l->onTouchEnded = [this](Touch* t, Event*) { points_.push_back({'e', t->getLocation()}); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l,
                                                                                          button_);
  }
  struct Point {
    char phase;
    Vec2 at;
    // Lets EXPECT_EQ compare whole vectors, which checks phases, points, count and order at once.
    bool operator==(const Point& o) const { return phase == o.phase && at.equals(o.at); }
  };
  std::vector<Point> points_;
};

TEST_F(InputTest, TapIsADownAndAnUpAtOnePoint) {
  input::tap(Vec2(120, 215));
  EXPECT_EQ(points_, (std::vector<Point>{{'b', {120, 215}}, {'e', {120, 215}}}));
}

TEST_F(InputTest, DragMovesInEvenStepsToItsEnd) {
  // Four steps over (100, 40) are (25, 10) each. The last move already lands on the end point, and
  // the release repeats it.
  input::drag(Vec2(0, 0), Vec2(100, 40), 4);
  EXPECT_EQ(points_, (std::vector<Point>{{'b', {0, 0}},
                                         {'m', {25, 10}},
                                         {'m', {50, 20}},
                                         {'m', {75, 30}},
                                         {'m', {100, 40}},
                                         {'e', {100, 40}}}));
  points_.clear();
  input::drag(Vec2(0, 0), Vec2(10, 10), 0);  // at least one move
  EXPECT_EQ(points_, (std::vector<Point>{{'b', {0, 0}}, {'m', {10, 10}}, {'e', {10, 10}}}));
}

TEST_F(InputTest, TapNodeHitsTheCentreOfItsWorldBox) {
  // The box starts at (110, 210); half of 50 x 20 adds (25, 10), giving (135, 220).
  EXPECT_TRUE(input::centreOf(button_).equals(Vec2(135, 220)));
  EXPECT_TRUE(input::tapNode(button_));
  EXPECT_EQ(points_, (std::vector<Point>{{'b', {135, 220}}, {'e', {135, 220}}}));

  points_.clear();
  // Only the parent is hidden; the button's own flag stays visible. So tapNode has to take the
  // ancestors into account, and when it refuses it sends no touch at all.
  menu_->setVisible(false);
  EXPECT_FALSE(input::tapNode(button_));
  EXPECT_FALSE(input::tapNode(nullptr));
  EXPECT_TRUE(points_.empty());
}

// --- Keys from input:: -----------------------------------------------------------------------

class Field : public TextInputTarget {
 public:
  // The log is borrowed, not owned. It lives outside the field so that it can still be read after
  // the field is destroyed.
  explicit Field(std::vector<std::string>* log) : log_(log) {}
  void insertText(const std::string& utf8) override { log_->push_back("text " + utf8); }
  void deleteBackward() override { log_->push_back("backspace"); }
  void returnPressed() override { log_->push_back("return"); }
  void focusLost() override { log_->push_back("lost"); }

 private:
  std::vector<std::string>* log_;
};

TEST(TypingTest, KeysGoToTheFocusedFieldOnly) {
  std::vector<std::string> first, second;
  Field a(&first);
  input::typeText("nobody");  // no focus: dropped
  TextInput::focus(&a);
  // The string arrives in one insertText call, not one call per character or byte.
  input::typeText("名字");
  input::pressBackspace();
  {
    // The inner scope destroys this field while it has the focus, which is the case checked after
    // the brace.
    Field b(&second);
    // Taking the focus away from the first field is what puts "lost" at the end of its log.
    TextInput::focus(&b);
    input::pressReturn();
    EXPECT_EQ(TextInput::focused(), &b);
  }
  EXPECT_EQ(TextInput::focused(), nullptr) << "a destroyed field lets go of the focus";
  input::typeText("after");
  EXPECT_EQ(first, (std::vector<std::string>{"text 名字", "backspace", "lost"}));
  // There is no "lost" here: a field destroyed with the focus gives it up without its focusLost
  // being logged.
  EXPECT_EQ(second, std::vector<std::string>{"return"});
}

}  // namespace
}  // namespace eng
