/*
 * Gives each node of the accessible tree a GObject that ATK and its adaptor can query: name,
 * description, role, states, parent and children, extents and a click action, each read fresh from
 * the tree through one file-level cache pointer. AtkObjectCache makes these objects on demand, one
 * per reference key, and records what each was at its making, so that later announcements carry
 * only changes. Dropping an object marks its node gone, so it answers as defunct without asking
 * the tree again. Each object owns its node from init to finalize, and the query functions expect
 * a cache to exist while ATK calls them.
 */
#include "platform/access/atk_objects.h"

#include "platform/ui/form.h"

namespace kiv {

namespace {

// Set by the cache's constructor and cleared by its destructor only when it still points at that
// cache; the query functions dereference it as they stand.
AtkObjectCache* cache = nullptr;  // the one cache, which every object reads through

}  // namespace

// Each state of the tree paired with its ATK state; StateSetOf and the bridge's announcements both
// walk this table, so a state missing here is never reported.
const StatePair kStatePairs[] = {
    {asEnabled, ATK_STATE_ENABLED},     {asSensitive, ATK_STATE_SENSITIVE},
    {asShowing, ATK_STATE_SHOWING},     {asVisible, ATK_STATE_VISIBLE},
    {asPressed, ATK_STATE_PRESSED},     {asChecked, ATK_STATE_CHECKED},
    {asCheckable, ATK_STATE_CHECKABLE}, {asSelectable, ATK_STATE_SELECTABLE},
    {asSelected, ATK_STATE_SELECTED},   {asActive, ATK_STATE_ACTIVE},
    {asModal, ATK_STATE_MODAL},         {asDefunct, ATK_STATE_DEFUNCT},
    {asFocusable, ATK_STATE_FOCUSABLE}, {asFocused, ATK_STATE_FOCUSED},
};
const std::size_t kStatePairCount = std::size(kStatePairs);

// A new set for the caller, which ref_state_set hands on to ATK; for example asEnabled | asFocused
// gives a set holding ENABLED and FOCUSED.
AtkStateSet* StateSetOf(TAccStates states) {
  AtkStateSet* set = atk_state_set_new();
  for (const StatePair& p : kStatePairs)
    if (states & p.ours) atk_state_set_add_state(set, p.atk);
  return set;
}

// ---- The GObject types ------------------------------------------------------------------------
// KivAccessible: every object of the tree, with AtkComponent (extents) and AtkAction (the cells'
// click). KivWindowAccessible adds AtkWindow, whose signals announce windows.

extern "C" {

struct KivAccessible {
  AtkObject parent_instance;
  // Made in kiv_accessible_init and deleted in Finalize; keeps the ref and the last name,
  // description, states and child count told to clients.
  AccessNode* node;
};
struct KivAccessibleClass {
  AtkObjectClass parent_class;
};
// A type of its own only so that windows implement AtkWindow; Get picks it for a ref with a form
// and no control.
struct KivWindowAccessible {
  KivAccessible parent_instance;
};
struct KivWindowAccessibleClass {
  KivAccessibleClass parent_class;
};

static void kiv_accessible_component_init(AtkComponentIface* iface);
static void kiv_accessible_action_init(AtkActionIface* iface);

G_DEFINE_TYPE_WITH_CODE(KivAccessible, kiv_accessible, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, kiv_accessible_component_init)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, kiv_accessible_action_init))

G_DEFINE_TYPE_WITH_CODE(KivWindowAccessible, kiv_window_accessible, kiv_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_WINDOW, nullptr))

}  // extern "C"

AccessNode& NodeOf(AtkObject* object) {
  return *G_TYPE_CHECK_INSTANCE_CAST(object, kiv_accessible_get_type(), KivAccessible)->node;
}

