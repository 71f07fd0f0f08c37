#include "platform/real_output_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "listing/file_system.h"
#include "platform/real_file_system.h"
#include "platform/signals.h"

namespace radview::testing {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with everything in it.
class Scratch {
 public:
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "radview-output.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~Scratch() {
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

  // The names in the folder, hidden ones included.
  std::set<std::string> names() const {
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(path_)) found.insert(entry.path().filename());
    return found;
  }

 private:
  fs::path path_;
};

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

mode_t modeOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return 0;
  return status.st_mode & 07777;
}

// The reason of the WriteFailure that writing `bytes` to `path` raises, after checking that
// it names the path; "" when nothing is raised.
std::string failureOf(const std::string& path, const std::string& bytes = "picture") {
  try {
    realOutputFiles().writeFile(path, bytes);
  } catch (const WriteFailure& failure) {
    EXPECT_EQ(failure.path(), path);
    EXPECT_EQ(std::string(failure.what()), path + ": " + failure.reason());
    return failure.reason();
  }
  return "";
}

class UmaskScope {
 public:
  explicit UmaskScope(mode_t mask) : saved_(::umask(mask)) {}
  ~UmaskScope() { ::umask(saved_); }

 private:
  mode_t saved_;
};

TEST(OutputFilesTest, ANewFileHoldsTheBytesWithTheUsualPermissions) {
  const std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  for (const mode_t mask : {022, 077, 002}) {
    SCOPED_TRACE("umask " + std::to_string(mask));
    Scratch scratch;
    UmaskScope umask(mask);
    realOutputFiles().writeFile(scratch / "picture.png", bytes);
    EXPECT_EQ(contents(scratch / "picture.png"), bytes);
    EXPECT_EQ(modeOf(scratch / "picture.png"), 0666 & ~mask);
    EXPECT_EQ(scratch.names(), std::set<std::string>{"picture.png"});
  }
}

TEST(OutputFilesTest, AnOldFileIsReplacedWholeAndKeepsItsPermissions) {
  Scratch scratch;
  const std::string target = scratch / "picture.gif";
  put(target, std::string(10000, 'o'));
  ::chmod(target.c_str(), 0640);
  struct stat before {};
  ::stat(target.c_str(), &before);

  realOutputFiles().writeFile(target, "new");
  EXPECT_EQ(contents(target), "new");
  EXPECT_EQ(modeOf(target), 0640u);
  struct stat after {};
  ::stat(target.c_str(), &after);
  EXPECT_NE(after.st_ino, before.st_ino) << "written in place, not renamed over";
  EXPECT_EQ(scratch.names(), std::set<std::string>{"picture.gif"});

  realOutputFiles().writeFile(target, "");
  EXPECT_EQ(contents(target), "");
}

TEST(OutputFilesTest, ANameWithoutAFolderIsWrittenInTheCurrentOne) {
  Scratch scratch;
  const fs::path saved = fs::current_path();
  fs::current_path(scratch.path());
  std::string reason;
  try {
    realOutputFiles().writeFile("plain.svg", "<svg/>");
  } catch (const WriteFailure& failure) {
    reason = failure.what();
  }
  fs::current_path(saved);
  EXPECT_EQ(reason, "");
  EXPECT_EQ(contents(scratch / "plain.svg"), "<svg/>");
  EXPECT_EQ(scratch.names(), std::set<std::string>{"plain.svg"});
}

// Each refused in the system's words, before anything is written, and nothing left behind.
TEST(OutputFilesTest, TargetsThatCannotBeWrittenAreReported) {
  Scratch scratch;
  fs::create_directory(scratch / "folder");
  put(scratch / "file", "kept");
  ::symlink("nowhere/at/all", (scratch / "dangling").c_str());
  struct Case {
    std::string path;
    std::string reason;
  };
  const Case kCases[] = {
      {scratch / "folder", "Is a directory"},
      {scratch / "folder/", "Is a directory"},
      {scratch / "missing/picture.png", "No such file or directory"},
      {scratch / "file/picture.png", "Not a directory"},
      {scratch / "dangling", "No such file or directory"},
      {"", "No such file or directory"},
  };
  const std::set<std::string> before = scratch.names();
  for (const Case& c : kCases) {
    EXPECT_EQ(failureOf(c.path), c.reason) << c.path;
  }
  EXPECT_EQ(scratch.names(), before);
  EXPECT_TRUE(fs::is_empty(scratch / "folder"));
  EXPECT_EQ(contents(scratch / "file"), "kept");
}

