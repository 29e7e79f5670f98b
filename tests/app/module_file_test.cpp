// The checks that a module passes before it is loaded: who may change its folder and file, and
// whether the file is a whole module of this machine and of this program's interface.

#include "app/module_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/module_interface.h"

namespace {

// The message of what `f` throws, or "" when it throws nothing.
std::string Refusal(const std::function<void()>& f) {
  // Only std::runtime_error is caught, so any other exception leaves Refusal and fails the test
  // instead of being read as a refusal.
  try {
    f();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

TEST(ModuleFolder, IsTheProgramsOwnAbsoluteFolder) {
  // The emptiness check comes first so that reading folder[0] stays in range.
  const std::string folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder[0], '/');
}

TEST(ModuleFolder, JoinsByName) {
  const struct {
    const char* folder;
    const char* relative;
    const char* joined;
  } cases[] = {
      {"/usr/bin", "../lib/arraybutton", "/usr/lib/arraybutton"},
      {"/usr/bin", "../lib/x86_64-linux-gnu/arraybutton", "/usr/lib/x86_64-linux-gnu/arraybutton"},
      {"/opt/kiv/app", "./../lib//arraybutton/", "/opt/kiv/lib/arraybutton"},
      {"/bin", "../../../lib", "/lib"},  // never above the root
      {"/", "lib", "/lib"},
  };
  // Each relative part is applied in turn: for "/opt/kiv/app" and "./../lib//arraybutton/", "." is
  // skipped, ".." drops "app", and the doubled and trailing slashes add nothing, giving
  // "/opt/kiv/lib/arraybutton"; at "/" a further ".." stays at the root.
  for (const auto& c : cases) EXPECT_EQ(JoinFolder(c.folder, c.relative), c.joined) << c.relative;
}

TEST(ModuleFolder, TrustsOnlyRootAndTheUser) {
  // The user's uid is passed in rather than read from the process, so the cases give the same
  // answers whoever runs them.
  const unsigned me = 1000, other = 1001;
  const struct {
    unsigned mode, owner;
    const char* reason;  // "" when trusted
  } cases[] = {
      {S_IFDIR | 0755, 0, ""},
      {S_IFDIR | 0700, me, ""},
      {S_IFREG | 0644, me, ""},
      {S_IFDIR | 0755, other, "owned by another user (uid 1001)"},
      {S_IFREG | 0644, other, "owned by another user (uid 1001)"},
      {S_IFDIR | 0775, me, "writable by its group"},
      {S_IFDIR | 0757, 0, "writable by others"},
      {S_IFREG | 0666, me, "writable by others"},
      {S_IFREG | 0664, 0, "writable by its group"},
      {S_IFDIR | 01777, 0, ""},                     // /tmp: nobody can replace what is in it
      {S_IFDIR | 01777, me, "writable by others"},  // the sticky bit alone, on the user's own
      {S_IFREG | 01777, 0, "writable by others"},   // a file's sticky bit means nothing
  };
  // Ownership is judged before the write bits, and root's ownership does not excuse group write
  // (0664 owned by 0 is refused); only a root-owned sticky folder passes with 0777 bits.
  for (const auto& c : cases)
    EXPECT_EQ(Untrusted(c.mode, c.owner, me), c.reason) << std::oct << c.mode << " uid " << c.owner;
}

// A private folder with a small tree in it, removed afterwards.
class ModuleTree : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the XXXXXX in place, so the name must be a writable array and not a string
    // literal.
    char name[] = "/tmp/module-tree-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    root_ = name;
  }
  // The path is single-quoted so that the shell takes it as one word.
  void TearDown() override { std::system(("rm -rf '" + root_ + "'").c_str()); }
  std::string Folder(const std::string& name, mode_t mode) {
    const std::string path = root_ + "/" + name;
    // mkdir's mode is cut by the umask and cannot set the sticky bit, so the exact mode is set
    // afterwards with chmod.
    EXPECT_EQ(mkdir(path.c_str(), 0700), 0) << path;
    EXPECT_EQ(chmod(path.c_str(), mode), 0) << path;
    return path;
  }
  std::string File(const std::string& name, mode_t mode) {
    const std::string path = root_ + "/" + name;
    // The stream creates the file with the umask applied; the chmod below gives it the exact mode
    // each case needs.
    std::ofstream(path) << "module";
    EXPECT_EQ(chmod(path.c_str(), mode), 0) << path;
    return path;
  }
  std::string root_;
};

TEST_F(ModuleTree, FolderIsRefusedWhereAnyComponentIsOpenToOthers) {
  Folder("ok", 0755);
  Folder("ok/lib", 0755);
  Folder("open", 0777);
  Folder("open/lib", 0755);
  Folder("ok/group", 0775);
  Folder("sticky", 01777);
  Folder("sticky/lib", 0755);
  ASSERT_EQ(symlink("ok", (root_ + "/link").c_str()), 0);
  const struct {
    const char* path;
    const char* refusal;  // "" when opened
  } cases[] = {
      {"ok/lib", ""},
      {"ok/./lib/", ""},
      {"sticky/lib", ""},  // root's, as /tmp is
      {"open/lib", "/open: writable by others"},
      {"ok/group", "/ok/group: writable by its group"},
      {"link/lib", "/link: a symbolic link, which is not followed"},
      {"ok/missing", "/ok/missing: cannot open: No such file or directory"},
      {"ok/../ok/lib", "names a parent folder"},
  };
  for (const auto& c : cases) {
    // A refusal names the component it stopped at, below the temporary root, so the expected texts
    // are matched with find rather than compared whole.
    const std::string refusal = Refusal([&] { OpenTrustedFolder(root_ + "/" + c.path).Get(); });
    // An empty expected text means the folder must open with no exception at all.
    if (*c.refusal == '\0')
      EXPECT_EQ(refusal, "") << c.path;
    else
      EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.path << ": " << refusal;
  }
  // Only root may chown a folder to another uid, so this case runs only then.
  if (geteuid() == 0) {
    // Root may give a folder away, as another user would own it.
    Folder("theirs", 0755);
    ASSERT_EQ(chown((root_ + "/theirs").c_str(), 4242, 4242), 0);
    EXPECT_NE(Refusal([&] {
                OpenTrustedFolder(root_ + "/theirs");
              }).find("/theirs: owned by another user (uid 4242)"),
              std::string::npos);
  }
}