namespace {

const AccessibleRef& RefOf(AtkObject* object) { return NodeOf(object).ref; }

// A dropped object answers with DEFUNCT alone and empty strings, without asking the tree about a
// ref that may no longer exist.
AccessibleInfo InfoOf(AtkObject* object) {
  if (NodeOf(object).gone) {
    AccessibleInfo gone;
    gone.states = asDefunct;
    return gone;
  }
  return cache->Tree().Describe(RefOf(object));
}

AtkRole AtkRoleOf(TAccRole role) {
  switch (role) {
    case arApplication: return ATK_ROLE_APPLICATION;
    case arFrame: return ATK_ROLE_FRAME;
    case arDialog: return ATK_ROLE_DIALOG;
    case arPushButton: return ATK_ROLE_PUSH_BUTTON;
    case arToggleButton: return ATK_ROLE_TOGGLE_BUTTON;
    case arPanel: return ATK_ROLE_PANEL;
    case arToolBar: return ATK_ROLE_TOOL_BAR;
    case arCanvas: return ATK_ROLE_CANVAS;
    case arLabel: return ATK_ROLE_LABEL;
  }
  // Roles not listed in the switch come out as UNKNOWN.
  return ATK_ROLE_UNKNOWN;
}

// ATK hands out the strings it is given without freeing them: the node keeps the last ones read.
const gchar* GetName(AtkObject* object) {
  AccessNode& node = NodeOf(object);
  node.name = InfoOf(object).name;
  return node.name.c_str();
}

const gchar* GetDescription(AtkObject* object) {
  AccessNode& node = NodeOf(object);
  node.description = InfoOf(object).description;
  return node.description.c_str();
}

AtkRole GetRole(AtkObject* object) { return AtkRoleOf(InfoOf(object).role); }

AtkObject* GetParent(AtkObject* object) {
  const AccessibleRef& ref = RefOf(object);
  if (!ref.form || NodeOf(object).gone) return nullptr;  // the application is the root
  // The parent's ref goes through the cache, so a parent that no client has seen yet is made here.
  return cache->Get(cache->Tree().Parent(ref));
}

gint GetNChildren(AtkObject* object) { return cache->Tree().ChildCount(RefOf(object)); }

// ATK expects a new reference from ref_child, so the cached child gets one more while the cache
// keeps its own; an index outside 0 to count-1 gives null.
AtkObject* RefChild(AtkObject* object, gint index) {
  const AccessibleRef& ref = RefOf(object);
  if (index < 0 || index >= cache->Tree().ChildCount(ref)) return nullptr;
  AtkObject* child = cache->Get(cache->Tree().Child(ref, index));
  return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

gint GetIndexInParent(AtkObject* object) { return cache->Tree().IndexInParent(RefOf(object)); }

// The states read are stored too, so the bridge's next Announce counts changes from what a client
// has just seen.
AtkStateSet* RefStateSet(AtkObject* object) {
  AccessNode& node = NodeOf(object);
  node.states = InfoOf(object).states;
  return StateSetOf(node.states);
}

void Finalize(GObject* object) {
  delete G_TYPE_CHECK_INSTANCE_CAST(object, kiv_accessible_get_type(), KivAccessible)->node;
  G_OBJECT_CLASS(kiv_accessible_parent_class)->finalize(object);
}

// AtkComponent: extents on the screen, or relative to the object's window.
void GetExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                AtkCoordType coords) {
  AtkObject* object = ATK_OBJECT(component);
  TRect r = InfoOf(object).extents;
  const AccessibleRef& ref = RefOf(object);
  if (coords != ATK_XY_SCREEN && ref.form) {
    // Relative coordinates: a control at (110,220)-(150,240) on the screen, in a window at
    // (100,200), becomes (10,20)-(50,40).
    const TRect window = cache->Tree().Describe({ref.form}).extents;
    r = {r.Left - window.Left, r.Top - window.Top, r.Right - window.Left, r.Bottom - window.Top};
  }
  // The tree is in logical pixels; the screen that assistive technologies read is in device
  // pixels, Scale() of them for each logical one of the window.
  const std::int32_t scale = ref.form ? ref.form->Scale() : 1;
  // With scale 2 that rectangle becomes (20,40)-(100,80), so the width comes out as 80 and the
  // height as 40.
  if (scale != 1)
    r = {SaturatingMul(r.Left, scale), SaturatingMul(r.Top, scale), SaturatingMul(r.Right, scale),
         SaturatingMul(r.Bottom, scale)};
  if (x) *x = r.Left;
  if (y) *y = r.Top;
  if (width) *width = r.Width();
  if (height) *height = r.Height();
}

// AtkAction: the click of a cell, queued for the program's loop.
gboolean DoAction(AtkAction* action, gint i) {
  return cache->Tree().DoAction(RefOf(ATK_OBJECT(action)), i);
}

gint GetNActions(AtkAction* action) { return cache->Tree().ActionCount(RefOf(ATK_OBJECT(action))); }

const gchar* GetActionName(AtkAction* action, gint i) {
  // Only action 0 has a name, and only on an object with at least one action.
  return i == 0 && GetNActions(action) > 0 ? AccessibleTree::ClickAction : nullptr;
}

const gchar* GetActionDescription(AtkAction* action, gint i) {
  return i == 0 && GetNActions(action) > 0 ? "presses and releases the button" : nullptr;
}

}  // namespace

