// A page file is placed a page a second: what would store or replace the pages meanwhile
// (Save, Open, a page button, Clear All) acts on the pages as the whole file leaves them,
// never on the part placed so far.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "pages_fixture.h"

namespace kel::test {
namespace {

constexpr Millis kLoadAllMs = PageFileDesk::kLoadAllMs;

// Pages 1 to 12, two letters each (a b on page 1 ... w x on page 12): 534 bytes.
std::string twelvePages() {
  std::string text;
  for (int page = 1; page <= 12; ++page)
    for (int i = 0; i < 2; ++i)
      text += std::to_string(page) + "|" + static_cast<char>('a' + 2 * (page - 1) + i) + "|" +
              std::to_string(1500 + 300 * i) + "|900|24|False|";
  return text;
}

// The captions of each page, the page shown last.
std::array<std::vector<std::string>, 12> captionsOf(RestartDesk& f) {
  std::array<std::vector<std::string>, 12> out;
  const auto all = f.pages();
  for (size_t k = 0; k < all.size(); ++k)
    for (const Seen& s : all[k]) out[k].push_back(s.what);
  return out;
}

std::array<std::vector<std::string>, 12> twelvePagesShown() {
  std::array<std::vector<std::string>, 12> out;
  for (int k = 0; k < 12; ++k)
    out[static_cast<size_t>(k)] = {std::string(1, static_cast<char>('a' + 2 * k)),
                                   std::string(1, static_cast<char>('a' + 2 * k + 1))};
  return out;
}

TEST(LoadUnderWay, ASaveAtAnySecondOfALoadWritesEveryPage) {
  const std::string file = twelvePages();
  ASSERT_EQ(file.size(), 534u);
  for (const bool sameFile : {true, false}) {
    for (Millis at = 0; at <= 12000; at += 1000) {
      SCOPED_TRACE(std::string(sameFile ? "onto the file loaded, " : "onto another name, ") +
                   std::to_string(at) + " ms into the load");
      RestartDesk f;
      f.s.folder.write("twelve.txt", file);
      f.load(f.path("twelve.txt"), msgbox::Ok, at);
      const std::string to = sameFile ? "twelve.txt" : "saved.txt";
      f.save(f.path(to));
      EXPECT_EQ(f.s.folder.read(to), file);
      // What counts as saved is what was written: every page, now and once all is placed.
      EXPECT_FALSE(f.p().pages.PagesChanged());
      f.advance(kLoadAllMs);
      EXPECT_EQ(captionsOf(f), twelvePagesShown());
      EXPECT_FALSE(f.p().pages.PagesChanged());
      f.endUnasked();
      EXPECT_EQ(f.s.folder.read(to), file);
      EXPECT_FALSE(f.exists("Recovery.txt"));
    }
  }
}

// What else would store or replace pages meanwhile acts once the file has placed them all.
TEST(LoadUnderWay, WhatReplacesPagesDuringALoadActsOnThePagesTheWholeFileLeaves) {
  const struct {
    const char* what;
    std::function<void(RestartDesk&)> meanwhile;  // 2.5 s into the load
    std::function<void(std::array<std::vector<std::string>, 12>&)> expected;
  } cases[] = {
      {"another file opened, of pages 1 and 2",
       [](RestartDesk& f) {
         f.s.folder.write("two.txt", "1|y|1500|900|24|False|2|z|1500|900|24|False|");
         f.load(f.path("two.txt"), msgbox::Ok, 0);
       },
       [](auto& pages) {
         pages[0] = {"y"};
         pages[1] = {"z"};
       }},
      {"page 7's button clicked and a letter typed there",
       [](RestartDesk& f) {
         f.clickPage(7);
         f.text(200, 300, "q");
       },
       [](auto& pages) { pages[6].push_back("q"); }},
      {"Clear All", [](RestartDesk& f) { f.clearAll(); },
       [](auto& pages) {
         for (auto& page : pages) page.clear();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RestartDesk f;
    f.s.folder.write("twelve.txt", twelvePages());
    f.load(f.path("twelve.txt"), msgbox::Ok, 2500);
    c.meanwhile(f);
    f.advance(kLoadAllMs);
    auto expected = twelvePagesShown();
    c.expected(expected);
    EXPECT_EQ(captionsOf(f), expected);
  }
}

// Placing a file's pages moves the insertion point, never the user's pointer: resting on
// Save during a load, it stays there, and the click on Save opens the Save dialog.
TEST(LoadUnderWay, PlacingTheFileLeavesThePointerWhereTheUserHoldsIt) {
  RestartDesk f;
  f.s.folder.write("twelve.txt", twelvePages());
  f.load(f.path("twelve.txt"), msgbox::Ok, 1500);
  const PointPx onSave = f.ui().over(f.w().Command15);
  const auto noMovesSince = [&f](std::size_t first) {
    for (std::size_t i = first; i < f.desk().pointerMoves.size(); ++i)
      ADD_FAILURE() << "the program moved the pointer to " << f.desk().pointerMoves[i].x << ","
                    << f.desk().pointerMoves[i].y << " at " << f.desk().pointerMoves[i].at;
  };
  f.desk().userMovePointer(onSave.x, onSave.y);
  std::size_t movesBefore = f.desk().pointerMoves.size();
  f.advance(550);  // past the placing of page 3, 2 s into the load
  noMovesSince(movesBefore);
  f.desk().fileDialogAnswers.push_back(std::nullopt);
  f.desk().userButtonDown(vk::LButton);
  f.desk().userButtonUp(vk::LButton);
  f.advance(PageFileDesk::kSaveWalkMs);
  ASSERT_FALSE(f.desk().fileDialogCalls.empty());
  EXPECT_EQ(f.desk().fileDialogCalls.back().kind, FileDialogKind::Save);
  // The rest of the load was placed for the Save. Another load, the pointer on Open this
  // time once the dialog has closed (the window's return from its dialog takes the pointer
  // to the insertion point, as every restore does).
  f.load(f.path("twelve.txt"), msgbox::Ok, 0);
  const PointPx onOpen = f.ui().over(f.w().Command16);
  f.desk().userMovePointer(onOpen.x, onOpen.y);
  movesBefore = f.desk().pointerMoves.size();
  f.advance(kLoadAllMs);
  EXPECT_EQ(f.desk().cursorPos(), onOpen);
  noMovesSince(movesBefore);
  EXPECT_EQ(captionsOf(f), twelvePagesShown());
}

// A page button tapped quicker than the button's sampler while a large page is being placed:
// the load is finished first, and the key typed next goes on that page where its own
// insertion point is, not to a symbol the tap was taken to have clicked.
TEST(LoadUnderWay, AShortTapOnAPageButtonDuringALargeLoadTypesTheNextKeyOnThatPage) {
  RestartDesk f;
  std::string text;
  for (int i = 0; i < 9000; ++i)
    text += "1|m|" + std::to_string(600 + 300 * (i % 30)) + "|" +
            std::to_string(900 + 450 * (i / 30 % 16)) + "|24|False|";
  text += "12|p|1500|900|24|False|12|q|1800|900|24|False|";
  f.s.folder.write("large.txt", text);
  f.load(f.path("large.txt"), msgbox::Ok, 20);
  ASSERT_LT(f.p().SymbolCount, 9000) << "the load is no longer under way";
  // The user's hand is on page 12's button, and taps it between two samples of the button.
  const PointPx button = f.ui().over(f.w().Command72[11]);
  f.desk().userMovePointer(button.x, button.y);
  f.advance(60);
  f.desk().userButtonDown(vk::LButton);
  f.desk().userButtonUp(vk::LButton);
  ASSERT_EQ(f.p().pages.PageShown(), 12);
  const PointPx insertion{pixelForPointer(f.p().PointerX), pixelForPointer(f.p().PointerY)};
  f.advance(300);
  f.desk().userKeyDown('X');
  f.advance(20);
  f.desk().userKeyUp('X');
  f.advance(300);
  EXPECT_EQ(f.desk().cursorPos(), button);
  ASSERT_EQ(f.captions(), (std::vector<std::string>{"p", "q", "x"}));
  const Label& x = f.w().Label3[f.p().SymbolCount];
  EXPECT_DOUBLE_EQ(x.Left, f.p().surface.InsertXFor(insertion.x));
}

}  // namespace
}  // namespace kel::test