TEST_F(ModuleTree, FileIsRefusedUnlessARegularFileOpenToNobodyElse) {
  File("module.so", 0644);
  File("open.so", 0666);
  Folder("folder.so", 0755);
  ASSERT_EQ(symlink("module.so", (root_ + "/link.so").c_str()), 0);
  const struct {
    const char* name;
    const char* refusal;
  } cases[] = {
      {"module.so", ""},
      {"open.so", "open.so: writable by others"},
      {"folder.so", "folder.so: not a regular file"},
      {"link.so", "link.so: a symbolic link, which is not followed"},
      {"missing.so", "missing.so: cannot open"},
  };
  // The temporary root was made by mkdtemp with mode 0700 and belongs to the user running the
  // test, so opening it must succeed before any file is checked by name inside it.
  const UniqueFd folder = OpenTrustedFolder(root_);
  for (const auto& c : cases) {
    const std::string refusal =
        Refusal([&] { OpenTrustedFile(folder.Get(), c.name, root_ + "/" + c.name); });
    if (*c.refusal == '\0')
      EXPECT_EQ(refusal, "") << c.name;
    else
      EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.name << ": " << refusal;
  }
}

// The built accessibility module, changed as a broken or foreign copy of it would be.
class ModuleImage : public ModuleTree {
 protected:
  void SetUp() override {
    ModuleTree::SetUp();
    // KIV_ACCESS_MODULE is the path of the built module, which the build supplies.
    std::ifstream in(KIV_ACCESS_MODULE, std::ios::binary);
    image_.assign(std::istreambuf_iterator<char>(in), {});
    // Larger than 8192 bytes, so each cut size in ACutShortModuleIsRefused really does shorten the
    // image.
    ASSERT_GT(image_.size(), 8192u) << KIV_ACCESS_MODULE;
  }
  // The refusal of an image, "" when it passes.
  std::string Check(const std::vector<char>& image) {
    const std::string path = root_ + "/image.so";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is reopened. The trunc flag makes each check write the whole image afresh.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(image.data(), image.size());
    const UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    return Refusal([&] { CheckModuleImage(fd.Get(), path, kModuleInterface); });
  }
  // Where the module's own interface version lies in its image.
  std::size_t VersionAt() const {
    const std::string_view all(image_.data(), image_.size());
    // Only the first occurrence is found; the altered cases below change bytes at and just before
    // that offset.
    const std::size_t at = all.find(kModuleInterface);
    EXPECT_NE(at, std::string_view::npos);
    return at;
  }
  std::vector<char> image_;
};

TEST_F(ModuleImage, AWholeModuleOfThisBuildPasses) { EXPECT_EQ(Check(image_), ""); }

TEST_F(ModuleImage, ACutShortModuleIsRefused) {
  for (const std::size_t size :
       {0ul, 16ul, 1000ul, 4096ul, 8192ul, image_.size() / 2, image_.size() - 1}) {
    // The sizes run from empty up to one byte short of the whole image, so both a missing header
    // and a missing tail are covered.
    const std::vector<char> cut(image_.begin(), image_.begin() + std::ptrdiff_t(size));
    const std::string refusal = Check(cut);
    EXPECT_TRUE(refusal.find("cut short") != std::string::npos ||
                refusal.find("too short") != std::string::npos)
        << size << " bytes: " << refusal;
  }
}

TEST_F(ModuleImage, AForeignOrAlteredModuleIsRefused) {
  // VersionAt fails the test if the interface text is absent, and the lambdas below capture its
  // offset.
  const std::size_t version = VersionAt();
  const struct {
    const char* what;
    std::function<void(std::vector<char>&)> change;
    const char* refusal;
  } cases[] = {
      {"not ELF", [](auto& i) { i[1] = 'X'; }, "not an ELF shared object"},
      {"32-bit", [](auto& i) { i[4] = 1; }, "built for a 32-bit machine"},
      {"big-endian", [](auto& i) { i[5] = i[5] == 1 ? 2 : 1; }, "built for another byte order"},
      {"another machine (AArch64)", [](auto& i) { i[18] = char(183), i[19] = 0; },
       "built for another machine (ELF machine 183"},
      {"a program, not a library", [](auto& i) { i[16] = 2, i[17] = 0; },
       "not an ELF shared object"},
      {"another interface", [version](auto& i) { i[version] = i[version] == '0' ? '1' : '0'; },
       "built for another version of this program"},
      {"no interface note", [version](auto& i) { i[version - 4] = 'X'; },
       "states no interface version"},
  };
  for (const auto& c : cases) {
    // Each change is applied to a fresh copy, so no case sees another case's alteration.
    std::vector<char> image = image_;
    c.change(image);
    const std::string refusal = Check(image);
    EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.what << ": " << refusal;
  }
}

}  // namespace
