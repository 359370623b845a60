#pragma once
// Files of the program directory. Paths are written the DOS way ("SYSTEM\RESTORE.TNC") and
// resolve inside the program directory, component by component and without regard to case;
// a leading back-slash means the program directory itself. A drive letter ("D:\BAKS") reaches
// only a directory that SYSTEM\DEVICES.SYS maps it to. No path can climb out with "..".
//
// Text is written with CR LF and read with or without the CR. Files are outside input, so
// reading is bounded: a line is cut at kMaxLineLength bytes, and a file is read up to
// kMaxFileLines lines or kMaxFileBytes bytes of text, whichever comes first. Every write goes to a
// temporary name and is renamed into place, so a crash or power cut leaves the old file whole.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

inline constexpr size_t kMaxLineLength = 8192;
inline constexpr size_t kMaxFileLines = 100000;
inline constexpr size_t kMaxFileBytes = 16u << 20;

// Results carry the error numbers the error handler knows.
enum class FileStatus {
  Ok = 0,
  DeviceIo = 57,
  NotFound = 53,
  DiskFull = 61,
  BadName = 64,
  ReadOnly = 70,  // permission denied: a read-only disk or folder
  PathNotFound = 76,
};

class Files {
 public:
  explicit Files(std::filesystem::path program_dir);

  // "D" -> a host directory (from SYSTEM\DEVICES.SYS).
  void MapDrive(char letter, std::filesystem::path host_dir);

  // The host path a DOS path names; nullopt when the name is not acceptable (empty, "..",
  // an unmapped drive, characters a DOS name cannot hold). A missing file or directory still
  // resolves; Locate then says PathNotFound for the directory.
  std::optional<std::filesystem::path> Resolve(std::string_view dos_path) const;
  // The same, with the reason it failed.
  FileStatus Locate(std::string_view dos_path, std::filesystem::path& host) const;

  bool Exists(std::string_view dos_path) const;
  FileStatus ReadLines(std::string_view dos_path, std::vector<std::string>& lines) const;
  FileStatus ReadBytes(std::string_view dos_path, std::string& bytes) const;
  FileStatus WriteLines(std::string_view dos_path, const std::vector<std::string>& lines);
  FileStatus WriteBytes(std::string_view dos_path, std::string_view bytes);
  FileStatus AppendLines(std::string_view dos_path, const std::vector<std::string>& lines);
  FileStatus Remove(std::string_view dos_path);
  FileStatus MakeDirectory(std::string_view dos_path);
  // Names (as stored on disk) in a directory that match a DOS wildcard pattern ("MAPS\*.TXT"),
  // sorted without regard to case.
  std::vector<std::string> List(std::string_view dos_pattern) const;

 private:
  std::filesystem::path program_dir_;
  std::map<char, std::filesystem::path> drives_;
};

// True when name matches a DOS wildcard pattern ("*.TXT", "MAP?.*"), ignoring case.
bool WildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace core
