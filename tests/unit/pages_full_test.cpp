// When every place of the symbol store is taken, the first placement that finds none says so
// in one box, and what the queue still holds goes with it; after a Clear All the pages take
// symbols again, silently, and a store filled again is told again.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "editing_fixture.h"
#include "palette/palette_buttons.h"

namespace kel::test {
namespace {

constexpr const char* kFullBg =
    "Страниците са пълни: от началото или от последното изчистване са поставени 10 000 символа "
    "(броят се и изтритите, и отменените) и повече нищо не може да бъде поставено; което още "
    "чакаше да бъде написано, отпада.";
constexpr const char* kFullEn =
    "The pages are full: 10 000 symbols have been placed since the start or the last Clear All "
    "(deleted and undone ones count too), and nothing more can be placed; what was still to be "
    "typed is dropped.";
constexpr const char* kPasteBg = "\nПоставянето спря по средата: направените дотук копия остават.";
constexpr const char* kGoOnBg =
    "\nЗа да продължите, запишете страниците, изчистете всичко и заредете файла отново.";
constexpr const char* kGoOnEn =
    "\nTo go on, save the pages, then Clear All and Open the file again.";

struct Full : Editing {
  // Symbols placed until the store holds `count`, as a long day's work leaves it (they lie
  // below the typed line, one over the other). The pointer rests beside them meanwhile.
  void fillTo(int count) {
    moveTo({600, 420});
    for (int n = p().SymbolCount; n < count; ++n) {
      p().PointerX = 400;
      p().PointerY = 500;
      p().surface.PlaceTextSymbol("a", 24, false);
    }
    advance(30);
  }
  // The boxes that said the pages are full, in either language.
  std::vector<std::string> fullBoxes() {
    std::vector<std::string> out;
    for (const SimDesktop::MessageBoxCall& c : desk().messageBoxCalls)
      if (c.prompt.rfind(kFullBg, 0) == 0 || c.prompt.rfind(kFullEn, 0) == 0)
        out.push_back(c.prompt);
    return out;
  }
  // Keys typed as a typing tool types them: each tapped 12 ms, 13 ms after the one before.
  void typeBurst(const std::string& keys) {
    moveTo({600, 420});
    advance(60);
    for (char k : keys) {
      host().tap(k, 12);
      advance(13);
    }
    advance(600);
  }
  void clickPalette(int code) {
    for (const PaletteCell& cell : kPaletteCells)
      if (cell.code == code) moveTo(over(w().*cell.button));
    advance(60);
    desk().userButtonDown(vk::LButton);
    desk().userButtonUp(vk::LButton);
    advance(600);
  }
  void paste() {
    moveTo({450, 380});
    advance(60);
    host().tap(vk::F4, 40);
    advance(600);
  }
  // A click on a control of another window (a limits dialog).
  void clickIn(Form& f, const Control& c) {
    double l, t;
    absolutePosition(c, l, t);
    moveTo(
        {static_cast<int>(std::floor(singleDiv15(f.Left) + kFrameLeftPx + (l + c.Width / 2) / 15)),
         static_cast<int>(
             std::floor((f.Top + kFrameTopTw) / kTwipsPerPixel + (t + c.Height / 2) / 15))});
    advance(60);
    desk().userButtonDown(vk::LButton);
    desk().userButtonUp(vk::LButton);
    advance(600);
  }
  void clearAll() {
    moveTo(over(w().Label11));
    advance(60);
    desk().messageBoxAnswers.push_back(msgbox::Yes);
    desk().userButtonDown(vk::LButton);
    desk().userButtonUp(vk::LButton);
    advance(300);
  }
};

TEST(PagesFull, OneBoxForATypedKeyAPaletteClickAndAPasteAndNoneAfterAClearAll) {
  struct Case {
    const char* name;
    bool english;
    std::function<void(Full&)> prepare;  // on an empty store
    std::function<void(Full&)> act;
    int places;          // how many symbols the act places on an empty store
    int room;            // the places left when it comes, fewer than it needs
    std::string prompt;  // what the box says
  };
  const Case cases[] = {
      {"six keys typed in a burst", false, [](Full&) {}, [](Full& f) { f.typeBurst("ABCDEF"); }, 6,
       2, std::string(kFullBg) + kGoOnBg},
      {"a palette button clicked twice, English captions", true, [](Full&) {},
       [](Full& f) {
         f.clickPalette(1001);
         f.clickPalette(1001);
       },
       2, 1, std::string(kFullEn) + kGoOnEn},
      {"a paste of three symbols", false,
       [](Full& f) {
         f.type(kLine, {"1", "[plus]", "2"});
         f.select(1, 3);
       },
       [](Full& f) { f.paste(); }, 3, 2, std::string(kFullBg) + kPasteBg + kGoOnBg},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Full f;
    if (c.english) f.p().app.OcvetiEn();
    c.prepare(f);
    const int prepared = f.p().SymbolCount;
    f.fillTo(kMaxSymbols - c.room);

    c.act(f);
    EXPECT_EQ(f.p().SymbolCount, kMaxSymbols);
    ASSERT_EQ(f.fullBoxes().size(), 1u);
    EXPECT_EQ(f.fullBoxes()[0], c.prompt);
    EXPECT_EQ(f.desk().messageBoxCalls.back().title, "Plavetra");
    EXPECT_EQ(f.desk().messageBoxCalls.back().buttons, msgbox::OkOnly | msgbox::Exclamation);
    c.act(f);  // told once is enough while nothing can be placed
    EXPECT_EQ(f.fullBoxes().size(), 1u);

    f.clearAll();
    ASSERT_EQ(f.p().SymbolCount, 0);
    c.prepare(f);
    c.act(f);
    EXPECT_EQ(f.p().SymbolCount, prepared + c.places);
    EXPECT_EQ(f.fullBoxes().size(), 1u);

    // A placement found a place again: the next full store is told again.
    f.fillTo(kMaxSymbols - c.room);
    c.act(f);
    EXPECT_EQ(f.fullBoxes().size(), 2u);
  }
}

// The box comes while the player plays a key: what that key queues itself, what was queued
// behind it, the keys typed into the box and the key that closes it reach no page, not even
// once the store has room again; the program types on as before.
TEST(PagesFull, NothingQueuedBehindTheBoxOrTypedIntoItIsTyped) {
  Full f;
  f.fillTo(kMaxSymbols - 1);
  f.moveTo({600, 420});
  f.advance(60);
  const double lineY = f.p().PointerY;
  int boxes = 0;
  f.desk().answerMessageBox = [&f, &boxes](const std::string&, int, const std::string&) {
    ++boxes;
    // Nothing of the program runs while the box waits; the user types into it and closes it
    // with Return, let go after the box has gone.
    f.host().stall(200);
    f.desk().userKeyDown('X');
    f.desk().userKeyUp('X');
    f.host().stall(100);
    f.desk().userKeyDown(vk::Return);
    f.host().at(f.host().now() + 60, [&f] { f.desk().userKeyUp(vk::Return); });
    return msgbox::Ok;
  };
  // "A", Insert and Enter pressed one after the other and let go together, so queued
  // together: the "A" takes the last place, the fraction bar finds none. The Page Up that
  // Insert queues for its numerator and the Enter behind it would move the insertion point.
  for (int key : {int{'A'}, vk::Insert, vk::Return}) {
    f.desk().userKeyDown(key);
    f.advance(3);
  }
  for (int key : {int{'A'}, vk::Insert, vk::Return}) f.desk().userKeyUp(key);
  f.advance(600);
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(f.p().SymbolCount, kMaxSymbols);
  EXPECT_EQ(f.w().Label3[kMaxSymbols].Caption, "a");
  EXPECT_EQ(f.p().PointerY, lineY);
  f.desk().answerMessageBox = nullptr;

  f.clearAll();
  f.advance(1000);
  EXPECT_EQ(f.p().SymbolCount, 0);
  f.typeBurst("Y");
  ASSERT_EQ(f.p().SymbolCount, 1);
  EXPECT_EQ(f.w().Label3[1].Caption, "y");
  EXPECT_EQ(f.p().PointerY, lineY);
  EXPECT_EQ(f.fullBoxes().size(), 1u);
}

// The limits of an integral wait for its sign to be placed: a sign that finds no place takes
// them with its box, and they do not turn up behind the next symbol once the store has room.
TEST(PagesFull, TheLimitsOfASignWithoutAPlaceGoWithTheBox) {
  Full f;
  f.fillTo(kMaxSymbols);
  f.clickIn(f.p().Form1, f.w().Command58);
  LimitsDialogForm& d = f.p().Form4;
  ASSERT_TRUE(d.Visible);
  d.Text1.setText("1");
  d.Text2.setText("0");
  f.clickIn(d, d.Command1);
  f.advance(2000);
  EXPECT_EQ(f.fullBoxes().size(), 1u);
  EXPECT_EQ(f.p().SymbolCount, kMaxSymbols);

  f.clearAll();
  f.typeBurst("X");
  f.advance(2000);
  ASSERT_EQ(f.p().SymbolCount, 1);
  EXPECT_EQ(f.w().Label3[1].Caption, "x");
  EXPECT_EQ(f.p().BoundsQueueState, 0);
}

}  // namespace
}  // namespace kel::test
