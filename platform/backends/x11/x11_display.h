#pragma once
// The connection to the X server that every window of the X11 backend shares: the atoms, the
// visual the windows and images use, MIT-SHM's availability, the two cursors and the handlers
// for the server's errors and for the connection's loss.
//
// Plain Xlib (with libXext for MIT-SHM), not XCB: Xlib brings the ICCCM helpers (size hints,
// WM_CLASS, text properties), XShmPutImage, the keysym tables and the error and I/O error hooks
// in one library that every X desktop has, and SDL's X11 driver loads it (with XCB beneath it)
// into the program anyway. Nothing else: no input method (it would load the compose table), no
// Xcursor or XRandR.

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// The platform's headers before Xlib's, whose macros (None, SyncPointer, ...) they would meet.
#include "platform/ui/input.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>

namespace kiv {

// How the red and blue bytes of a 32-bit pixel lie in the images of the chosen visual. Green is
// bits 8-15 in both, the top byte is unused; pixels are words in the machine's byte order.
class X11Image;

enum class X11PixelOrder {
  Bgrx,  // 0x00RRGGBB: the usual one
  Rgbx,  // 0x00BBGGRR: the platform's TColor itself
  // Any other TrueColor visual (16-bit 5-6-5, 30-bit 10-10-10, ...): 16- or 32-bit pixels made
  // from the channels through the visual's masks, when presented.
  Masked,
};

class X11Display {
 public:
  // Opens the display named by DISPLAY. Throws EX11Backend when there is none or when it offers
  // no TrueColor visual of 15 to 32 bits.
  X11Display();
  ~X11Display();
  X11Display(const X11Display&) = delete;
  X11Display& operator=(const X11Display&) = delete;

  ::Display* Get() const { return display_; }
  int Screen() const { return screen_; }
  ::Window Root() const { return root_; }
  Visual* GetVisual() const { return visual_; }
  int Depth() const { return depth_; }
  Colormap GetColormap() const { return colormap_; }
  X11PixelOrder PixelOrder() const { return order_; }
  int BitsPerPixel() const { return bits_per_pixel_; }  // of the images: 16 or 32
  // The pixel of a Masked visual for a colour's 8-bit channels.
  std::uint32_t MaskedPixel(std::uint32_t r, std::uint32_t g, std::uint32_t b) const {
    return red_[r] | green_[g] | blue_[b];
  }
  XContext Context() const { return context_; }

  // MIT-SHM: false when the server lacks it, when KIV_X11_NO_SHM is 1, or once attaching a
  // segment failed (a server on another machine cannot see our memory).
  bool ShmUsable() const { return shm_usable_; }
  void ShmFailed() { shm_usable_ = false; }
  int ShmCompletionType() const { return shm_completion_; }

  // Runs `attach` (which sends XShmAttach) and tells whether the server accepted it. Costs one
  // round trip, once per image.
  template <class F> bool TrySharedAttach(F attach) {
    BeginTrap();
    attach();
    return EndTrap();
  }

  // The puts sent with a completion event that has not come back yet, and the wait for them:
  // until their completions come the server may read the shared pixels. The wait lasts
  // PutsWaitLimit at most. Whoever puts with a completion sends the request at once (a present
  // flushes, as an exposure's last put does): a put left in Xlib's buffer is never answered.
  int& PutsInFlight();
  void AwaitPuts();
  static constexpr std::chrono::milliseconds PutsWaitLimit{2000};
  // Another client destroyed this window of ours: errors of requests about it are expected.
  void WindowGone(::Window w);
  // A completion came: one put fewer in flight.
  void PutCompleted();

  // The audit of X11Backend::AuditPuts: the frames in flight with a sum of their pixels, in the
  // order of their puts (and so of their completions).
  void AuditPuts() { auditing_ = true; }
  bool Auditing() const { return auditing_; }
  void FrameSent(const X11Image& image, std::vector<TRect> areas, std::uint64_t sum);
  void ImageGone(const X11Image& image);
  std::int32_t TornFrames() const { return torn_; }

  ::Cursor CursorFor(TCursor c);

  struct Atoms {
    Atom wm_protocols, wm_delete_window, net_wm_name, utf8_string, net_wm_icon, net_wm_pid,
        net_wm_window_type, net_wm_window_type_normal, net_wm_window_type_dialog, net_active_window;
  };
  const Atoms& atoms() const { return atoms_; }

 private:
  void ChooseVisual();
  void BeginTrap();
  bool EndTrap();

  ::Display* display_ = nullptr;
  int screen_ = 0;
  ::Window root_ = 0;
  Visual* visual_ = nullptr;
  int depth_ = 0;
  Colormap colormap_ = 0;
  bool own_colormap_ = false;
  X11PixelOrder order_ = X11PixelOrder::Bgrx;
  int bits_per_pixel_ = 32;
  std::array<std::uint32_t, 256> red_{}, green_{}, blue_{};
  XContext context_ = 0;
  bool shm_usable_ = false;
  int shm_completion_ = -1;
  ::Cursor arrow_ = 0;
  ::Cursor hand_ = 0;
  Atoms atoms_{};
  struct SentFrame {
    const X11Image* image;  // null once the image went
    std::vector<TRect> areas;
    std::uint64_t sum;
  };
  bool auditing_ = false;
  std::deque<SentFrame> sent_;
  std::int32_t torn_ = 0;
};

}  // namespace kiv
