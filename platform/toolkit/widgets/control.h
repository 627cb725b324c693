#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/toolkit/foundation/key.h"

namespace jw::ui {

class Element;
class Control;

// Makes the element that shows a description of type D; defined in make_element.h, which every
// file that turns descriptions into controls includes (through widgets.h).
template <class D>
std::unique_ptr<Element> makeElement(const Control& control);

// A description of what is shown: a value of any control type (Padding, Column, NoteCard, ...)
// held immutably and shared. Descriptions are built anew at every build and are cheap to pass
// around; the toolkit matches them to the retained elements by type and key. An empty Control
// shows nothing, and is skipped in lists of children.
class Control {
 public:
  Control() = default;
  template <class D>
  requires(!std::is_same_v<std::decay_t<D>, Control>)
      Control(D description)  // NOLINT: converting, so that descriptions read as trees
      : description_(std::make_shared<const D>(std::move(description))),
        type_(&typeid(D)),
        make_(&makeElement<D>) {
    if constexpr (requires(const D& d) { d.key; }) {
      key_ = static_cast<const D*>(description_.get())->key;
    }
  }

  bool isEmpty() const { return description_ == nullptr; }
  explicit operator bool() const { return !isEmpty(); }
  const Key& key() const { return key_; }
  const std::type_info& type() const { return *type_; }
  // The control type's name without namespaces, for messages: "Padding".
  std::string name() const;

  template <class D>
  bool is() const {
    return type_ != nullptr && *type_ == typeid(D);
  }
  // The description; the caller knows its type (is<D>()).
  template <class D>
  const D& as() const {
    return *static_cast<const D*>(description_.get());
  }
  // The very same description (not an equal one).
  bool isSameAs(const Control& other) const { return description_ == other.description_; }
  // Whether an element showing `other` can show this one instead: same type, same key.
  bool matches(const Control& other) const {
    return type_ != nullptr && other.type_ != nullptr && *type_ == *other.type_ &&
           key_ == other.key_;
  }

  std::unique_ptr<Element> createElement() const;

 private:
  std::shared_ptr<const void> description_;
  const std::type_info* type_ = nullptr;
  std::unique_ptr<Element> (*make_)(const Control&) = nullptr;
  Key key_;
};

}  // namespace jw::ui
