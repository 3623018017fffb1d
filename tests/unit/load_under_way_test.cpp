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

}  // namespace
}  // namespace kel::test
