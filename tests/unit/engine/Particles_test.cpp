/*
 * Tests particle effects in two stages: parsing a plist into a ParticleConfig, then running a
 * ParticleSystem in a live scene. The parser tests build XML from small string helpers and look
 * for refusals in the captured log. The system tests share a fixture that runs an empty scene and
 * moves time on in fixed frames, so the number of living particles after n frames can be worked
 * out by hand. What is drawn is read from the render queue, filtered down to the commands of one
 * node.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "eng/Director.h"
#include "eng/Files.h"
#include "eng/Log.h"
#include "eng/ParticleSystem.h"
#include "eng/RenderQueue.h"
#include "eng/Scene.h"
#include "eng/Texture.h"
#include "particles/ParticlePlist.h"

namespace eng {
namespace {

// 1/64 s frames add up exactly, so particle counts are whole numbers of the emission rate.
constexpr float kFrame = 1.0f / 64;

// Matches a substring in any captured line, so a message left by earlier code counts too; clear
// the capture first when the message must come from one particular call.
bool logged(const std::string& needle) {
  const auto lines = LogCapture::lines();
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(needle) != std::string::npos; });
}

// The body goes in unescaped, so it has to be well-formed XML itself.
std::string plist(const std::string& body) {
  return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + body + "</dict></plist>";
}

// std::to_string writes six decimals, so 2.5 becomes 2.500000 and a count of 30 becomes 30.000000.
// Whole-number settings therefore reach the parser as reals too.
std::string real(const char* key, double v) {
  return std::string("<key>") + key + "</key><real>" + std::to_string(v) + "</real>";
}

// Every number in the file is different, so a key read into the wrong field makes a check fail.
TEST(ParticlePlist, ReadsEveryKeyIntoItsSetting) {
  const std::string xml = plist(
      real("maxParticles", 30) + real("duration", 2.5) + real("particleLifespan", 1.5) +
      real("particleLifespanVariance", 0.25) + real("angle", 80) + real("angleVariance", 12) +
      real("speed", 140) + real("speedVariance", 35) + real("gravityx", 3) + real("gravityy", -45) +
      real("sourcePositionVariancex", 60) + real("sourcePositionVariancey", 7) +
      real("startParticleSize", 24) + real("startParticleSizeVariance", 5) +
      real("finishParticleSize", 9) + real("startColorRed", 0.9) + real("startColorGreen", 0.8) +
      real("startColorBlue", 0.7) + real("startColorAlpha", 0.6) + real("finishColorRed", 0.1) +
      real("finishColorGreen", 0.2) + real("finishColorBlue", 0.3) + real("finishColorAlpha", 0.4) +
      "<key>textureFileName</key><string>fire.png</string>");
  const auto c = parseParticlePlist(xml, "fire.plist");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->maxParticles, 30);
  EXPECT_FLOAT_EQ(c->duration, 2.5f);
  EXPECT_FLOAT_EQ(c->lifespan, 1.5f);
  EXPECT_FLOAT_EQ(c->lifespanVariance, 0.25f);
  EXPECT_FLOAT_EQ(c->angle, 80);
  EXPECT_FLOAT_EQ(c->angleVariance, 12);
  EXPECT_FLOAT_EQ(c->speed, 140);
  EXPECT_FLOAT_EQ(c->speedVariance, 35);
  // Whole numbers are exact in a float, so the vectors can be compared with plain equality; the
  // decimal fractions need EXPECT_FLOAT_EQ.
  EXPECT_EQ(c->gravity, Vec2(3, -45));
  EXPECT_EQ(c->positionVariance, Vec2(60, 7));
  EXPECT_FLOAT_EQ(c->startSize, 24);
  EXPECT_FLOAT_EQ(c->startSizeVariance, 5);
  EXPECT_FLOAT_EQ(c->finishSize, 9);
  EXPECT_FLOAT_EQ(c->startColor.r, 0.9f);
  EXPECT_FLOAT_EQ(c->startColor.g, 0.8f);
  EXPECT_FLOAT_EQ(c->startColor.b, 0.7f);
  EXPECT_FLOAT_EQ(c->startColor.a, 0.6f);
  EXPECT_FLOAT_EQ(c->finishColor.r, 0.1f);
  EXPECT_FLOAT_EQ(c->finishColor.g, 0.2f);
  EXPECT_FLOAT_EQ(c->finishColor.b, 0.3f);
  EXPECT_FLOAT_EQ(c->finishColor.a, 0.4f);
  EXPECT_EQ(c->textureFileName, "fire.png");
}

TEST(ParticlePlist, MissingOrUnreadableKeysKeepNeutralValues) {
  // No finish values (and the designer's -1 size): particles keep their start look. The
  // unreadable speed is skipped and the rest still loads.
  const auto c =
      parseParticlePlist(plist(real("maxParticles", 5) + real("startParticleSize", 6) +
                               real("finishParticleSize", -1) + real("startColorGreen", 0.5) +
                               "<key>speed</key><string>fast</string>" + real("duration", 3)),
                         "snow.plist");
  ASSERT_TRUE(c);
  EXPECT_FLOAT_EQ(c->finishSize, 6);
  EXPECT_FLOAT_EQ(c->finishColor.g, 0.5f);
  // Red appears in the file for neither start nor finish. A colour channel's neutral value is 1,
  // while the neutral speed is 0.
  EXPECT_FLOAT_EQ(c->finishColor.r, 1);
  EXPECT_FLOAT_EQ(c->speed, 0);
  EXPECT_FLOAT_EQ(c->duration, 3);
  EXPECT_TRUE(logged("speed"));
}

// The name becomes the end of the test's name, so it must be unique and made of letters and
// digits. The logged text is only a fragment of the expected message.
struct RefusedCase {
  const char* name;
  std::string xml;
  const char* logged;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as the
// struct. Without it a failure would print the raw bytes of the case.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedPlist : public testing::TestWithParam<RefusedCase> {};

// Clearing first ensures that the messages come from this parse. The reason and the file name are
// looked for separately, so they need not be on the same line.
TEST_P(RefusedPlist, GivesNothingAndSaysWhy) {
  LogCapture::clear();
  EXPECT_FALSE(parseParticlePlist(GetParam().xml, "bad.plist"));
  EXPECT_TRUE(logged(GetParam().logged));
  EXPECT_TRUE(logged("bad.plist"));
}

// The cases run from broken XML, through plists of the wrong shape, to a count that can't be used.
// A count that is present but unreadable is reported like a count of 0, not like a missing key.
INSTANTIATE_TEST_SUITE_P(
    Particles, RefusedPlist,
    testing::Values(
        RefusedCase{"NotXml", "<plist><dict><key>maxParticles", "not XML"},
        RefusedCase{"NoDict", "<plist version=\"1.0\"><array/></plist>", "no plist dict"},
        RefusedCase{"AtlasInstead", plist("<key>frames</key><dict/>"), "no maxParticles"},
        RefusedCase{"NoParticles", plist(real("maxParticles", 0)), "not positive"},
        RefusedCase{"UnreadableCount", plist("<key>maxParticles</key><string>many</string>"),
                    "not positive"}),
    [](const auto& p) { return std::string(p.param.name); });

class ParticleSystemTest : public testing::Test {
 protected:
  // The search path has to be set before a test loads a file by its relative name. The step of
  // zero seconds runs one frame without moving time on, so the tests count their frames from zero.
  void SetUp() override {
    Files::instance().setSearchPaths({std::string(KORVEL_TEST_DATA) + "/engine"});
    LogCapture::clear();
    scene_ = Scene::create();
    Director::getInstance()->runWithScene(scene_);
    Director::getInstance()->step(0);
  }
  // Both singletons are dropped so that the next test starts with no running scene and no cached
  // textures. The scene_ pointer must not be used after this.
  void TearDown() override {
    Director::destroyInstance();
    TextureCache::destroyInstance();
  }

  // The embers file: 20 particles living 0.25 s (80 a second), emitted for 0.5 s.
  static ParticleSystem* embers() { return ParticleSystem::create("particles/embers.plist"); }

  // Runs n separate frames, not one long one; 64 of them make one second.
  void steps(int n) {
    for (int i = 0; i < n; ++i) Director::getInstance()->step(kFrame);
  }

  // Renders the whole scene and keeps one node's commands in queue order. They are copied out
  // because the queue is local and ends with the call.
  std::vector<DrawCommand> commandsOf(const Node* owner) {
    RenderQueue q;
    Director::getInstance()->render(q);
    std::vector<DrawCommand> out;
    for (const DrawCommand& c : q.commands())
      if (c.owner == owner) out.push_back(c);
    return out;
  }

  Scene* scene_ = nullptr;
};

TEST_F(ParticleSystemTest, LoadsTheFileWithTheTextureBesideIt) {
  ParticleSystem* ps = embers();
  ASSERT_NE(ps, nullptr);
  EXPECT_EQ(ps->getTotalParticles(), 20);
  // 20 particles / 0.25 s of life = 80 a second, the rate that refills the pool once per lifespan.
  EXPECT_FLOAT_EQ(ps->getEmissionRate(), 80);
  ASSERT_NE(ps->getTexture(), nullptr);
  // Only the end of the path is compared, as the front depends on where the test data lies.
  EXPECT_NE(ps->getTexture()->getPath().find("particles/spark.png"), std::string::npos);
  EXPECT_EQ(ps->getTextureRect(), Rect(0, 0, 32, 32));
}

TEST_F(ParticleSystemTest, RefusesMissingFilesAndOtherPlists) {
  EXPECT_EQ(ParticleSystem::create("particles/none.plist"), nullptr);
  EXPECT_TRUE(logged("particles/none.plist not found"));
  EXPECT_EQ(ParticleSystem::create("armature/spark/spark0.plist"), nullptr);
  EXPECT_TRUE(logged("not a particle plist"));

  // A file asking for millions of particles gets the limit; a config doing so is refused.
  const auto huge = parseParticlePlist(plist(real("maxParticles", 5e6)), "huge.plist");
  ASSERT_TRUE(huge);
  EXPECT_EQ(huge->maxParticles, ParticleSystem::kParticleLimit);
  // Starting from a config that parsed well leaves the count as the only reason to refuse. The two
  // values tried lie just outside the allowed range of 1 to the limit.
  ParticleConfig config = *huge;
  config.maxParticles = ParticleSystem::kParticleLimit + 1;
  EXPECT_EQ(ParticleSystem::createWithConfig(config), nullptr);
  config.maxParticles = 0;
  EXPECT_EQ(ParticleSystem::createWithConfig(config), nullptr);
}

// At 80 a second, a 1/64 s frame emits 1.25 particles, and the fraction is carried over to later
// frames. The pool is full after 16 frames, just when the first particles reach the end of their
// 0.25 s.
TEST_F(ParticleSystemTest, EmitsThePoolOncePerLifespanForItsDuration) {
  ParticleSystem* ps = embers();
  scene_->addChild(ps);
  steps(8);  // 8 frames × 1.25 particles
  EXPECT_EQ(ps->getParticleCount(), 10u);
  steps(8);
  EXPECT_EQ(ps->getParticleCount(), 20u);
  // From here births replace deaths. As 1.25 a frame is not whole, the count may dip to 19 but
  // must not pass the pool size.
  for (int i = 0; i < 16; ++i) {
    steps(1);
    EXPECT_LE(ps->getParticleCount(), 20u);
    EXPECT_GE(ps->getParticleCount(), 19u);
  }
  EXPECT_FALSE(ps->isActive());  // 32 frames = the 0.5 s duration
  steps(15);
  EXPECT_GT(ps->getParticleCount(), 0u);  // the last ones live out their 16 frames
  steps(1);
  EXPECT_EQ(ps->getParticleCount(), 0u);
}

struct FinishCase {
  const char* name;
  bool autoRemove;
  float duration;
  bool active, inScene;  // after 60 frames
};

void PrintTo(const FinishCase& c, std::ostream* os) { *os << c.name; }

// Adds the parameter through WithParamInterface because the fixture already derives from
// testing::Test; TestWithParam would bring in a second copy of that base.
class ParticleFinish : public ParticleSystemTest, public testing::WithParamInterface<FinishCase> {};

TEST_P(ParticleFinish, RemovesItselfOnlyWhenAskedAndFinished) {
  const FinishCase& c = GetParam();
  // The config is copied from a system that is never added to the scene, so the cases differ from
  // the file only in duration.
  ParticleConfig config = embers()->getConfig();
  config.duration = c.duration;
  ParticleSystem* ps = ParticleSystem::createWithConfig(config);
  ps->setAutoRemoveOnFinish(c.autoRemove);
  scene_->addChild(ps);
  // Emission takes 32 frames and the last particles live 16 more, so a finite system ends at frame
  // 48. At frame 47 it must still be there, whatever the case.
  steps(47);
  EXPECT_EQ(scene_->getChildrenCount(), 1u);
  steps(13);
  EXPECT_EQ(scene_->getChildrenCount(), c.inScene ? 1u : 0u);
  // Once the scene has dropped the system the pointer may dangle, so it is used only when the
  // system should still be there.
  if (c.inScene) {
    EXPECT_EQ(ps->isActive(), c.active);
  }
  steps(10);  // the removed system is gone; frames go on
}

// A duration of -1 emits without end, so the auto-remove flag has nothing to act on and the system
// stays active.
INSTANTIATE_TEST_SUITE_P(Particles, ParticleFinish,
                         testing::Values(FinishCase{"AutoRemove", true, 0.5f, false, false},
                                         FinishCase{"KeptWhenNotAsked", false, 0.5f, false, true},
                                         FinishCase{"ForeverNeverEnds", true, -1, true, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ParticleSystemTest, StopLetsParticlesLiveOutAndResetStartsAgain) {
  ParticleSystem* ps = embers();
  scene_->addChild(ps);
  steps(8);
  ps->stopSystem();
  EXPECT_FALSE(ps->isActive());
  // The oldest particles are now 12 frames old, short of the 16 they live.
  steps(4);
  EXPECT_EQ(ps->getParticleCount(), 10u);  // none emitted, none old enough to die
  ps->resetSystem();
  EXPECT_TRUE(ps->isActive());
  EXPECT_EQ(ps->getParticleCount(), 0u);
  // Emission starts afresh: 4 frames × 1.25 = 5 particles.
  steps(4);
  EXPECT_EQ(ps->getParticleCount(), 5u);
}

TEST_F(ParticleSystemTest, DrawsEachParticleAsATintedQuadOfTheTextureRect) {
  ParticleSystem* ps = embers();
  ASSERT_TRUE(ps->setTextureWithRect("particles/spark.png", Rect(0, 0, 16, 16)));
  ps->setPosition(100, 200);
  ps->setScale(2);
  ps->setOpacity(128);
  scene_->addChild(ps);
  // One frame emits 1.25 particles: one appears and the remaining quarter waits.
  steps(1);
  ASSERT_EQ(ps->getParticleCount(), 1u);
  const auto cmds = commandsOf(ps);
  ASSERT_EQ(cmds.size(), 1u);
  const DrawCommand& c = cmds[0];
  EXPECT_EQ(c.kind, DrawCommand::Kind::Image);
  EXPECT_NE(c.image.find("particles/spark.png"), std::string::npos);
  EXPECT_EQ(c.source, Rect(0, 0, 16, 16));
  // A new particle of size 8 at the emitter, scaled twice.
  EXPECT_TRUE(c.quad[0].equals(Vec2(92, 192))) << c.quad[0].x << "," << c.quad[0].y;
  // The side is 8 × 2 = 16, so the corners lie 8 to each side of (100, 200): x from 92 to 108 and
  // y from 192 to 208.
  EXPECT_TRUE(c.quad[2].equals(Vec2(108, 208))) << c.quad[2].x << "," << c.quad[2].y;
  EXPECT_EQ(c.color, Color4B(255, 128, 0, 128));

  // Half its life later it has risen, shrunk and faded.
  steps(8);
  const auto later = commandsOf(ps);
  ASSERT_FALSE(later.empty());
  // Particles of several ages are alive by now. The highest one is picked by position, so the test
  // doesn't depend on the order of drawing.
  const DrawCommand& first = *std::max_element(
      later.begin(), later.end(),
      [](const DrawCommand& a, const DrawCommand& b) { return a.quad[0].y < b.quad[0].y; });
  EXPECT_GT(first.quad[0].y, 192);
  EXPECT_LT(first.quad[2].x - first.quad[0].x, 16);
  EXPECT_LT(first.color.a, 128);
}

TEST_F(ParticleSystemTest, RefusesATextureThatIsNotAnImage) {
  ParticleSystem* ps = embers();
  // A file that exists but holds no image and a file that is missing both give false, and neither
  // call may apply its 8 x 8 rect.
  EXPECT_FALSE(ps->setTextureWithRect("particles/embers.plist", Rect(0, 0, 8, 8)));
  EXPECT_FALSE(ps->setTextureWithRect("particles/none.png", Rect(0, 0, 8, 8)));
  ASSERT_NE(ps->getTexture(), nullptr);  // the one from the file stays
  EXPECT_EQ(ps->getTextureRect(), Rect(0, 0, 32, 32));
}

TEST_F(ParticleSystemTest, RandomnessIsItsOwnAndRepeatable) {
  ParticleConfig config = embers()->getConfig();
  config.positionVariance = Vec2(50, 20);
  config.angleVariance = 40;
  config.speedVariance = 30;
  // Notes the first roll for a seed, then seeds again with the same value. If emitting particles
  // drew from this shared generator, the later roll would differ.
  srand48(42);
  const long expected = lrand48();
  srand48(42);
  ParticleSystem* a = ParticleSystem::createWithConfig(config);
  ParticleSystem* b = ParticleSystem::createWithConfig(config);
  scene_->addChild(a);
  scene_->addChild(b);
  steps(10);
  EXPECT_EQ(lrand48(), expected);  // the game's rolls are untouched

  const auto qa = commandsOf(a), qb = commandsOf(b);
  ASSERT_EQ(qa.size(), qb.size());
  ASSERT_GT(qa.size(), 1u);
  // Guards against an empty success: the two systems would also agree if every particle sat at the
  // same point, so at least one must differ from the first.
  bool spread = false;
  for (size_t i = 0; i < qa.size(); ++i) {
    EXPECT_EQ(qa[i].quad[0], qb[i].quad[0]) << i;
    spread = spread || !(qa[i].quad[0] == qa[0].quad[0]);
  }
  EXPECT_TRUE(spread);
}

}  // namespace
}  // namespace eng
