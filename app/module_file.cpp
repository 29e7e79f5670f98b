/*
 * Decides whether a module file may reach the dynamic loader. ProgramFolder and JoinFolder build
 * the module folder's absolute path. OpenTrustedFolder walks it from the root by descriptor,
 * checking ownership and write bits at each step through Untrusted. OpenTrustedFile opens the
 * module relative to that folder descriptor. CheckModuleImage then reads the ELF headers and the
 * interface note from that same descriptor, comparing them with the running program's own header.
 * Each step throws std::runtime_error naming the path and reason.
 */
#include "app/module_file.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "app/module_interface.h"

// The program's own ELF header, which the linker places at the start of its first segment: what
// "this machine" means for a module is what the program itself was built for.
extern "C" const ElfW(Ehdr) __ehdr_start __attribute__((visibility("hidden")));

namespace {

[[noreturn]] void Refuse(const std::string& path, const std::string& reason) {
  throw std::runtime_error(path + ": " + reason);
}

// Builds from errno as it stands, so it must be called right after the failing call, before
// anything else can change errno.
std::string SystemError(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

// fstat on the open descriptor tests the very object that was opened, not whatever the name points
// to later.
void CheckAttributes(int fd, const std::string& path, bool folder) {
  struct stat st {};
  if (fstat(fd, &st) != 0) Refuse(path, SystemError("cannot read its attributes"));
  if (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode))
    Refuse(path, folder ? "not a folder" : "not a regular file");
  const std::string why = Untrusted(st.st_mode, st.st_uid, geteuid());
  if (!why.empty()) Refuse(path, why);
}

// Reads exactly `size` bytes at `offset`, or says that the file ends before.
void ReadAt(int fd, void* to, std::size_t size, std::uint64_t offset, const std::string& path) {
  auto* bytes = static_cast<char*>(to);
  while (size > 0) {
    // pread leaves the file position alone. A short read loops for the rest, and EINTR retries.
    const ssize_t n = pread(fd, bytes, size, off_t(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Refuse(path, SystemError("cannot read it"));
    // A read of zero bytes means end of file.
    if (n == 0) Refuse(path, "cut short (the file ends inside its headers)");
    bytes += n;
    size -= std::size_t(n);
    offset += std::uint64_t(n);
  }
}

// Whether [offset, offset + count * size) lies inside a file of `file_size` bytes, without
// overflow.
bool Inside(std::uint64_t offset, std::uint64_t count, std::uint64_t size,
            std::uint64_t file_size) {
  if (offset > file_size) return false;
  // Dividing avoids overflow of count * size. For offset 64, count 3, size 56 and a 200-byte file:
  // (200 - 64) / 56 = 2, which is less than 3, so the range is outside. A size of 0 is inside
  // whenever the offset is.
  if (size != 0 && count > (file_size - offset) / size) return false;
  return true;
}

// The interface named by the module's note, or nullopt-like empty when it has none. Notes are
// padded to their segment's alignment (4, or 8 for some 64-bit notes).
std::string InterfaceNote(const std::vector<char>& notes, std::uint64_t align) {
  // For example, with pad 4, up(5) is 8, and the name "KIV" with its nul (size 4) stays 4.
  const std::size_t pad = align == 8 ? 8 : 4;
  auto up = [pad](std::size_t n) { return (n + pad - 1) / pad * pad; };
  std::size_t at = 0;
  while (notes.size() - at >= sizeof(ElfW(Nhdr))) {
    ElfW(Nhdr) header;
    std::memcpy(&header, notes.data() + at, sizeof header);
    const std::size_t name_at = at + sizeof header;
    // A note whose name or description would pass the buffer ends the search, and the empty result
    // is then refused as carrying no interface version.
    if (header.n_namesz > notes.size() - name_at) break;
    const std::size_t desc_at = name_at + up(header.n_namesz);
    if (desc_at > notes.size() || header.n_descsz > notes.size() - desc_at) break;
    // The name size must include the nul, so the name must be exactly "KIV" plus nul, and the type
    // must match too.
    if (header.n_type == kModuleNoteType && header.n_namesz == sizeof kModuleNoteName &&
        std::memcmp(notes.data() + name_at, kModuleNoteName, sizeof kModuleNoteName) == 0)
      return std::string(notes.data() + desc_at, header.n_descsz);
    at = desc_at + up(header.n_descsz);
  }
  return {};
}

// The first characters of a version read from a file, fit for a one-line message.
std::string Shown(std::string_view version) {
  std::string shown(version.substr(0, 12));
  // Spaces, control characters and non-ASCII bytes become '?', so a hostile version cannot break
  // the message's line.
  for (char& c : shown)
    if (c < 0x21 || c > 0x7E) c = '?';
  return shown;
}

}  // namespace

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) close(fd_);
}

