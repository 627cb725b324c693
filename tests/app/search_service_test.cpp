/*
 * Tests SearchService::filter over a fixed list of five notes: a blank query gives back the same
 * list object, and a non-blank one matches case-insensitively in titles, bodies, tags and
 * checklist entries. Matching keeps the input order and treats the trimmed query as one substring,
 * inner blanks included. The filtered list holds notes that share their fields with the input, so
 * nothing is copied.
 */
#include "services/search_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace jotwell {
namespace {

// A note with any entries becomes a checklist. Each entry's id is its position as text, so two
// entries get "0" and "1", and all entries start unticked.
Note note(std::string id, std::string title, std::string body, std::vector<std::string> tags = {},
          std::vector<std::string> entries = {}) {
  Note::Fields fields{.id = std::move(id), .title = std::move(title), .body = std::move(body)};
  fields.tags = std::move(tags);
  for (std::string& text : entries) {
    fields.items.push_back({std::to_string(fields.items.size()), std::move(text), false});
  }
  if (!fields.items.empty()) {
    fields.type = NoteType::checklist;
  }
  return Note(std::move(fields));
}

class SearchServiceTest : public ::testing::Test {
 protected:
  std::vector<std::string> idsFound(std::string_view query) const {
    std::vector<std::string> ids;
    const NoteList found = SearchService::filter(notes_, query);
    // Only the ids are collected, so a mismatch shows which notes were found and in what order.
    for (const Note& note : *found) {
      ids.push_back(note.id());
    }
    return ids;
  }

  // "plain" is built with one entry, so note() turns it into a checklist despite its id. The
  // accented title and "köln" tag test case folding beyond ASCII, and "empty" has no text at all,
  // so it can match no non-blank query.
  NoteList notes_ = std::make_shared<const std::vector<Note>>(std::vector<Note>{
      note("shopping", "Weekly SHOPPING", "", {}, {"Buy milk", "Eggs"}),
      note("recipe", "Pancakes", "buy  milk twice, then stir", {"Breakfast"}),
      note("plain", "Ideas", "Nothing to buy", {}, {"stray entry: Saturday"}),
      note("trip", "Äpfel in Köln", "Kelvin scale", {"travel", "köln"}),
      note("empty", "", ""),
  });
};

TEST_F(SearchServiceTest, ABlankQueryGivesTheSameList) {
  for (const char* query : {"", "   ", "\t\n\u3000"}) {
    // EXPECT_EQ on two shared pointers compares addresses: blank queries of spaces, tab, newline
    // and other whitespace must return the very list passed in, not an equal copy.
    EXPECT_EQ(SearchService::filter(notes_, query), notes_) << query;
  }
}

TEST_F(SearchServiceTest, MatchesTitleBodyTagsAndEntriesIgnoringCase) {
  struct Case {
    const char* query;
    std::vector<std::string> ids;
  };
  const Case cases[] = {
      {"shopping", {"shopping"}},
      {"SHOPPING", {"shopping"}},
      {"pAnCaKeS", {"recipe"}},
      {"buy", {"shopping", "recipe", "plain"}},  // entry, body, body: input order kept
      {"breakfast", {"recipe"}},                 // a tag alone
      {"eggs", {"shopping"}},                    // an entry alone
      {"saturday", {"plain"}},                   // an entry of a plain note
      {"  milk  ", {"shopping", "recipe"}},      // the query is trimmed
      {"buy milk", {"shopping"}},                // inner blanks are part of the query
      {"buy  milk", {"recipe"}},
      {"ly sh", {"shopping"}},  // across word boundaries
      {"ÄPFEL", {"trip"}},
      {"KÖLN", {"trip"}},
      {"\u212Aelvin", {"trip"}},  // the Kelvin sign lower-cases to k
      {"zebra", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(idsFound(c.query), c.ids) << c.query;
  }
}

TEST_F(SearchServiceTest, SharesTheNotesItReturns) {
  const NoteList found = SearchService::filter(notes_, "pancakes");
  ASSERT_EQ(found->size(), 1u);
  // The found note's fields sit at the same address as those of the input's second note, "recipe",
  // so the result shares the note's data. The input still has all five notes afterwards.
  EXPECT_EQ(&found->front().fields(), &(*notes_)[1].fields());
  EXPECT_EQ(notes_->size(), 5u);
}

}  // namespace
}  // namespace jotwell