extern "C" {

// Every instance gets its node here, before Get sets its ref, so NodeOf never meets a missing node
// on these types.
static void kiv_accessible_init(KivAccessible* self) { self->node = new AccessNode; }

static void kiv_accessible_class_init(KivAccessibleClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = Finalize;
  AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
  atk->get_name = GetName;
  atk->get_description = GetDescription;
  atk->get_role = GetRole;
  atk->get_parent = GetParent;
  atk->get_n_children = GetNChildren;
  atk->ref_child = RefChild;
  atk->get_index_in_parent = GetIndexInParent;
  atk->ref_state_set = RefStateSet;
}

static void kiv_accessible_component_init(AtkComponentIface* iface) {
  iface->get_extents = GetExtents;
}

static void kiv_accessible_action_init(AtkActionIface* iface) {
  iface->do_action = DoAction;
  iface->get_n_actions = GetNActions;
  iface->get_name = GetActionName;
  iface->get_localized_name = GetActionName;
  iface->get_description = GetActionDescription;
}

static void kiv_window_accessible_init(KivWindowAccessible*) {}
static void kiv_window_accessible_class_init(KivWindowAccessibleClass*) {}

}  // extern "C"

// ---- The cache --------------------------------------------------------------------------------

AtkObjectCache::AtkObjectCache(AccessibleTree& tree) : tree_(tree) { cache = this; }

AtkObjectCache::~AtkObjectCache() {
  // Gives up the cache's own reference to each object; an object a client still holds lives on
  // with its node.
  for (auto& [key, object] : objects_) g_object_unref(object);
  if (cache == this) cache = nullptr;
}

AtkObject* AtkObjectCache::Get(const AccessibleRef& ref) {
  // A found object comes back first, so one ref has at most one object; the pointer is borrowed
  // and stays owned by the cache.
  if (AtkObject* found = Find(ref)) return found;
  if (!tree_.Exists(ref)) return nullptr;
  const bool window = ref.form && !ref.control;
  const GType type = window ? kiv_window_accessible_get_type() : kiv_accessible_get_type();
  auto* object = ATK_OBJECT(g_object_new(type, nullptr));
  NodeOf(object).ref = ref;
  atk_object_initialize(object, nullptr);
  // What a new object announces later is measured from what it is now.
  const AccessibleInfo info = tree_.Describe(ref);
  NodeOf(object).name = info.name;
  NodeOf(object).description = info.description;
  // Except the focus: an object made because the focus came to it still announces that.
  NodeOf(object).states = info.states & ~asFocused;
  // The starting count that CellsChanged compares against when it emits the children-changed add
  // and remove signals.
  NodeOf(object).children = tree_.ChildCount(ref);
  objects_.emplace(KeyOf(ref), object);
  return object;
}

AtkObject* AtkObjectCache::Find(const AccessibleRef& ref) const {
  const auto it = objects_.find(KeyOf(ref));
  return it == objects_.end() ? nullptr : it->second;
}

void AtkObjectCache::Drop(const AccessibleRef& ref) {
  const auto it = objects_.find(KeyOf(ref));
  if (it == objects_.end()) return;
  AtkObject* object = it->second;
  objects_.erase(it);
  // Marked gone before the DEFUNCT signal, so a client that reads the object while it is told gets
  // the defunct answer rather than a question to the tree.
  NodeOf(object).gone = true;
  atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
  // Only the cache's reference goes here; the object stays alive while anyone else still holds
  // one.
  g_object_unref(object);
}

}  // namespace kiv
