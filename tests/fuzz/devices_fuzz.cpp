// Feeds arbitrary SYSTEM\DEVICES.SYS files to the device table and asks it what every port,
// the printer and every drive letter stand for (nothing is opened).

#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  vornfuzz::WriteInput("SYSTEM/DEVICES.SYS", input);
  platform::HeadlessPlatform platform(vornfuzz::ProgramDir(),
                                      std::make_unique<platform::ManualClock>());
  for (const char* name : {"COM1", "COM2", "COM3", "COM4", "LPT1", "com1", "LPT2"}) {
    std::string device = platform.DeviceFor(name);
    for (char c : device)
      if (static_cast<unsigned char>(c) < 32)
        vornfuzz::Fault("a control character in a device", input);
  }
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    std::string path = std::string(1, letter) + ":\\BAKS\\BACKUP.BK";
    (void)platform.Disk().Resolve(path);
    (void)platform.Disk().Exists(path);
  }
  return 0;
}
