#pragma once
// What an assistive technology learns of an object: its role, its names, its states and where it
// lies. Controls describe themselves and their cells in these terms (TControl's accessibility
// interface); the accessibility tree (accessible.h) builds on them.

#include <cstdint>
#include <string>

#include "platform/graphics/types.h"

namespace kiv {

enum TAccRole : Byte {
  arApplication,
  arFrame,
  arDialog,
  arPushButton,
  arToggleButton,
  arPanel,
  arToolBar,
  arCanvas,
  arLabel  // text that is read, not drawn for its looks
};

// A set of states, as bits.
using TAccStates = std::uint32_t;
constexpr TAccStates asEnabled = 1;
constexpr TAccStates asSensitive = 2;
constexpr TAccStates asShowing = 4;
constexpr TAccStates asVisible = 8;
constexpr TAccStates asPressed = 16;
constexpr TAccStates asChecked = 32;
constexpr TAccStates asCheckable = 64;
constexpr TAccStates asSelectable = 128;
constexpr TAccStates asSelected = 256;
constexpr TAccStates asActive = 512;
constexpr TAccStates asModal = 1024;
constexpr TAccStates asDefunct = 2048;  // gone: a window destroyed, a cell taken by a new grid
constexpr TAccStates asFocusable = 4096;
constexpr TAccStates asFocused = 8192;  // the cell that keys act on, in the window that takes them

// One cell of a control, as the control describes it: `rect` in the control's coordinates.
// The tree adds what follows from the control and its window (enabled, showing, ...).
struct AccessibleCell {
  TAccRole role = arPushButton;
  std::string name;
  std::string description;
  TAccStates states = 0;  // pressed, checked, checkable, selectable, selected
  TRect rect;
};

class TControl;
class TForm;

// What the accessibility tree hears of changes, to announce them. An application has one while
// an assistive technology listens (TApplication::SetAccessibility); its controls reach it through
// their parent, and without one every notice costs one test of a pointer.
class AccessibleListener {
 public:
  virtual ~AccessibleListener() = default;
  // The stored state of a cell changed (pressed or let up, or the keyboard focus came or went);
  // its name may have changed with it.
  virtual void CellChanged(TControl& control, std::int32_t cell) = 0;
  // A new grid: cells came or went, and the others may have moved.
  virtual void CellsChanged(TControl& control) = 0;
  // The control's own name or description changed.
  virtual void TextChanged(TControl& control) = 0;
  virtual void WindowShown(TForm& form, bool shown) = 0;
  virtual void WindowActivated(TForm& form, bool active) = 0;
  // The keyboard focus of a window moved between its controls, or the window now takes keys or
  // no longer does: the controls without cells that gained or lost the focus say so.
  virtual void FocusMoved(TForm& form) = 0;
};

}  // namespace kiv