// The self-move guard keeps the descriptor open. Otherwise the old descriptor is closed before the
// other's is taken.
UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.Release();
  }
  return *this;
}

std::string ProgramFolder() {
  std::string path(PATH_MAX, '\0');
  // readlink writes no nul and truncates silently, so a result filling the whole buffer may be cut
  // and is refused.
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
  if (n < 0)
    throw std::runtime_error(SystemError("cannot find the program's folder: /proc/self/exe"));
  if (std::size_t(n) >= path.size() || n == 0 || path[0] != '/')
    throw std::runtime_error("cannot find the program's folder: its path is too long");
  path.resize(std::size_t(n));
  // "/usr/bin/prog" gives "/usr/bin". For "/prog", rfind gives 0, which is raised to 1, giving
  // "/".
  return path.substr(0, std::max<std::size_t>(path.rfind('/'), 1));
}

// Resolves by name only. "/opt/app/bin" with "../lib/plugins" gives "/opt/app/lib/plugins", and
// ".." at the root stays at the root.
std::string JoinFolder(const std::string& folder, std::string_view relative) {
  std::vector<std::string_view> parts;
  auto add = [&parts](std::string_view text) {
    while (!text.empty()) {
      const std::size_t end = std::min(text.find('/'), text.size());
      const std::string_view part = text.substr(0, end);
      text.remove_prefix(std::min(end + 1, text.size()));
      if (part.empty() || part == ".") continue;
      if (part == "..") {
        if (!parts.empty()) parts.pop_back();
        continue;
      }
      parts.push_back(part);
    }
  };
  add(folder);
  add(relative);
  std::string joined;
  for (const std::string_view part : parts) (joined += '/') += part;
  return joined.empty() ? "/" : joined;
}

// The owner is tested first, then the root-owned sticky folder, which passes even when others can
// write. Mode 01777 owned by root passes, and 0775 owned by the user fails as "writable by its
// group".
std::string Untrusted(unsigned mode, unsigned owner, unsigned user) {
  if (owner != 0 && owner != user)
    return "owned by another user (uid " + std::to_string(owner) + ")";
  if (S_ISDIR(mode) && (mode & S_ISVTX) && owner == 0) return {};
  if (mode & S_IWOTH) return "writable by others";
  if (mode & S_IWGRP) return "writable by its group";
  return {};
}

