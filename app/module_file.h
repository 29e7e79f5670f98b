#pragma once
// The checks that a module passes before the dynamic loader sees it. A module runs with the
// program's rights as soon as it is loaded, so it comes only from a folder that nobody but root
// and the user can change, and the loader reads only a file that is whole and was built for this
// machine and for this program's interface.
//
// Each check opens what it checked and hands on the descriptor: the loader loads that very file
// (dlopen of /proc/self/fd/N), so nothing can be swapped in between the check and the use.
// Every refusal throws std::runtime_error with one line that names the path and the reason.

#include <string>
#include <string_view>

// A descriptor that closes itself.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd();
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  int Get() const { return fd_; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_ = -1;
};

// The folder of the running program, from the kernel (the program may be started through a link
// or by a relative path). Throws when the kernel cannot tell, as for a path longer than it
// answers: the working directory is never a stand-in.
std::string ProgramFolder();

// `relative` joined to the absolute `folder`, with "." and ".." resolved by name: `folder` must be
// free of links, as the kernel's answer for the program's folder is.
std::string JoinFolder(const std::string& folder, std::string_view relative);

// Whether a file or folder of these attributes can be changed by no one but root and the user:
// owned by one of them, and writable by neither group nor others. A folder that others may write
// passes only with the sticky bit and root as its owner (as /tmp): then nobody else can rename or
// replace what it holds, and what it holds is checked in turn. Returns the reason it fails, or
// an empty string.
std::string Untrusted(unsigned mode, unsigned owner, unsigned user);

// Opens the absolute folder `path` one component at a time from the root, following no link,
// each component checked as above. Returns an O_PATH descriptor of the folder.
UniqueFd OpenTrustedFolder(const std::string& path);

// Opens the regular file `name` of a folder opened by OpenTrustedFolder, following no link,
// checked as above. `path` names it in a refusal.
UniqueFd OpenTrustedFile(int folder, const std::string& name, const std::string& path);

// Checks that the file behind `fd` is a shared object that the loader can map whole on this
// machine: an ELF header of the program's own class, byte order and machine, every program
// header, section header and loaded segment inside the file; and that it carries the module
// note of `interface` (the version of the interface between the program and its modules, see
// module_interface.h).
void CheckModuleImage(int fd, const std::string& path, std::string_view interface);
