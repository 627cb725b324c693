#include "providers/note_order.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <numeric>

#include "text/lower_case.h"
#include "text/utf8.h"

namespace jotwell {
namespace {

// Sorts by (pinned first, then `before`) with the keys computed once per note, by
// makeKey(note, index).
template <typename Key, typename MakeKey, typename Before>
void sortByKey(std::vector<Note>& notes, MakeKey makeKey, Before before) {
  struct Entry {
    bool pinned;
    Key key;
    std::size_t index;
  };
  std::vector<Entry> entries;
  entries.reserve(notes.size());
  for (std::size_t i = 0; i < notes.size(); ++i) {
    entries.push_back(Entry{notes[i].pinned(), makeKey(notes[i], i), i});
  }
  std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    if (a.pinned != b.pinned) {
      return a.pinned;
    }
    return before(a.key, b.key);
  });
  std::vector<Note> sorted;
  sorted.reserve(notes.size());
  for (const Entry& entry : entries) {
    sorted.push_back(std::move(notes[entry.index]));
  }
  notes = std::move(sorted);
}

std::string bigEndianBytes(const std::u16string& key) {
  std::string bytes;
  bytes.reserve(2 * key.size());
  for (const char16_t unit : key) {
    bytes.push_back(static_cast<char>(unit >> 8));
    bytes.push_back(static_cast<char>(unit & 0xFF));
  }
  return bytes;
}

constexpr auto kLater = [](std::int64_t a, std::int64_t b) { return a > b; };

}  // namespace

std::u16string titleSortKey(std::string_view title) {
  std::u16string key;
  key.reserve(title.size());
  for (std::size_t pos = 0; pos < title.size();) {
    const utf8::Decoded decoded = utf8::decode(title, pos);
    pos += decoded.length;
    const char32_t c = decoded.valid ? toLowerCase(decoded.codePoint) : U'\uFFFD';
    if (c < 0x10000) {
      key.push_back(static_cast<char16_t>(c));
    } else {
      key.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      key.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
  }
  return key;
}

TitleKey TitleKey::of(const std::string& bytes) {
  TitleKey key{{}, &bytes};
  for (std::size_t i = 0; i < 8 * key.head.size(); ++i) {
    std::uint64_t& word = key.head[i / 8];
    word = (word << 8) | (i < bytes.size() ? static_cast<std::uint8_t>(bytes[i]) : 0u);
  }
  return key;
}

std::vector<TitleKey> TitleKeyCache::keysOf(const std::vector<Note>& notes) {
  // Entries are kept in place and marked by their last use, then the unused ones dropped: a
  // list that changed little then rebuilds nothing.
  const std::uint64_t use = ++uses_;
  std::size_t used = 0;
  std::vector<TitleKey> keys;
  keys.reserve(notes.size());
  for (const Note& note : notes) {
    auto held = byFields_.find(&note.fields());
    if (held == byFields_.end()) {
      held = byFields_
                 .emplace(&note.fields(),
                          Held{note, bigEndianBytes(titleSortKey(note.title())), {}, use - 1})
                 .first;
      held->second.key = TitleKey::of(held->second.bytes);
    }
    if (held->second.lastUse != use) {
      held->second.lastUse = use;
      ++used;
    }
    keys.push_back(held->second.key);
  }
  if (byFields_.size() > used) {
    std::erase_if(byFields_, [use](const auto& entry) { return entry.second.lastUse != use; });
  }
  return keys;
}

void sortNotes(std::vector<Note>& notes, SortOrder order, TitleKeyCache* titleKeys) {
  switch (order) {
    case SortOrder::updatedDesc:
      sortByKey<std::int64_t>(
          notes, [](const Note& n, std::size_t) { return n.updatedAt().microsecondsSinceEpoch(); },
          kLater);
      break;
    case SortOrder::createdDesc:
      sortByKey<std::int64_t>(
          notes, [](const Note& n, std::size_t) { return n.createdAt().microsecondsSinceEpoch(); },
          kLater);
      break;
    case SortOrder::titleAsc: {
      TitleKeyCache once;
      const auto keys = (titleKeys != nullptr ? *titleKeys : once).keysOf(notes);
      sortByKey<TitleKey>(
          notes, [&keys](const Note&, std::size_t i) { return keys[i]; },
          [](const TitleKey& a, const TitleKey& b) { return a < b; });
      break;
    }
  }
}

void sortPipelineNotes(std::vector<Note>& notes) {
  sortByKey<std::int64_t>(
      notes,
      [](const Note& n, std::size_t) { return n.pipelineAddedAt()->microsecondsSinceEpoch(); },
      kLater);
}

}  // namespace jotwell