UniqueFd OpenTrustedFolder(const std::string& path) {
  if (path.empty() || path[0] != '/') Refuse(path, "not an absolute path");
  // The root itself is checked as well, since every later step opens relative to it.
  UniqueFd folder(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (folder.Get() < 0) Refuse("/", SystemError("cannot open"));
  CheckAttributes(folder.Get(), "/", true);
  std::string walked;
  std::string_view rest = std::string_view(path).substr(1);
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find('/'), rest.size());
    const std::string part(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (part.empty() || part == ".") continue;
    // ".." is refused rather than resolved, since climbing by descriptor would leave the checked
    // chain.
    if (part == "..") Refuse(path, "names a parent folder");
    walked += "/" + part;
    UniqueFd next(
        openat(folder.Get(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (next.Get() < 0) {
      struct stat st {};
      // A link opened with O_NOFOLLOW and O_DIRECTORY fails with ENOTDIR or ELOOP. fstatat tells
      // that case apart from a plain missing or non-folder component.
      if ((errno == ENOTDIR || errno == ELOOP) &&
          fstatat(folder.Get(), part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
        Refuse(walked, "a symbolic link, which is not followed");
      Refuse(walked, SystemError("cannot open"));
    }
    CheckAttributes(next.Get(), walked, true);
    // Moving closes the previous folder's descriptor; only the deepest stays open.
    folder = std::move(next);
  }
  return folder;
}

UniqueFd OpenTrustedFile(int folder, const std::string& name, const std::string& path) {
  // O_NOFOLLOW makes a link as the last component fail with ELOOP. O_NOCTTY keeps a terminal
  // device from becoming the controlling terminal.
  UniqueFd file(openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
  if (file.Get() < 0) {
    if (errno == ELOOP) Refuse(path, "a symbolic link, which is not followed");
    Refuse(path, SystemError("cannot open"));
  }
  CheckAttributes(file.Get(), path, false);
  return file;
}

void CheckModuleImage(int fd, const std::string& path, std::string_view interface) {
  struct stat st {};
  if (fstat(fd, &st) != 0) Refuse(path, SystemError("cannot read its attributes"));
  const std::uint64_t size = std::uint64_t(st.st_size);

  const ElfW(Ehdr)& own = __ehdr_start;
  unsigned char ident[EI_NIDENT] = {};
  // The 16 identification bytes come first, so a short file or another word size gets its own
  // reason before the full header, whose layout depends on the class, is read.
  if (size < EI_NIDENT) Refuse(path, "not an ELF shared object (too short)");
  ReadAt(fd, ident, EI_NIDENT, 0, path);
  if (std::memcmp(ident, ELFMAG, SELFMAG) != 0) Refuse(path, "not an ELF shared object");
  if (ident[EI_CLASS] != own.e_ident[EI_CLASS])
    Refuse(path, ident[EI_CLASS] == ELFCLASS32 ? "built for a 32-bit machine"
                                               : "built for another word size");
  if (ident[EI_DATA] != own.e_ident[EI_DATA]) Refuse(path, "built for another byte order");
  if (size < sizeof(ElfW(Ehdr))) Refuse(path, "cut short (the file ends inside its ELF header)");
  ElfW(Ehdr) header;
  ReadAt(fd, &header, sizeof header, 0, path);
  if (header.e_machine != own.e_machine)
    Refuse(path, "built for another machine (ELF machine " + std::to_string(header.e_machine) +
                     ", this program's is " + std::to_string(own.e_machine) + ")");
  if (header.e_type != ET_DYN || header.e_version != EV_CURRENT)
    Refuse(path, "not an ELF shared object");
  // PN_XNUM means the real count lies elsewhere, so it is refused along with an entry size other
  // than this program's.
  if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0 || header.e_phnum == PN_XNUM)
    Refuse(path, "its program headers are malformed");
  if (!Inside(header.e_phoff, header.e_phnum, sizeof(ElfW(Phdr)), size))
    Refuse(path, "cut short (its program headers lie past its end)");
  if (header.e_shnum != 0) {
    if (header.e_shentsize != sizeof(ElfW(Shdr))) Refuse(path, "its section headers are malformed");
    if (!Inside(header.e_shoff, header.e_shnum, sizeof(ElfW(Shdr)), size))
      Refuse(path, "cut short (its section headers lie past its end)");
    std::vector<ElfW(Shdr)> sections(header.e_shnum);
    ReadAt(fd, sections.data(), sections.size() * sizeof(ElfW(Shdr)), header.e_shoff, path);
    // SHT_NOBITS sections, such as .bss, occupy no bytes of the file.
    for (const ElfW(Shdr) & s : sections)
      if (s.sh_type != SHT_NOBITS && !Inside(s.sh_offset, 1, s.sh_size, size))
        Refuse(path, "cut short (a section lies past its end)");
  }

  // The loader maps each loaded segment from the file: a segment that reaches past the end maps
  // pages that any access turns into SIGBUS.
  std::vector<ElfW(Phdr)> segments(header.e_phnum);
  ReadAt(fd, segments.data(), segments.size() * sizeof(ElfW(Phdr)), header.e_phoff, path);
  std::string found;
  bool loads = false;
  for (const ElfW(Phdr) & p : segments) {
    if ((p.p_type == PT_LOAD || p.p_type == PT_DYNAMIC || p.p_type == PT_NOTE) &&
        !Inside(p.p_offset, 1, p.p_filesz, size))
      Refuse(path, "cut short (a segment lies past its end)");
    if (p.p_type == PT_LOAD) {
      loads = true;
      // A loaded segment larger in the file than in memory is refused.
      if (p.p_filesz > p.p_memsz) Refuse(path, "a loaded segment is malformed");
    }
    // Only the first interface note found counts, and a note segment over 64 KiB is not read.
    if (p.p_type == PT_NOTE && found.empty() && p.p_filesz <= (1u << 16)) {
      std::vector<char> notes(p.p_filesz);
      ReadAt(fd, notes.data(), notes.size(), p.p_offset, path);
      found = InterfaceNote(notes, p.p_align);
    }
  }
  if (!loads) Refuse(path, "it has nothing to load");
  if (found.empty())
    Refuse(path,
           "states no interface version (a module of an older build?); rebuild it with "
           "this program");
  // The versions must match exactly; both are shown cut to 12 printable characters.
  if (found != interface)
    Refuse(path, "built for another version of this program (interface " + Shown(found) +
                     ", this program's is " + Shown(interface) + "); rebuild it with this program");
}
