// What a key starts (the steps it queues itself, its after-placement step, the pointer moves
// it makes) comes before any key or click the user pressed after it, however fast they
// type: the fraction's numerator goes above its bar, an upper index covers one symbol, and
// each key typed between two Undo clicks is taken back by the second.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "palette_fixture.h"

namespace kel::test {
namespace {

constexpr int kPlus = 187, kInsert = 45, kPageDown = 34, kHome = 36, kEsc = 27;

struct Key {
  int vk;
  bool shift = false;
};

// A person typing fast: a key pressed every `gapMs`, each let go only after the next one is
// down (held 1.5 gaps); Shift goes down just before its key and up while that key is held.
void typeOverlapping(PaletteUser& u, const std::vector<Key>& keys, Millis gapMs) {
  SimHost& h = u.host();
  const Millis t0 = h.now() + 1;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const Millis at = t0 + static_cast<Millis>(i) * gapMs;
    const Key k = keys[i];
    if (k.shift) {
      h.at(at - 4, [&u] { u.desk().userKeyDown(vk::LShift); });
      h.at(at + gapMs / 2, [&u] { u.desk().userKeyUp(vk::LShift); });
    }
    h.at(at, [&u, k] { u.desk().userKeyDown(k.vk); });
    h.at(at + gapMs * 3 / 2, [&u, k] { u.desk().userKeyUp(k.vk); });
  }
  u.advance(static_cast<Millis>(keys.size()) * gapMs + 1000);
}

// The text symbol of this caption on the page (the first one).
const Label* textOf(PaletteUser& u, const std::string& caption) {
  for (int i = 1; i <= u.p().SymbolCount; ++i)
    if (u.p().SymbolKind[static_cast<size_t>(i)] == "bukva" && u.w().Label3[i].Caption == caption)
      return &u.w().Label3[i];
  return nullptr;
}

std::string captions(PaletteUser& u) {
  std::string out;
  for (int i = 1; i <= u.p().SymbolCount; ++i) {
    const Control* c = u.p().surface.SymbolElement(i);
    if (c && c->Top >= 0 && u.p().SymbolKind[static_cast<size_t>(i)] == "bukva")
      out += u.w().Label3[i].Caption.get();
  }
  return out;
}

struct OnThePage : PaletteUser {
  OnThePage() {
    clickAt(screenOf(1500, 3000));
    advance(300);
  }
};

constexpr Millis kGaps[] = {30, 40, 60};

TEST(BurstOrder, TheNumeratorTypedRightAfterInsertStandsAboveTheBar) {
  for (Millis gap : kGaps) {
    SCOPED_TRACE(testing::Message() << gap << " ms a key");
    OnThePage u;
    typeOverlapping(u, {{'X'}, {kPlus, true}, {kInsert}, {'1'}, {kPageDown}, {'2'}, {kHome}}, gap);
    const Label* one = textOf(u, "1");
    const Label* two = textOf(u, "2");
    ASSERT_TRUE(one && two) << captions(u);
    std::optional<int> bar;
    for (int i = 1; i <= u.p().SymbolCount; ++i)
      if (u.p().SymbolKind[static_cast<size_t>(i)] == "35") bar = i;
    ASSERT_TRUE(bar);
    const Image& b = u.w().Image3[*bar];
    EXPECT_LT(u.middle(*one), b.Top) << "the numerator is not above the bar";
    EXPECT_GT(u.middle(*two), b.Top + b.Height) << "the denominator is not below the bar";
    EXPECT_GE(one->Left, b.Left);
    EXPECT_LE(one->Left + one->Width, b.Left + b.Width);
  }
}

TEST(BurstOrder, AnUpperIndexCoversOnlyTheSymbolTypedRightAfterEsc) {
  for (Millis gap : kGaps) {
    SCOPED_TRACE(testing::Message() << gap << " ms a key");
    OnThePage u;
    typeOverlapping(u, {{'X'}, {kEsc}, {'2'}, {kPlus, true}, {'B'}}, gap);
    // x, 2, the plus sign's picture, b.
    ASSERT_EQ(u.p().SymbolCount, 4) << captions(u);
    std::vector<double> middles;
    for (int i = 1; i <= 4; ++i) middles.push_back(u.middle(*u.p().surface.SymbolElement(i)));
    EXPECT_LT(middles[1], middles[0] - 150) << "the 2 is not raised";
    EXPECT_NEAR(middles[2], middles[0], 15) << "the sign is not back on the line";
    EXPECT_DOUBLE_EQ(middles[3], middles[0]);
  }
}

// abc; with the pointer on Undo: click, a key 50 ms later, click 50 ms after it, a key 50 ms
// after that: abc, ab, abx, ab, aby. However the program's ticks stand when the user begins.
TEST(BurstOrder, AKeyTypedBetweenTwoUndoClicksIsTheOneTheSecondTakesBack) {
  for (Millis phase = 0; phase < 50; phase += 5) {
    SCOPED_TRACE(testing::Message() << "phase " << phase);
    OnThePage u;
    u.typeKeys({'A', 'B', 'C'});
    u.advance(300);
    ASSERT_EQ(captions(u), "abc");
    u.moveTo(u.over(u.w().Command69));
    u.advance(100 + phase);
    SimHost& h = u.host();
    const Millis t0 = h.now();
    const auto click = [&u] {
      u.desk().userButtonDown(vk::LButton);
      u.host().at(u.host().now() + 8, [&u] { u.desk().userButtonUp(vk::LButton); });
    };
    h.at(t0, click);
    h.at(t0 + 50, [&h] { h.tap('X', 10); });
    h.at(t0 + 100, click);
    h.at(t0 + 150, [&h] { h.tap('Y', 10); });
    u.advance(1000);
    EXPECT_EQ(captions(u), "aby");
  }
}

}  // namespace
}  // namespace kel::test
