/*
 * Finds grapheme-cluster and word boundaries in UTF-8 text for caret moves, deletes and word
 * selection. Each query floors its offset onto a code point, backs up to the text's start or just
 * after a line feed, and segments forward from there, so its work is bounded by the current line
 * rather than the whole text. Cluster boundaries come from GraphemeWalker, which decides each
 * break from the previous property, the next one and a little carried state; word boundaries come
 * from wordLine, which classifies one line and runs WordRules over it. The word-start searches
 * skip pieces made only of blanks.
 */
#include "platform/toolkit/widgets/editing/text_boundaries.h"

#include <vector>

#include "platform/toolkit/widgets/editing/text_boundary_properties.h"
#include "platform/toolkit/widgets/editing/utf8_offsets.h"

namespace jw::ui::text_boundaries {
namespace {

// Both rule sets always break after a line feed, so segmenting may start at the text's start or
// just after any line feed: the last such place at or before `offset`.
std::size_t safeStartAtOrBefore(std::string_view text, std::size_t offset) {
  // Nothing lies before the start.
  if (offset == 0) {
    return 0;
  }
  // Searching from offset - 1 ignores a feed at offset itself: in "ab\ncd", offset 3 finds the
  // feed at 2 and returns 3.
  const std::size_t feed = text.rfind('\n', offset - 1);
  return feed == std::string_view::npos ? 0 : feed + 1;
}

// Used only to tell pieces of blanks between words from words.
bool isBlank(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000 || c == 0xFEFF;
}

// Walks the cluster boundaries of a text from a safe start.
class GraphemeWalker {
 public:
  GraphemeWalker(std::string_view text, std::size_t start) : text_(text), pos_(start) {}

  // The next boundary after the current one; the text's size once there.
  std::size_t next() {
    // At the end it keeps returning the text's size, which is what callers stop on.
    if (pos_ >= text_.size()) {
      return text_.size();
    }
    // The first code point after a boundary is always taken, so a cluster is never empty.
    take(step());
    while (pos_ < text_.size()) {
      const std::size_t at = pos_;
      // peek does not advance; it only reads the next property for breaksBefore to compare with
      // previous_.
      const GraphemeBreak current = peek();
      if (breaksBefore(current)) {
        return at;
      }
      take(step());
    }
    return pos_;
  }

 private:
  struct Step {
    GraphemeBreak property;
    bool pictographic;
  };

  Step step() {
    const utf8::CodePoint unit = utf8::decodeAt(text_, pos_);
    pos_ += unit.length;
    const BoundaryClass& c = boundaryClassOf(unit.value);
    return {c.grapheme, c.extendedPictographic};
  }

  GraphemeBreak peek() {
    const BoundaryClass& c = boundaryClassOf(utf8::decodeAt(text_, pos_).value);
    // Kept so breaksBefore can join a pictograph that follows a joiner.
    nextPictographic_ = c.extendedPictographic;
    return c.grapheme;
  }

  void take(Step s) {
    using G = GraphemeBreak;
    // Flips on each regional indicator in a row and resets on anything else: true after the first,
    // false after the second, so indicators pair up and a third starts a new cluster.
    regionalRunOdd_ = s.property == G::regionalIndicator && !regionalRunOdd_;
    if (s.pictographic) {
      // Tracks a pictograph followed by any extenders and then a joiner, the sequence after which
      // the next pictograph stays in the cluster.
      emoji_ = Emoji::afterPictograph;
    } else if (emoji_ == Emoji::afterPictograph && s.property == G::extend) {
      emoji_ = Emoji::afterPictograph;
    } else if (emoji_ == Emoji::afterPictograph && s.property == G::zwj) {
      emoji_ = Emoji::afterJoiner;
    } else {
      emoji_ = Emoji::none;
    }
    previous_ = s.property;
  }

