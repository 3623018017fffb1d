// Keys typed for the formula never work the window's own controls: a list, a check box or
// the expression line the user clicked keeps no keyboard focus once it has acted or the
// user has clicked on the page.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "palette_fixture.h"

namespace kel::test {
namespace {

constexpr int kEquals = 187;

// A started program whose user clicked on the page and typed sin30= there: the value is
// shown, with the rounding box, the angle unit and the expression line.
struct ValueShown : PaletteUser {
  ValueShown() {
    clickAt(screenOf(1500, 2000));
    advance(200);
    typeKeys({'S', 'I', 'N', '3', '0', kEquals});
    advance(3000);
  }
  // A click on the bare page, below the formula.
  void clickPage() {
    clickAt(screenOf(3000, 4000));
    advance(200);
  }
};

struct Case {
  const char* name;
  // What the user does with the control: it has the focus afterwards, as the real
  // desktop gives it.
  std::function<void(ValueShown&)> use;
  // Whether the user clicks on the page before typing.
  bool pageClick;
  std::vector<int> keys;
  // What the control must still show.
  std::function<void(ValueShown&)> check;
};

TEST(KeysForTheFormula, NeverChangeASettingOrTheExpressionLine) {
  const auto pickDegrees = [](ValueShown& u) {
    u.moveTo(u.over(u.w().Gradusi));
    u.advance(60);
    u.desk().userPickListItem(u.w().Gradusi, 1);
    u.advance(100);
  };
  const auto stillDegrees = [](ValueShown& u) {
    EXPECT_EQ(u.w().Gradusi.ListIndex, 1);
    EXPECT_EQ(u.w().Text8.Text(), "0.5");
  };
  const auto untickCheck3 = [](ValueShown& u) {
    u.click(u.w().Check3);
    u.advance(100);
    ASSERT_EQ(u.w().Check3.Value, 0);
  };
  const Case cases[] = {
      {"Up after a click on the page", pickDegrees, true, {vk::Up}, stillDegrees},
      {"a letter with the pointer still on the list", pickDegrees, false, {'R'}, stillDegrees},
      {"a blank after a click on the page",
       untickCheck3,
       true,
       {vk::Space},
       [](ValueShown& u) { EXPECT_EQ(u.w().Check3.Value, 0); }},
      {"Round: a blank after a click on the page",
       [](ValueShown& u) {
         u.click(u.w().Check1);
         u.advance(100);
         ASSERT_EQ(u.w().Check1.Value, 0);
       },
       true,
       {vk::Space},
       [](ValueShown& u) { EXPECT_EQ(u.w().Check1.Value, 0); }},
      {"letters after a click on the page",
       [](ValueShown& u) {
         ASSERT_TRUE(u.w().Text21.Visible);
         u.click(u.w().Text21);
         u.advance(100);
       },
       true,
       {'X', 'Y'},
       [](ValueShown& u) { EXPECT_EQ(u.w().Text21.Text(), "sin30"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ValueShown u;
    ASSERT_EQ(u.w().Text8.Text(), "-0.988");
    c.use(u);
    const int before = u.p().SymbolCount;
    if (c.pageClick) u.clickPage();
    u.typeKeys(c.keys);
    u.advance(500);
    c.check(u);
    // The keys went where they were typed for: into the formula.
    if (c.keys.front() != vk::Up && c.keys.front() != vk::Space) {
      EXPECT_EQ(u.p().SymbolCount, before + static_cast<int>(c.keys.size()));
    }
  }
}

}  // namespace
}  // namespace kel::test
