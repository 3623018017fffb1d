// Keys typed for the formula never work the window's own controls: a list, a check box or
// the expression line the user clicked keeps no keyboard focus once it has acted or the
// user has clicked on the page.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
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

// What a key may change besides the formula: the settings the options line keeps, the
// boxes and windows shown, and where the keyboard focus is.
struct Settings {
  std::string f8Code, f8Shift, f9Code, f9Shift, f10Code, f10Shift;
  int round, angleUnit, afterEquals;
  std::size_t boxes, shown;
  std::string focus;
  bool operator==(const Settings&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Settings& s) {
  return out << "F8 " << s.f8Code << "/" << s.f8Shift << ", F9 " << s.f9Code << "/" << s.f9Shift
             << ", F10 " << s.f10Code << "/" << s.f10Shift << ", Round " << s.round
             << ", angle unit " << s.angleUnit << ", compute after = " << s.afterEquals << ", "
             << s.boxes << " boxes, " << s.shown << " windows shown, focus on " << s.focus;
}

Settings settingsOf(ValueShown& u) {
  Program& p = u.p();
  return {p.HotkeyF8Code,
          p.HotkeyF8Shift,
          p.HotkeyF9Code,
          p.HotkeyF9Shift,
          p.HotkeyF10Code,
          p.HotkeyF10Shift,
          u.w().Check1.Value.get(),
          u.w().Gradusi.ListIndex.get(),
          u.w().Check3.Value.get(),
          u.desk().messageBoxCalls.size() + u.desk().choiceBoxCalls.size() +
              u.desk().fileDialogCalls.size(),
          u.desk().shownForms().size(),
          u.desk().focusedControl() ? u.desk().focusedControl()->Name : "nothing"};
}

// Tab and Shift+Tab, as often as a user may press them, then Space and the arrows, typed
// on the page after a click there: the focus stays parked, so none of them reaches a
// button, a check box or the angle unit's list of the window, and the letters typed after
// them still go into the formula.
TEST(KeysForTheFormula, TabNeverTakesTheFocusToTheWindowsControls) {
  struct Row {
    bool back;  // Shift+Tab
    int tabs;
  };
  std::vector<Row> rows;
  for (int k = 1; k <= 8; ++k) rows.push_back({false, k});
  for (int k = 1; k <= 4; ++k) rows.push_back({true, k});
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.back ? "Shift+Tab " : "Tab ") + std::to_string(row.tabs));
    ValueShown u;
    u.clickPage();
    ASSERT_EQ(u.desk().focusedControl(), &u.w().Command63);
    const Settings before = settingsOf(u);
    if (row.back) u.desk().userKeyDown(vk::LShift);
    for (int k = 0; k < row.tabs; ++k) u.typeKeys({vk::Tab});
    if (row.back) u.desk().userKeyUp(vk::LShift);
    u.typeKeys({vk::Space, vk::Down, vk::Up, vk::Right, vk::Left, vk::Space});
    u.advance(500);
    EXPECT_EQ(settingsOf(u), before);
    const int placed = u.p().SymbolCount;
    u.typeKeys({'X', 'Y'});
    u.advance(500);
    EXPECT_EQ(settingsOf(u), before);
    ASSERT_EQ(u.p().SymbolCount, placed + 2);
    EXPECT_EQ(u.w().Label3[placed + 1].Caption.get(), "x");
    EXPECT_EQ(u.w().Label3[placed + 2].Caption.get(), "y");
  }
}

}  // namespace
}  // namespace kel::test
