#pragma once
// Whether the D-Bus session bus that the environment names accepts connections and then says
// nothing. SDL connects to that bus as it starts (input methods, the screen saver) and waits for
// its first answer without a bound, on the thread that starts it; a stopped daemon or a hostile
// socket would hold the program before its first window. The backend asks first, with a bound,
// and hides a silent bus from SDL.

#include <string_view>

namespace kiv {

// True when `address` (a D-Bus address list; its first entry counts) is a Unix socket that takes
// the connection but does not answer the authentication's first line within `bound_ms`. Any
// answer, a refused connection or an address of another kind answers false: libdbus either talks
// to it or fails at once.
bool SessionBusSilent(std::string_view address, int bound_ms);

}  // namespace kiv
