#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace jw::ui {

class GestureRecognizer;

// Decides which one of the recognizers that saw a pointer go down gets its gesture. The
// arena of a pointer opens when it goes down, while the nodes under it add their recognizers
// (innermost first), and closes after that. A recognizer may claim the gesture (accept) or give
// up (reject) at any time; when only one is left it wins; when the pointer goes up with several
// left, the first added (innermost) wins. Event loop thread only.
class GestureArena {
 public:
  static GestureArena& instance();

  void add(std::int64_t pointer, GestureRecognizer& member);
  void close(std::int64_t pointer);
  // The pointer went up: an undecided arena is decided for its first member.
  void sweep(std::int64_t pointer);
  void accept(std::int64_t pointer, GestureRecognizer& member);
  void reject(std::int64_t pointer, GestureRecognizer& member);
  // A recognizer that goes away leaves every arena it is in.
  void forget(GestureRecognizer& member);
  bool isDecided(std::int64_t pointer) const;

 private:
  struct Arena {
    std::vector<GestureRecognizer*> members;
    GestureRecognizer* eagerWinner = nullptr;
    bool open = true;
  };
  void tryToDecide(std::int64_t pointer);
  void decide(std::int64_t pointer, GestureRecognizer* winner);

  std::unordered_map<std::int64_t, Arena> arenas_;
};

}  // namespace jw::ui
