// The devices behind the COM names: a tty through termios (on a pty pair), TCP on loopback,
// the program's own pseudo-terminal, and what each does when its other end goes away.

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/serial/devices.h"
#include "platform/serial/ports.h"
#include "support/host.h"
#include "support/test_program.h"

namespace {

using core::LineControl;

// Reads what the other end has sent within a bounded wait.
std::string ReadFd(int fd, size_t want, int wait_ms = 2000) {
  std::string got;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
  while (got.size() < want && std::chrono::steady_clock::now() < deadline) {
    pollfd pfd{fd, POLLIN, 0};
    if (::poll(&pfd, 1, 50) > 0 && (pfd.revents & POLLIN)) {
      char buffer[512];
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<size_t>(n));
    }
  }
  return got;
}

// Waits (bounded) until the port has at least want bytes and reads them.
std::string ReadPort(core::SerialPort& port, size_t want) {
  std::string got;
  for (int i = 0; i < 200 && got.size() < want; ++i) {
    int n = port.BytesWaiting();
    if (n > 0)
      got += port.Read(n);
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return got;
}

bool FailsWithin(core::SerialPort& port) {
  for (int i = 0; i < 200 && !port.Failed(); ++i) {
    port.BytesWaiting();
    port.Read(100);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return port.Failed();
}

struct PtyPair {
  PtyPair() {
    char name_buffer[256] = {};
    if (::openpty(&master, &slave, name_buffer, nullptr, nullptr) == 0) name = name_buffer;
  }
  ~PtyPair() {
    if (master >= 0) ::close(master);
    if (slave >= 0) ::close(slave);
  }
  int master = -1, slave = -1;
  std::string name;
};

TEST(TtyDevice, SetsSpeedAndRawModeAndFindsNoModemLinesOnAPty) {
  PtyPair pair;
  ASSERT_FALSE(pair.name.empty());
  std::string error;
  auto port = platform::OpenTty(pair.name, 9600, error);
  ASSERT_TRUE(port) << error;
  termios tio{};
  ASSERT_EQ(::tcgetattr(pair.slave, &tio), 0);
  EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B9600));
  EXPECT_EQ(::cfgetispeed(&tio), static_cast<speed_t>(B9600));
  EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(tio.c_oflag & OPOST, 0u);
  EXPECT_EQ(tio.c_iflag & (ICRNL | IXON | IXOFF), 0u);
  EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
  EXPECT_NE(tio.c_cflag & CLOCAL, 0u);
  // A pty has no modem lines: that is reported, not treated as a failure.
  EXPECT_EQ(port->SetDtr(false), LineControl::Unsupported);
  EXPECT_EQ(port->SetRts(true), LineControl::Unsupported);
  EXPECT_FALSE(port->Failed());

  EXPECT_TRUE(port->Write("MYCALL N0CALL\r"));
  EXPECT_EQ(ReadFd(pair.master, 14), "MYCALL N0CALL\r");  // no line-end translation
  ASSERT_EQ(::write(pair.master, "cmd:\r\n", 6), 6);
  EXPECT_EQ(ReadPort(*port, 6), "cmd:\r\n");
  EXPECT_EQ(port->BytesWaiting(), 0);
  EXPECT_EQ(port->Read(10), "");  // nothing waiting: no wait either
}

TEST(TtyDevice, HangUpOfTheOtherEndFailsThePort) {
  PtyPair pair;
  std::string error;
  auto port = platform::OpenTty(pair.name, 4800, error);
  ASSERT_TRUE(port) << error;
  ::close(pair.master);
  pair.master = -1;
  EXPECT_TRUE(FailsWithin(*port));
  EXPECT_EQ(port->BytesWaiting(), 0);
  EXPECT_FALSE(port->Write("x"));
}

TEST(TtyDevice, OneProgramADevice) {
  PtyPair pair;
  std::string error;
  auto port = platform::OpenTty(pair.name, 4800, error);
  ASSERT_TRUE(port) << error;
  EXPECT_FALSE(platform::OpenTty(pair.name, 4800, error));
  EXPECT_NE(error.find("in use by another program"), std::string::npos) << error;
  port->Close();
  port.reset();
  EXPECT_TRUE(platform::OpenTty(pair.name, 4800, error)) << "free again once closed: " << error;
}

TEST(TtyDevice, RefusesWhatIsNoSerialDevice) {
  std::string error;
  EXPECT_FALSE(platform::OpenTty("/dev/vorn-no-such-device", 4800, error));
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
  EXPECT_FALSE(platform::OpenTty("/dev/null", 4800, error));
  EXPECT_NE(error.find("not a serial device"), std::string::npos) << error;
  PtyPair pair;
  EXPECT_FALSE(platform::OpenTty(pair.name, 1234, error));
  EXPECT_NE(error.find("speed"), std::string::npos) << error;
}

using vorntest::Listener;

