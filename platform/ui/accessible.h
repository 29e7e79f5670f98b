#pragma once
// The accessibility tree of an application, computed from its forms and controls whenever it is
// read: the application, its windows (frames, or dialogs while shown modally), their controls,
// and the cells of controls made of parts. It knows nothing of any accessibility bus; a bridge
// (platform/access) reads it and announces its changes.

#include <cstdint>
#include <string>

#include "platform/ui/accessible_types.h"

namespace kiv {

class TApplication;

// Names one object of the tree. Forms and controls are held weakly: every read checks that they
// still exist, and an object that is gone reads as defunct.
struct AccessibleRef {
  TForm* form = nullptr;        // null: the application
  TControl* control = nullptr;  // null: the window itself
  std::int32_t cell = -1;       // -1: the control itself
  bool operator==(const AccessibleRef&) const = default;
};

struct AccessibleInfo {
  TAccRole role = arPanel;
  std::string name;
  std::string description;
  TAccStates states = 0;
  TRect extents;  // in screen coordinates; empty for the application
};

class AccessibleTree {
 public:
  explicit AccessibleTree(TApplication& app) : app_(app) {}

  bool Exists(const AccessibleRef& ref) const;
  AccessibleInfo Describe(const AccessibleRef& ref) const;
  std::int32_t ChildCount(const AccessibleRef& ref) const;
  AccessibleRef Child(const AccessibleRef& ref, std::int32_t index) const;
  AccessibleRef Parent(const AccessibleRef& ref) const;
  std::int32_t IndexInParent(const AccessibleRef& ref) const;

  // Cells have one action, "click": a left press and release at the middle of the cell, which
  // raises what the pointer would. It may run a modal window, so it is queued to run at the
  // loop's next turn, and the caller gets its answer at once.
  static constexpr const char* ClickAction = "click";
  std::int32_t ActionCount(const AccessibleRef& ref) const;
  // False when the object has no such action.
  bool DoAction(const AccessibleRef& ref, std::int32_t action);
  // What the queued action runs; nothing when the object is gone, hidden or disabled by then.
  void Click(const AccessibleRef& ref);

 private:
  TApplication& app_;
};

}  // namespace kiv
