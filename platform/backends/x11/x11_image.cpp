#include "platform/backends/x11/x11_image.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>
#include <new>
#include <utility>

#include "platform/backends/x11/x11_error.h"

namespace kiv {

namespace {

int HostByteOrder() {
  const std::uint16_t probe = 1;
  return *reinterpret_cast<const unsigned char*>(&probe) ? LSBFirst : MSBFirst;
}

}  // namespace

X11Image::X11Image(X11Display& x, std::int32_t width, std::int32_t height)
    : x_(x), width_(width < 1 ? 1 : width), height_(height < 1 ? 1 : height) {
  if (x_.ShmUsable() && CreateShared()) return;
  CreatePlain();
}

X11Image::~X11Image() {
  x_.ImageGone(*this);
  if (shared_) {
    // The detach follows every put of this image in the request stream, so the server has read
    // them all before it lets go of the memory.
    XShmDetach(x_.Get(), &segment_);
    image_->data = nullptr;
    XDestroyImage(image_);
    shmdt(segment_.shmaddr);
    return;
  }
  XDestroyImage(image_);  // frees the pixels too
}

bool X11Image::CreateShared() {
  ::Display* d = x_.Get();
  image_ = XShmCreateImage(d, x_.GetVisual(), unsigned(x_.Depth()), ZPixmap, nullptr, &segment_,
                           unsigned(width_), unsigned(height_));
  if (!image_) return false;
  const std::size_t bytes = std::size_t(image_->bytes_per_line) * std::size_t(height_);
  segment_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (segment_.shmid < 0) {
    XDestroyImage(image_);
    image_ = nullptr;
    return false;
  }
  segment_.shmaddr = image_->data = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
  segment_.readOnly = False;
  const bool attached = segment_.shmaddr != reinterpret_cast<char*>(-1) &&
                        x_.TrySharedAttach([&] { XShmAttach(d, &segment_); });
  // Marked for removal at once: the segment goes away with the last process attached to it, even
  // when the program is killed.
  shmctl(segment_.shmid, IPC_RMID, nullptr);
  if (!attached) {
    // The server cannot reach our memory: it runs on another machine, or in another namespace.
    if (segment_.shmaddr != reinterpret_cast<char*>(-1)) shmdt(segment_.shmaddr);
    image_->data = nullptr;
    XDestroyImage(image_);
    image_ = nullptr;
    x_.ShmFailed();
    return false;
  }
  shared_ = true;
  return true;
}

void X11Image::CreatePlain() {
  // Rows of whole 32-bit words.
  const std::int32_t stride = (width_ * (x_.BitsPerPixel() / 8) + 3) / 4 * 4;
  const std::size_t bytes = std::size_t(stride) * std::size_t(height_);
  char* pixels = static_cast<char*>(std::calloc(bytes, 1));
  if (!pixels) throw std::bad_alloc();
  image_ = XCreateImage(x_.Get(), x_.GetVisual(), unsigned(x_.Depth()), ZPixmap, 0, pixels,
                        unsigned(width_), unsigned(height_), 32, stride);
  if (!image_) {
    std::free(pixels);
    throw EX11Backend("cannot create an image of " + std::to_string(width_) + " x " +
                      std::to_string(height_));
  }
  // Written as words of this machine; Xlib swaps them on the way if the server wants the other
  // order.
  image_->byte_order = HostByteOrder();
}

void X11Image::Put(::Window window, GC gc, const TRect& area, bool last_of_frame) {
  const TRect a = Intersect(area, TRect{0, 0, width_, height_});
  if (a.IsEmpty()) return;
  ::Display* d = x_.Get();
  if (!shared_) {
    XPutImage(d, window, gc, image_, a.Left, a.Top, a.Left, a.Top, unsigned(a.Width()),
              unsigned(a.Height()));
    return;
  }
  XShmPutImage(d, window, gc, image_, a.Left, a.Top, a.Left, a.Top, unsigned(a.Width()),
               unsigned(a.Height()), last_of_frame ? True : False);
  if (x_.Auditing()) audited_.push_back(a);
  if (!last_of_frame) return;
  ++x_.PutsInFlight();
  if (x_.Auditing()) {
    const std::uint64_t sum = Sum(audited_);
    x_.FrameSent(*this, std::exchange(audited_, {}), sum);
  }
}

// FNV-1a over the pixels' bytes, row by row.
std::uint64_t X11Image::Sum(const std::vector<TRect>& areas) const {
  std::uint64_t h = 0xcbf29ce484222325u;
  const int n = BytesPerPixel();
  for (const TRect& a : areas)
    for (std::int32_t y = a.Top; y < a.Bottom; ++y)
      for (std::int32_t i = a.Left * n; i < a.Right * n; ++i)
        h = (h ^ Bytes(y)[i]) * 0x100000001b3u;
  return h;
}

}  // namespace kiv
