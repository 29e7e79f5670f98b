#pragma once
// The ATK objects of the accessibility tree: one GObject per object of the tree (application,
// window, control, cell), made on first use and kept by a cache until the object is gone. Each
// reads the tree afresh on every call; it keeps only what it last announced, to tell what
// changed.

#include <atk/atk.h>

#include <map>
#include <string>
#include <tuple>

#include "platform/ui/accessible.h"

namespace kiv {

// What an object last announced.
struct AccessNode {
  AccessibleRef ref;
  std::string name;
  std::string description;
  TAccStates states = 0;
  std::int32_t children = 0;  // the cells of a control
  bool gone = false;          // let go by the cache: defunct for good
};

class AtkObjectCache {
 public:
  explicit AtkObjectCache(AccessibleTree& tree);
  ~AtkObjectCache();
  AtkObjectCache(const AtkObjectCache&) = delete;
  AtkObjectCache& operator=(const AtkObjectCache&) = delete;

  AccessibleTree& Tree() { return tree_; }
  // The object of a ref, made if it does not exist yet; borrowed (the cache holds it).
  AtkObject* Get(const AccessibleRef& ref);
  // The object of a ref if some client has seen it, otherwise null.
  AtkObject* Find(const AccessibleRef& ref) const;
  // Lets go of an object that is gone; it reads as defunct to whoever still holds it.
  void Drop(const AccessibleRef& ref);

 private:
  using Key = std::tuple<TForm*, TControl*, std::int32_t>;
  static Key KeyOf(const AccessibleRef& r) { return {r.form, r.control, r.cell}; }
  AccessibleTree& tree_;
  std::map<Key, AtkObject*> objects_;
};

AccessNode& NodeOf(AtkObject* object);
// The ATK state set of the tree's states.
AtkStateSet* StateSetOf(TAccStates states);
// Each of the tree's states with its ATK state, for announcing changes.
struct StatePair {
  TAccStates ours;
  AtkStateType atk;
};
extern const StatePair kStatePairs[];
extern const std::size_t kStatePairCount;

}  // namespace kiv