  bool breaksBefore(GraphemeBreak next) const {
    using G = GraphemeBreak;
    const G prev = previous_;
    // CR followed by LF stays one cluster.
    if (prev == G::cr && next == G::lf) {
      return false;
    }
    // Breaks always fall after and before control characters and line ends.
    if (prev == G::cr || prev == G::lf || prev == G::control) {
      return true;
    }
    if (next == G::cr || next == G::lf || next == G::control) {
      return true;
    }
    // Hangul jamo sequences stay together.
    if (prev == G::l && (next == G::l || next == G::v || next == G::lv || next == G::lvt)) {
      return false;
    }
    if ((prev == G::lv || prev == G::v) && (next == G::v || next == G::t)) {
      return false;
    }
    if ((prev == G::lvt || prev == G::t) && next == G::t) {
      return false;
    }
    // Extenders, joiners and spacing marks attach to what precedes them; a prepend attaches to
    // what follows it.
    if (next == G::extend || next == G::zwj || next == G::spacingMark || prev == G::prepend) {
      return false;
    }
    if (emoji_ == Emoji::afterJoiner && nextPictographic_) {
      return false;
    }
    // Joins only when the run before holds an odd number of indicators.
    if (prev == G::regionalIndicator && next == G::regionalIndicator && regionalRunOdd_) {
      return false;
    }
    return true;
  }

  enum class Emoji { none, afterPictograph, afterJoiner };

  std::string_view text_;
  std::size_t pos_;
  GraphemeBreak previous_ = GraphemeBreak::other;
  bool regionalRunOdd_ = false;
  bool nextPictographic_ = false;
  Emoji emoji_ = Emoji::none;
};

// The word boundaries of one line, from a safe start to just after the next line feed (or the
// text's end). `boundaries` are indices into the line's code points, both ends included,
// ascending; `offsets` has one entry more than `codePoints`, for the end.
struct WordLine {
  std::size_t start;
  std::size_t end;
  std::vector<std::size_t> boundaries;
  std::vector<char32_t> codePoints;
  std::vector<std::size_t> offsets;

  // Turns the b-th boundary into a byte offset.
  std::size_t boundary(std::size_t b) const { return offsets[boundaries[b]]; }
};

class WordRules {
 public:
  explicit WordRules(const std::vector<BoundaryClass>& units) : units_(units) {}

  // Needs 1 <= i < size(), since it reads the unit before i.
  bool breaksBefore(int i) const {
    using W = WordBreak;
    const W prev = word(i - 1);
    const W cur = word(i);
    if (prev == W::cr && cur == W::lf) {
      return false;
    }
    if (isLineBreak(prev) || isLineBreak(cur)) {
      return true;
    }
    // A joiner followed by a pictograph stays in one word.
    if (prev == W::zwj && units_[i].extendedPictographic) {
      return false;
    }
    if (prev == W::wSegSpace && cur == W::wSegSpace) {
      return false;
    }
    // Format, extend and joiner units never start a piece; they cling to the unit before them.
    if (isIgnorable(cur)) {
      return false;
    }
    // The rules below look past ignorable units: `before` is the significant unit before i,
    // `beforeThat` the one before that, `after` the next significant unit after i.
    const int p = attachedBefore(i - 1);
    const W before = word(p);
    const W beforeThat = p > 0 ? word(attachedBefore(p - 1)) : W::other;
    const int n = nextSignificant(i + 1);
    const W after = n < size() ? word(n) : W::other;
    const bool letter = isLetter(before);
    if (letter && isLetter(cur)) {
      return false;
    }
    // At the quote in "can't", `before` is n and `after` is t, so no break on either side of it.
    if (letter && isMidLetter(cur) && isLetter(after)) {
      return false;
    }
    if (isLetter(beforeThat) && isMidLetter(before) && isLetter(cur)) {
      return false;
    }
    if (before == W::hebrewLetter && cur == W::singleQuote) {
      return false;
    }
    if (before == W::hebrewLetter && cur == W::doubleQuote && after == W::hebrewLetter) {
      return false;
    }
    if (beforeThat == W::hebrewLetter && before == W::doubleQuote && cur == W::hebrewLetter) {
      return false;
    }
    const bool number = before == W::numeric;
    // Digits join letters and digits before them, and letters join digits before them: "a1" and
    // "1a" are each one word.
    if ((number || letter) && cur == W::numeric) {
      return false;
    }
    if (number && isLetter(cur)) {
      return false;
    }
    // Keeps "3.14" together: digit, separator, digit.
    if (beforeThat == W::numeric && isMidNumber(before) && cur == W::numeric) {
      return false;
    }
    if (number && isMidNumber(cur) && after == W::numeric) {
      return false;
    }
    if (before == W::katakana && cur == W::katakana) {
      return false;
    }
    if ((letter || number || before == W::katakana || before == W::extendNumLet) &&
        cur == W::extendNumLet) {
      return false;
    }
    if (before == W::extendNumLet && (isLetter(cur) || cur == W::numeric || cur == W::katakana)) {
      return false;
    }
    // Counts the indicators ending at p, stepping back over ignorables; a break comes only after
    // an even count, so one indicator before gives no break and two give one.
    if (before == W::regionalIndicator && cur == W::regionalIndicator) {
      int run = 0;
      for (int k = p; k >= 0 && word(k) == W::regionalIndicator;
           k = k > 0 ? attachedBefore(k - 1) : -1) {
        ++run;
      }
      return run % 2 == 0;
    }
    return true;
  }