TEST(TcpDevice, CarriesBytesBothWaysAndFailsWhenThePeerCloses) {
  Listener listener;
  std::string error;
  auto port = platform::OpenTcp(listener.Address(), error);
  ASSERT_TRUE(port) << error;
  int peer = listener.Accept();
  ASSERT_GE(peer, 0);
  EXPECT_EQ(port->Describe(), "tcp:" + listener.Address());
  EXPECT_TRUE(port->Write("\x03\x03\x03"));
  EXPECT_EQ(ReadFd(peer, 3), "\x03\x03\x03");
  ASSERT_EQ(::write(peer, "Q3A>APVORN:x\r", 13), 13);
  EXPECT_EQ(ReadPort(*port, 13), "Q3A>APVORN:x\r");
  EXPECT_EQ(port->SetDtr(true), LineControl::Unsupported);
  ::close(peer);
  EXPECT_TRUE(FailsWithin(*port));
  // Writing to a closed connection must not raise SIGPIPE.
  EXPECT_FALSE(port->Write("after"));
}

TEST(TcpDevice, WritingToAPeerThatWentAwayFailsQuietly) {
  Listener listener;
  std::string error;
  auto port = platform::OpenTcp(listener.Address(), error);
  ASSERT_TRUE(port) << error;
  ::close(listener.Accept());
  bool ok = true;
  for (int i = 0; i < 50 && ok; ++i) {
    ok = port->Write("UN VORR30\r");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE(ok);
  EXPECT_TRUE(port->Failed());
}

// A listener whose accept queue is full never answers a connect: the port says it is
// connecting at once instead of waiting, and fails when its time-out has passed.
TEST(TcpDevice, APeerThatNeverAnswersIsWaitedForFromOutside) {
  Listener listener;
  std::vector<int> fillers;
  for (int i = 0; i < 4; ++i) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(listener.Port()));
    ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    fillers.push_back(fd);
  }
  std::string error;
  auto port = platform::OpenTcp(listener.Address(), error);
  ASSERT_TRUE(port) << error;
  EXPECT_TRUE(port->Connecting());
  EXPECT_FALSE(port->Failed());
  EXPECT_EQ(port->WaitHandle(), -1);
  EXPECT_TRUE(port->Write("early"));  // kept for the connect
  EXPECT_EQ(port->BytesWaiting(), 0);
  while (port->Connecting()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(port->Failed());
  for (int fd : fillers) ::close(fd);
}

TEST(TcpDevice, RefusedAndMalformedAddresses) {
  int free_port;
  {
    Listener listener;
    free_port = listener.Port();
  }  // closed: nobody listens there now
  std::string error;
  EXPECT_FALSE(platform::OpenTcp("127.0.0.1:" + std::to_string(free_port), error));
  EXPECT_NE(error.find("refused"), std::string::npos) << error;
  for (const char* bad : {"", "localhost", ":8001", "localhost:"}) {
    EXPECT_FALSE(platform::OpenTcp(bad, error)) << bad;
    EXPECT_FALSE(error.empty());
  }
}

TEST(PtyDevice, AnotherProgramCanComeAndGo) {
  std::string error;
  auto port = platform::OpenPty(error);
  ASSERT_TRUE(port) << error;
  std::string name = port->Describe();
  ASSERT_EQ(name.rfind("/dev/pts/", 0), 0u) << name;
  // What the program writes before the device is there waits for it.
  EXPECT_TRUE(port->Write("\x03\x03\x03MYCALL N0CALL\r"));
  for (int round = 0; round < 2; ++round) {
    int device = ::open(name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(device, 0);
    if (round == 0) {
      EXPECT_EQ(ReadFd(device, 17), "\x03\x03\x03MYCALL N0CALL\r");
    }
    ASSERT_EQ(::write(device, "cmd:", 4), 4);
    EXPECT_EQ(ReadPort(*port, 4), "cmd:");  // raw: not echoed back, not held for a line end
    ::close(device);
    // The device went away; the port stays usable for the next one.
    EXPECT_EQ(port->BytesWaiting(), 0);
    EXPECT_FALSE(port->Failed());
  }
}

TEST(DeviceNames, ChooseTheKindOfDevice) {
  vorntest::TestProgram t;
  std::string error;
  auto sim = platform::OpenDevice(t.platform(), "sim", 4800, error);
  ASSERT_TRUE(sim);
  EXPECT_EQ(sim->Describe(), "sim");
  EXPECT_TRUE(platform::OpenDevice(t.platform(), "SIM:SYSTEM\\TRAFFIC.SIM", 4800, error));
  EXPECT_FALSE(platform::OpenDevice(t.platform(), "tcp:127.0.0.1:1", 4800, error));
  EXPECT_FALSE(platform::OpenDevice(t.platform(), "none", 4800, error));
  EXPECT_FALSE(platform::OpenDevice(t.platform(), "/dev/vorn-absent", 4800, error));
}

}  // namespace
