// A pseudo-terminal pair for the terminal tests: the test plays the user on the master side,
// the program's terminal works on the slave side.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace radview::testing {

struct Pty {
  int master = -1;
  int slave = -1;
  std::string slavePath;

  Pty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    const char* name = ptsname(master);
    if (name == nullptr) return;
    slavePath = name;
    slave = ::open(name, O_RDWR | O_NOCTTY);
  }
  ~Pty() {
    if (slave >= 0) ::close(slave);
    if (master >= 0) ::close(master);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  bool ok() const { return master >= 0 && slave >= 0; }

  termios settings() const {
    termios t{};
    tcgetattr(slave, &t);
    return t;
  }

  // What the user types.
  void type(std::string_view bytes) const {
    ASSERT_EQ(::write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // What reached the terminal's screen, until nothing more comes for `quiet`.
  std::string screenOutput(std::chrono::milliseconds quiet = std::chrono::milliseconds(50)) const {
    std::string seen;
    char chunk[4096];
    pollfd ready{master, POLLIN, 0};
    while (::poll(&ready, 1, static_cast<int>(quiet.count())) > 0) {
      ssize_t count = ::read(master, chunk, sizeof chunk);
      if (count <= 0) break;
      seen.append(chunk, static_cast<std::size_t>(count));
    }
    return seen;
  }
};

// Settings compared field by field, so that a failure names what changed.
inline void expectSameSettings(const termios& expected, const termios& actual) {
  EXPECT_EQ(expected.c_iflag, actual.c_iflag);
  EXPECT_EQ(expected.c_oflag, actual.c_oflag);
  EXPECT_EQ(expected.c_cflag, actual.c_cflag);
  EXPECT_EQ(expected.c_lflag, actual.c_lflag);
  EXPECT_EQ(0, std::memcmp(expected.c_cc, actual.c_cc, sizeof expected.c_cc));
}

}  // namespace radview::testing
