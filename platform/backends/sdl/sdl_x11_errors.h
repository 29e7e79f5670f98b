#pragma once
// While SDL waits for events on X11 it wakes itself by sending a message to one of its windows
// over a second connection. One such message can still be on its way when the window is
// destroyed; the server then answers with BadWindow, and Xlib's default handler ends the
// program with status 1 as SDL closes that connection. This guard, alive from before SDL_Init to
// after SDL_Quit, ignores exactly that error, and reports every other one and goes on, as the
// X11 backend does, where Xlib's own handler would end the program: another client's synthetic
// events can lead SDL into requests that fail.
// It must come first: SDL keeps the handler that it finds at start and puts it back at the end,
// before it closes the connection.
// It ignores too the errors of requests about a window of the program's that another client
// destroyed: SDL goes on asking things of it until the platform lets it go, and such errors can
// come before the news of the destruction.

namespace kiv {

class X11WakeupErrors {
 public:
  // Does nothing where libX11 is not installed.
  X11WakeupErrors();
  ~X11WakeupErrors();
  X11WakeupErrors(const X11WakeupErrors&) = delete;
  X11WakeupErrors& operator=(const X11WakeupErrors&) = delete;

  // An X window of the program's: BadWindow or BadDrawable about it means that another client
  // destroyed it.
  void WindowMade(unsigned long x_window);

 private:
  void* library_ = nullptr;  // libX11, loaded ahead of SDL, which then shares it
};

}  // namespace kiv