// Runs `body` in a child process and gives its wait status; the child never returns into the
// test framework.
int inChild(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

// A write that fails half-way, here at the process's file size limit (which root meets like
// anyone): the old file stays as it was, the temporary one is gone, and the process lives on to
// say so: SIGXFSZ, which ends a process at its default and at the command line's handlers,
// does not end this one.
TEST(OutputFilesTest, AFailedWriteLeavesTheOldFileAndNoTemporaryOne) {
  for (bool handlers : {false, true}) {
    SCOPED_TRACE(handlers ? "the command line's handlers" : "SIGXFSZ at its default");
    Scratch scratch;
    const std::string target = scratch / "picture.png";
    put(target, "the old picture");
    const int status = inChild([&] {
      std::optional<SignalHandlers> installed;
      if (handlers) installed.emplace(InterruptSignal::Ends);
      rlimit small{};
      ::getrlimit(RLIMIT_FSIZE, &small);
      small.rlim_cur = 4096;
      if (::setrlimit(RLIMIT_FSIZE, &small) != 0) return 2;
      const std::string reason = failureOf(target, std::string(100000, 'n'));
      return reason == "File too large" ? 0 : 3;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: another reason";
    EXPECT_EQ(contents(target), "the old picture");
    EXPECT_EQ(scratch.names(), std::set<std::string>{"picture.png"});
  }
}

// A signal that ends the command line while the file is written: the temporary file goes with
// the process, and the target is not made. The writer is stopped (SIGSTOP) as soon as its
// temporary file appears, so that the signal comes while the file is surely there; a writer
// that was done before it could be stopped is tried again.
TEST(OutputFilesTest, ASignalWhileTheFileIsWrittenLeavesNothing) {
  constexpr std::size_t kBytes = 64 << 20;
  constexpr int kTries = 20;
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGALRM}) {
    SCOPED_TRACE(sigabbrev_np(signal));
    bool caught = false;
    for (int attempt = 0; attempt < kTries && !caught; ++attempt) {
      Scratch scratch;
      const int watch = ::inotify_init1(IN_CLOEXEC);
      ASSERT_GE(watch, 0);
      ASSERT_GE(::inotify_add_watch(watch, scratch.path().c_str(), IN_CREATE), 0);
      const std::string target = scratch / "picture.png";
      const pid_t child = ::fork();
      if (child == 0) {
        rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        const SignalHandlers handlers(InterruptSignal::Ends);
        const std::string bytes(kBytes, 'p');
        failureOf(target, bytes);
        ::_exit(0);
      }
      // The first name created in the folder is the temporary file's.
      alignas(inotify_event) char events[4096];
      pollfd ready{watch, POLLIN, 0};
      const bool created =
          ::poll(&ready, 1, 20'000) == 1 && ::read(watch, events, sizeof events) > 0;
      ::kill(child, SIGSTOP);
      ::close(watch);
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
      std::set<std::string> during;
      if (WIFSTOPPED(status)) during = scratch.names();
      caught = created && during.size() == 1 && during.begin()->front() == '.';
      ::kill(child, caught ? signal : SIGKILL);
      ::kill(child, SIGCONT);
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      if (!caught) continue;
      ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
      EXPECT_EQ(WTERMSIG(status), signal);
      EXPECT_EQ(scratch.names(), std::set<std::string>{}) << "left behind";
    }
    if (!caught) GTEST_SKIP() << "the writer was never stopped while it wrote";
  }
}

// Root writes into any folder, so as root the write is tried by a child process that has
// become nobody.
TEST(OutputFilesTest, AFolderWithoutWritePermissionIsReported) {
  Scratch scratch;
  fs::create_directory(scratch / "locked");
  ::chmod(scratch.path().c_str(), 0755);
  ::chmod((scratch / "locked").c_str(), 0555);
  const std::string target = scratch / "locked/picture.png";
  if (::geteuid() != 0) {
    EXPECT_EQ(failureOf(target), "Permission denied");
  } else {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
      try {
        realOutputFiles().writeFile(target, "picture");
      } catch (const WriteFailure& failure) {
        ::_exit(failure.reason() == "Permission denied" ? 0 : 3);
      }
      ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "cannot become nobody";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: another reason, 4: written";
  }
  EXPECT_TRUE(fs::is_empty(scratch / "locked"));
}

// A link is followed: the file it points to is replaced, and the link stays a link.
TEST(OutputFilesTest, ALinkIsFollowedToItsFile) {
  Scratch scratch;
  fs::create_directory(scratch / "real");
  put(scratch / "real/picture.png", "old");
  ::symlink("real/picture.png", (scratch / "link.png").c_str());
  realOutputFiles().writeFile(scratch / "link.png", "new");
  EXPECT_TRUE(fs::is_symlink(scratch / "link.png"));
  EXPECT_EQ(contents(scratch / "real/picture.png"), "new");
  EXPECT_EQ(scratch.names(), (std::set<std::string>{"link.png", "real"}));
}

// A FIFO (like a device) is written into, not replaced: renaming over it would take it away.
TEST(OutputFilesTest, AFifoIsWrittenInPlace) {
  Scratch scratch;
  const std::string fifo = scratch / "pipe.png";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string bytes(200000, 'p');  // more than a pipe holds
  std::string received;
  std::thread reader([&] { received = contents(fifo); });
  std::string reason = failureOf(fifo, bytes);
  reader.join();
  EXPECT_EQ(reason, "");
  EXPECT_EQ(received, bytes);
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(scratch.names(), std::set<std::string>{"pipe.png"});
}

// The names a new file tries: "NAME.png", then "NAME-1.png", ... in the scratch folder.
std::function<std::string(int)> numberedNames(const Scratch& scratch) {
  return [&scratch](int copy) {
    return scratch /
           (copy == 0 ? std::string("shot.png") : "shot-" + std::to_string(copy) + ".png");
  };
}

// A new file takes the first free name and never the place of anything there: a file, a link
// (even one to nowhere), a folder.
TEST(OutputFilesTest, ANewFileTakesTheFirstFreeNameAndReplacesNothing) {
  Scratch scratch;
  UmaskScope umask(022);
  put(scratch / "shot.png", "the first");
  ::symlink("nowhere/at/all", (scratch / "shot-1.png").c_str());
  fs::create_directory(scratch / "shot-2.png");
  EXPECT_EQ(realOutputFiles().createNewFile(numberedNames(scratch), 10, "new"),
            scratch / "shot-3.png");
  EXPECT_EQ(contents(scratch / "shot-3.png"), "new");
  EXPECT_EQ(modeOf(scratch / "shot-3.png"), 0644u);
  EXPECT_EQ(contents(scratch / "shot.png"), "the first");
  EXPECT_TRUE(fs::is_symlink(scratch / "shot-1.png"));
  EXPECT_EQ(realOutputFiles().createNewFile(numberedNames(scratch), 10, "newer"),
            scratch / "shot-4.png");
  EXPECT_EQ(scratch.names(), (std::set<std::string>{"shot.png", "shot-1.png", "shot-2.png",
                                                    "shot-3.png", "shot-4.png"}));
}

TEST(OutputFilesTest, ANewFileThatFindsNoNameOrNoFolderLeavesNothing) {
  Scratch scratch;
  put(scratch / "shot.png", "a");
  put(scratch / "shot-1.png", "b");
  std::string reason;
  try {
    realOutputFiles().createNewFile(numberedNames(scratch), 2, "new");
  } catch (const WriteFailure& failure) {
    EXPECT_EQ(failure.path(), scratch / "shot.png");
    reason = failure.reason();
  }
  EXPECT_EQ(reason, "File exists");
  EXPECT_EQ(scratch.names(), (std::set<std::string>{"shot.png", "shot-1.png"}));
  EXPECT_EQ(contents(scratch / "shot.png"), "a");

  reason.clear();
  try {
    realOutputFiles().createNewFile([&](int) { return scratch / "missing/shot.png"; }, 3, "new");
  } catch (const WriteFailure& failure) {
    reason = failure.reason();
  }
  EXPECT_EQ(reason, "No such file or directory");
  EXPECT_EQ(scratch.names(), (std::set<std::string>{"shot.png", "shot-1.png"}));
}

// The listing being read is known by every path that leads to it, and by the path it was
// opened at once it has gone from there; any other file, or a new one, is not it.
TEST(OutputFilesTest, TheListingBeingReadIsToldByEveryPathToIt) {
  Scratch scratch;
  fs::create_directory(scratch / "sub");
  put(scratch / "l.png", "the listing");
  put(scratch / "other.png", "another file");
  ::symlink("l.png", (scratch / "link.png").c_str());
  ::symlink("nowhere/at/all.png", (scratch / "dangling.png").c_str());
  ::link((scratch / "l.png").c_str(), (scratch / "hard.png").c_str());
  const std::unique_ptr<ReadableFile> listing = realFileSystem().openPath(scratch / "l.png");
  const FileIdentity read = listing->identity();
  ASSERT_TRUE(read.exists);
  EXPECT_EQ(read.resolvedPath, fs::canonical(scratch / "l.png").string());

  const fs::path saved = fs::current_path();
  fs::current_path(scratch.path());
  struct Case {
    std::string path;
    bool isTheListing;
  };
  const Case kCases[] = {
      {"l.png", true},         {"./l.png", true},  {scratch / "l.png", true},
      {"sub/../l.png", true},  {"link.png", true}, {"hard.png", true},
      {"other.png", false},    {"new.png", false}, {"sub/l.png", false},
      {"dangling.png", false}, {"", false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(landsOn(realOutputFiles().identityOf(c.path), read), c.isTheListing) << c.path;
  }
  const FileIdentity fresh = realOutputFiles().identityOf("new.png");
  EXPECT_FALSE(fresh.exists);
  EXPECT_EQ(fresh.resolvedPath, fs::canonical(scratch.path()).string() + "/new.png");
  EXPECT_EQ(realOutputFiles().identityOf("dangling.png").resolvedPath, "");

  // Moved away while open: a new file at its old path would take the place it was read from.
  fs::rename("l.png", "moved.png");
  EXPECT_TRUE(landsOn(realOutputFiles().identityOf("l.png"), read));
  EXPECT_TRUE(landsOn(realOutputFiles().identityOf("moved.png"), read));
  fs::current_path(saved);
}

}  // namespace
}  // namespace radview::testing
