// What the user types and clicks goes into the formula in the order it was done, whenever
// the program gets round to each: a key pressed right after a palette click follows the
// click's symbol, and a key typed before a click on the page goes where the insertion point
// was, the click taking effect after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "palette_fixture.h"

namespace kel::test {
namespace {

constexpr int kBeta = 1027;  // the palette's beta

// The captions and picture names on the page, in index order.
std::vector<std::string> placed(PaletteUser& u) {
  std::vector<std::string> out;
  for (int i = 1; i <= u.p().SymbolCount; ++i) {
    const std::string& kind = u.p().SymbolKind[static_cast<size_t>(i)];
    out.push_back(kind == "bukva" ? u.w().Label3[i].Caption.get() : kind);
  }
  return out;
}

// A started program whose user clicked on the page.
struct OnThePage : PaletteUser {
  OnThePage() {
    clickAt(screenOf(1500, 2000));
    advance(300);
  }
};

// The click on beta: pressed, let go `clickMs` later; W pressed `keyAfterMs` after the press
// and let go 12 ms after that. Wherever the program's 50 ms release check stands when the
// click comes (`phase`), the W follows the beta.
TEST(InputOrder, AKeyPressedRightAfterAPaletteClickFollowsItsSymbol) {
  for (Millis clickMs : {20, 60, 90}) {
    for (Millis keyAfterMs : {80, 100, 120}) {
      if (keyAfterMs <= clickMs) continue;
      for (Millis phase = 0; phase < 50; phase += 7) {
        SCOPED_TRACE(testing::Message() << "click " << clickMs << " ms, key " << keyAfterMs
                                        << " ms after the press, phase " << phase);
        OnThePage u;
        u.moveTo(u.over(u.button(kBeta)));
        u.advance(60 + phase);
        const Millis t0 = u.host().now();
        u.desk().userButtonDown(vk::LButton);
        u.host().at(t0 + clickMs, [&] { u.desk().userButtonUp(vk::LButton); });
        u.host().at(t0 + keyAfterMs, [&] { u.desk().userKeyDown('W'); });
        u.host().at(t0 + keyAfterMs + 12, [&] { u.desk().userKeyUp('W'); });
        u.advance(600);
        const std::vector<std::string> page = placed(u);
        ASSERT_EQ(page.size(), 2u);
        EXPECT_EQ(page[1], "w") << page[0] << " " << page[1];
      }
    }
  }
}

// Held up over the click and the key, the program gets them in one go.
TEST(InputOrder, AKeyAfterAPaletteClickWhileTheProgramIsHeldUpFollowsItsSymbol) {
  OnThePage u;
  u.moveTo(u.over(u.button(kBeta)));
  u.advance(60);
  const Millis t0 = u.host().now();
  u.host().at(t0 + 5, [&] { u.desk().userButtonDown(vk::LButton); });
  u.host().at(t0 + 65, [&] { u.desk().userButtonUp(vk::LButton); });
  u.host().at(t0 + 105, [&] { u.desk().userKeyDown('W'); });
  u.host().at(t0 + 117, [&] { u.desk().userKeyUp('W'); });
  u.host().stall(250);
  u.advance(600);
  const std::vector<std::string> page = placed(u);
  ASSERT_EQ(page.size(), 2u);
  EXPECT_EQ(page[1], "w");
}

// A key typed with the pointer resting on the palette, then a press on the page, both while
// the program is held up: the key goes behind the symbol before it, and the click sets the
// insertion point for what is typed after.
TEST(InputOrder, AKeyTypedBeforeAClickOnThePageGoesWhereTheInsertionPointWas) {
  enum class Run { OnTime, HeldUp, HeldUpTimersFirst };
  for (Run run : {Run::OnTime, Run::HeldUp, Run::HeldUpTimersFirst}) {
    // Where the program's timers stand when it is held up decides which of them come due
    // together, and in which order, when it runs again.
    for (Millis phase = 0; phase < 50; phase += 3) {
      SCOPED_TRACE(testing::Message()
                   << (run == Run::OnTime   ? "on time"
                       : run == Run::HeldUp ? "held up"
                                            : "held up, its timers before the window's events")
                   << ", phase " << phase);
      OnThePage u;
      u.typeKeys({'A'});
      u.advance(200);
      ASSERT_EQ(placed(u), std::vector<std::string>{"a"});
      const Label& a = u.w().Label3[1];
      const double behindA = a.Left + a.Width;
      u.moveTo(u.over(u.button(kBeta)));
      u.advance(100);
      // The player ticks `phase` ms later than it did, so that held up, it comes due after
      // the poll and the release check as often as before them.
      u.w().Timer1.setEnabled(false);
      u.advance(phase);
      u.w().Timer1.setEnabled(true);
      const PointPx clicked = u.screenOf(3000, 4500);
      const Millis t0 = u.host().now();
      u.host().at(t0 + 10, [&] { u.desk().userKeyDown('B'); });
      u.host().at(t0 + 22, [&] { u.desk().userKeyUp('B'); });
      u.host().at(t0 + 80, [&] { u.moveTo(clicked); });
      u.host().at(t0 + 100, [&] { u.desk().userButtonDown(vk::LButton); });
      if (run == Run::OnTime)
        u.advance(250);
      else
        u.host().stall(250, run == Run::HeldUpTimersFirst);
      // The user lets go where they pressed: the program takes the pointer from under the
      // button for nothing typed before the click.
      for (int ms = 0; ms < 60; ++ms) {
        if (u.pointer() != clicked) {
          ADD_FAILURE() << "the pointer left the click " << ms << " ms after the program ran";
          break;
        }
        u.advance(1);
      }
      u.desk().userButtonUp(vk::LButton);
      u.advance(300);
      ASSERT_EQ(placed(u), (std::vector<std::string>{"a", "b"}));
      EXPECT_DOUBLE_EQ(u.w().Label3[2].Left, behindA);
      u.typeKeys({'C'});
      u.advance(300);
      ASSERT_EQ(placed(u), (std::vector<std::string>{"a", "b", "c"}));
      EXPECT_DOUBLE_EQ(u.w().Label3[3].Left, u.p().surface.InsertXFor(clicked.x));
    }
  }
}

// Two clicks on the page with keys typed between them: the keys go where the first click
// put the insertion point, and what is typed after the second goes where it was pressed,
// also when the press of the second comes to the program (by the presses' own way, later
// than the button's state and the page's events) only after the keys and the button were
// seen, the program held up meanwhile.
TEST(InputOrder, KeysTypedBetweenTwoClicksGoWhereTheFirstPutTheInsertionPoint) {
  struct Case {
    const char* name;
    Millis reportLag;  // of the presses behind the button's state
    bool heldUp;       // the program held up over the second press
  } cases[] = {{"on time", 0, false}, {"held up", 0, true}, {"reports late", 150, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnThePage u;
    const PointPx first = u.screenOf(2000, 2500), second = u.screenOf(5000, 6000);
    u.clickAt(first);
    u.advance(400);
    u.desk().setPressReportLag(c.reportLag);
    SimHost& h = u.host();
    const Millis t0 = h.now();
    h.at(t0, [&h] { h.tap('A', 10); });
    h.at(t0 + 30, [&h] { h.tap('B', 10); });
    h.at(t0 + 50, [&u, second] { u.moveTo(second); });
    h.at(t0 + 60, [&u] { u.desk().userButtonDown(vk::LButton); });
    h.at(t0 + 200, [&u] { u.desk().userButtonUp(vk::LButton); });
    if (c.heldUp) {
      u.advance(55);
      h.stall(100, true);
    }
    u.advance(600);
    u.typeKeys({'C'});
    u.advance(400);
    ASSERT_EQ(placed(u), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_DOUBLE_EQ(u.w().Label3[1].Left, u.p().surface.InsertXFor(first.x));
    EXPECT_DOUBLE_EQ(u.w().Label3[2].Left, u.w().Label3[1].Left + u.w().Label3[1].Width);
    EXPECT_DOUBLE_EQ(u.w().Label3[3].Left, u.p().surface.InsertXFor(second.x));
  }
}

// A key held down when the user clicks on the page: a key that types something goes in
// where it was pressed, in front of the click, but holds the click no longer than until that
// press is played (the click waited for its release, 2 s later); a key that types nothing
// holds it no longer either.
TEST(InputOrder, AKeyHeldOverAClickHoldsItOnlyUntilItsPressIsPlayed) {
  struct Case {
    int key;
    std::vector<std::string> page;  // after C, typed after the click
  } cases[] = {{'A', {"b", "a", "c"}}, {vk::F1, {"b", "c"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.key);
    OnThePage u;
    u.typeKeys({'B'});
    u.advance(300);
    const Label& b = u.w().Label3[1];
    const double behindB = b.Left + b.Width;
    const PointPx clicked = u.screenOf(5000, 6000);
    u.moveTo(clicked);
    u.advance(100);
    u.desk().userKeyDown(c.key);
    u.advance(100);
    u.desk().userButtonDown(vk::LButton);
    u.advance(10);
    u.desk().userButtonUp(vk::LButton);
    u.advance(200);
    EXPECT_EQ(u.insertionPoint(), clicked) << "the click waits for the held key";
    u.advance(1800);
    u.desk().userKeyUp(c.key);
    u.advance(300);
    u.typeKeys({'C'});
    u.advance(300);
    ASSERT_EQ(placed(u), c.page);
    if (c.key == 'A') {
      EXPECT_DOUBLE_EQ(u.w().Label3[2].Left, behindB);
    }
    EXPECT_DOUBLE_EQ(u.w().Label3[u.p().SymbolCount].Left, u.p().surface.InsertXFor(clicked.x));
  }
}

}  // namespace
}  // namespace kel::test