 private:
  static bool isLineBreak(WordBreak w) {
    return w == WordBreak::cr || w == WordBreak::lf || w == WordBreak::newline;
  }
  static bool isIgnorable(WordBreak w) {
    return w == WordBreak::extend || w == WordBreak::format || w == WordBreak::zwj;
  }
  static bool isLetter(WordBreak w) {
    return w == WordBreak::aLetter || w == WordBreak::hebrewLetter;
  }
  static bool isMidLetter(WordBreak w) {
    return w == WordBreak::midLetter || w == WordBreak::midNumLet || w == WordBreak::singleQuote;
  }
  static bool isMidNumber(WordBreak w) {
    return w == WordBreak::midNum || w == WordBreak::midNumLet || w == WordBreak::singleQuote;
  }

  int size() const { return static_cast<int>(units_.size()); }
  WordBreak word(int i) const { return units_[i].word; }

  // The unit that the marks and joiners ending at `j` belong to; `j` itself when they follow
  // the line's start or a line break and so stand alone.
  int attachedBefore(int j) const {
    int k = j;
    while (k >= 0 && isIgnorable(word(k))) {
      --k;
    }
    // Ignorables with nothing significant before them on the line stand as their own unit.
    return k < 0 || isLineBreak(word(k)) ? j : k;
  }
  int nextSignificant(int j) const {
    while (j < size() && isIgnorable(word(j))) {
      ++j;
    }
    return j;
  }

  const std::vector<BoundaryClass>& units_;
};

WordLine wordLine(std::string_view text, std::size_t start) {
  const std::size_t feed = text.find('\n', start);
  // The line runs to just after the next feed, or to the text's end.
  WordLine line{start, feed == std::string_view::npos ? text.size() : feed + 1, {}, {}, {}};
  std::vector<BoundaryClass> units;
  for (std::size_t at = start; at < line.end;) {
    const utf8::CodePoint unit = utf8::decodeAt(text, at);
    units.push_back(boundaryClassOf(unit.value));
    line.codePoints.push_back(unit.value);
    line.offsets.push_back(at);
    at += unit.length;
  }
  // Extra entry so the end boundary has an offset.
  line.offsets.push_back(line.end);
  const WordRules rules(units);
  // Boundary 0 is always there; the end is added only for a non-empty line, so a piece b always
  // has b + 1 when there are units.
  line.boundaries.push_back(0);
  for (int i = 1; i < static_cast<int>(units.size()); ++i) {
    if (rules.breaksBefore(i)) {
      line.boundaries.push_back(i);
    }
  }
  if (!units.empty()) {
    line.boundaries.push_back(units.size());
  }
  return line;
}

// Whether the piece of `line` starting at its boundary `b` holds only blanks.
bool pieceIsBlank(const WordLine& line, std::size_t b) {
  for (std::size_t i = line.boundaries[b]; i < line.boundaries[b + 1]; ++i) {
    if (!isBlank(line.codePoints[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::size_t nextGrapheme(std::string_view text, std::size_t offset) {
  offset = utf8::floorToCodePoint(text, offset);
  if (offset >= text.size()) {
    return text.size();
  }
  // Walks from the safe start until the first boundary past offset.
  GraphemeWalker walker(text, safeStartAtOrBefore(text, offset));
  std::size_t boundary = walker.next();
  while (boundary <= offset) {
    boundary = walker.next();
  }
  return boundary;
}

std::size_t previousGrapheme(std::string_view text, std::size_t offset) {
  offset = utf8::floorToCodePoint(text, offset);
  if (offset == 0) {
    return 0;
  }
  // Starting from offset - 1 lets a caret just after a feed back into the line before: in
  // "ab\ncd", offset 3 walks boundaries 1, 2, 3 from 0 and returns 2.
  const std::size_t start = safeStartAtOrBefore(text, offset - 1);
  GraphemeWalker walker(text, start);
  std::size_t last = start;
  for (std::size_t b = walker.next(); b < offset; b = walker.next()) {
    last = b;
  }
  return last;
}

std::size_t graphemeCount(std::string_view text) {
  GraphemeWalker walker(text, 0);
  std::size_t count = 0;
  // Empty text gives 0; otherwise one for each boundary reached before the end.
  for (std::size_t at = 0; at < text.size(); at = walker.next()) {
    ++count;
  }
  return count;
}

std::size_t graphemePrefix(std::string_view text, std::size_t count) {
  GraphemeWalker walker(text, 0);
  std::size_t at = 0;
  // A count larger than the number of clusters stops at the text's size.
  for (; count > 0 && at < text.size(); --count) {
    at = walker.next();
  }
  return at;
}

std::size_t nextWordBoundary(std::string_view text, std::size_t offset) {
  offset = utf8::floorToCodePoint(text, offset);
  if (offset >= text.size()) {
    return text.size();
  }
  const WordLine line = wordLine(text, safeStartAtOrBefore(text, offset));
  for (std::size_t b = 0; b < line.boundaries.size(); ++b) {
    // First boundary strictly past offset.
    if (line.boundary(b) > offset) {
      return line.boundary(b);
    }
  }
  return line.end;
}

std::size_t previousWordBoundary(std::string_view text, std::size_t offset) {
  offset = utf8::floorToCodePoint(text, offset);
  if (offset == 0) {
    return 0;
  }
  const WordLine line = wordLine(text, safeStartAtOrBefore(text, offset - 1));
  std::size_t last = line.start;
  // Last boundary strictly before offset, or the line's start if none.
  for (std::size_t b = 0; b < line.boundaries.size() && line.boundary(b) < offset; ++b) {
    last = line.boundary(b);
  }
  return last;
}

TextRange wordAt(std::string_view text, std::size_t offset) {
  offset = utf8::floorToCodePoint(text, offset);
  if (text.empty()) {
    return {};
  }
  // At the end, the piece ending there is selected.
  if (offset == text.size()) {
    return {previousWordBoundary(text, offset), offset};
  }
  // Measuring the left end from one code point past offset makes a caret at a word's start select
  // that word: in "ab cd", offset 3 gives {3, 5}.
  return {previousWordBoundary(text, offset + utf8::decodeAt(text, offset).length),
          nextWordBoundary(text, offset)};
}

std::size_t nextWordStart(std::string_view text, std::size_t offset) {
  std::size_t pos = utf8::floorToCodePoint(text, offset);
  // On the first line the start must lie strictly past pos; later lines begin at a line's end, and
  // a piece starting exactly there counts.
  bool pastPos = true;
  while (pos < text.size()) {
    const WordLine line = wordLine(text, safeStartAtOrBefore(text, pos));
    // b + 1 stays in range so pieceIsBlank can read the piece's end.
    for (std::size_t b = 0; b + 1 < line.boundaries.size(); ++b) {
      const std::size_t at = line.boundary(b);
      if ((pastPos ? at > pos : at >= pos) && !pieceIsBlank(line, b)) {
        return at;
      }
    }
    // No word starts later on this line, so the search goes on from the next line.
    pos = line.end;
    pastPos = false;
  }
  return text.size();
}

std::size_t previousWordStart(std::string_view text, std::size_t offset) {
  std::size_t pos = utf8::floorToCodePoint(text, offset);
  while (pos > 0) {
    const WordLine line = wordLine(text, safeStartAtOrBefore(text, pos - 1));
    // Scans boundaries downward from the one before the end: in "ab cd" with offset 5 the
    // boundaries are 0, 2, 3, 5, and 3 is returned since "cd" is not blank.
    for (std::size_t b = line.boundaries.size() - 1; b-- > 0;) {
      if (line.boundary(b) < pos && !pieceIsBlank(line, b)) {
        return line.boundary(b);
      }
    }
    // Moving to the line's start makes the next pass begin in the line before it.
    pos = line.start;
  }
  return 0;
}

}  // namespace jw::ui::text_boundaries
