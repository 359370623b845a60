/*
 * Maps DOS-style paths onto host directories and reads, writes, lists and removes files there,
 * with failures reported as FileStatus values. File operations first pass their path through
 * Locate, which picks the base directory and matches names without regard to case. Whole-file
 * writes go to a temporary file that then replaces the target, while appending writes straight
 * into the file. List finds its directory the same way and filters the entries with WildcardMatch.
 */
#include "core/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "core/text.h"

namespace core {

namespace fs = std::filesystem;

namespace {

// Refusing "." and ".." means a path cannot climb out of its base directory by name. The backslash
// is not tested because Locate has already split there. Reading the bytes as unsigned lets
// characters above 127 through instead of counting them as control codes.
bool AcceptableComponent(std::string_view part) {
  if (part.empty() || part == "." || part == "..") return false;
  for (unsigned char c : part)
    if (c < 32 || c == '/' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
        c == '>' || c == '|' || c == 127)
      return false;
  return true;
}

// The entry of dir whose name equals part without regard to case; part itself if none.
fs::path MatchEntry(const fs::path& dir, const std::string& part) {
  std::error_code ec;
  // The exact spelling wins when a directory holds names that differ only in case. Otherwise the
  // first match in directory order is taken.
  if (fs::exists(dir / part, ec)) return dir / part;
  std::string want = UCase(part);
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (UCase(it->path().filename().string()) == want) return it->path();
  return dir / part;
}

// Why a write failed, in the error numbers the handler knows.
FileStatus WriteFailure(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR: return FileStatus::PathNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return FileStatus::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS: return FileStatus::ReadOnly;
    case ENAMETOOLONG:
    case EINVAL: return FileStatus::BadName;
    default: return FileStatus::DeviceIo;
  }
}

// Makes a rename in dir last through a power cut.
void SyncDirectory(const fs::path& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The bytes go to a temporary file beside the target, since a rename cannot cross file systems.
// Until the rename the old file stays whole, and a failure before it removes the temporary file
// and leaves the target alone.
FileStatus WriteAtomically(const fs::path& target, std::string_view bytes) {
  // A temporary name of this call's own: two programs (or two saves) writing the same file
  // never write into one temporary file.
  std::string temp = target.string() + ".XXXXXX.tmp~";
  constexpr int kSuffix = 5;  // ".tmp~"
  // The suffix length tells mkostemps where the six X's end. It creates the file for its owner
  // alone, hence the mode set afterwards.
  int fd = ::mkostemps(temp.data(), kSuffix, O_CLOEXEC);
  if (fd < 0) return WriteFailure(errno);
  ::fchmod(fd, 0644);
  // The error number arrives as a value, because close and unlink may overwrite errno before it is
  // translated.
  auto fail = [&](int err) {
    ::close(fd);
    ::unlink(temp.c_str());
    return WriteFailure(err);
  };
  const char* data = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing without an error counts as a full disk; retrying could loop
    // forever. A partial write just moves on to the rest.
    if (n <= 0) return fail(n < 0 ? errno : ENOSPC);
    data += n, left -= static_cast<size_t>(n);
  }
  // The data must be on disk before the rename makes it the file.
  if (::fsync(fd) != 0) return fail(errno);
  // The `fail` helper is not used here, since the descriptor must not be closed a second time.
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    return WriteFailure(err);
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    return WriteFailure(err);
  }
  SyncDirectory(target.parent_path());
  return FileStatus::Ok;
}

// The last line gets its CR LF too, so later appends start on a fresh line. An empty list gives an
// empty text.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace

Files::Files(fs::path program_dir) : program_dir_(std::move(program_dir)) {}

void Files::MapDrive(char letter, fs::path host_dir) {
  // Letters are stored in upper case, as Locate looks them up. Mapping a letter again replaces its
  // directory.
  drives_[static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))] =
      std::move(host_dir);
}

// "C:\MAPS\A.MAP" starts at the directory of drive C; without a letter the program directory is
// the base, with or without a leading backslash. Ok means that the directories on the way exist,
// not that the last name does, so a new file can be written there.
FileStatus Files::Locate(std::string_view dos_path, fs::path& host) const {
  std::string path(dos_path);
  std::replace(path.begin(), path.end(), '/', '\\');
  fs::path base = program_dir_;
  if (path.size() >= 2 && path[1] == ':') {
    auto letter = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
    auto drive = drives_.find(letter);
    if (drive == drives_.end()) return FileStatus::PathNotFound;
    base = drive->second;
    path = path.substr(2);
  }
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('\\', start);
    if (end == std::string::npos) end = path.size();
    std::string part = Trim(path.substr(start, end - start));
    // Empty pieces from leading, doubled or trailing backslashes are dropped.
    if (!part.empty()) parts.push_back(part);
    start = end + 1;
  }
  if (parts.empty()) return FileStatus::BadName;
  // Every part is checked before the disk is looked at, and `host` stays unset when one is
  // refused.
  for (const auto& part : parts)
    if (!AcceptableComponent(part)) return FileStatus::BadName;
  // Past a missing directory the names are taken as written; the path still tells where
  // the file would be.
  fs::path at = base;
  bool missing_dir = false;
  for (size_t i = 0; i < parts.size(); ++i) {
    at = missing_dir ? at / parts[i] : MatchEntry(at, parts[i]);
    std::error_code ec;
    if (i + 1 < parts.size() && !missing_dir && !fs::is_directory(at, ec)) missing_dir = true;
  }
  host = at;
  return missing_dir ? FileStatus::PathNotFound : FileStatus::Ok;
}

std::optional<fs::path> Files::Resolve(std::string_view dos_path) const {
  fs::path host;
  auto status = Locate(dos_path, host);
  // PathNotFound still gives a path when a directory is missing, but for an unmapped drive `host`
  // was never set; the empty test catches that.
  if (status == FileStatus::BadName || host.empty()) return std::nullopt;
  return host;
}

bool Files::Exists(std::string_view dos_path) const {
  fs::path host;
  std::error_code ec;
  return Locate(dos_path, host) == FileStatus::Ok && fs::is_regular_file(host, ec);
}

FileStatus Files::ReadBytes(std::string_view dos_path, std::string& bytes) const {
  fs::path host;
  if (auto status = Locate(dos_path, host); status != FileStatus::Ok) return status;
  std::error_code ec;
  // Keeps directories and devices from being opened as files.
  if (!fs::is_regular_file(host, ec)) return FileStatus::NotFound;
  std::ifstream in(host, std::ios::binary);
  if (!in) return FileStatus::NotFound;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return in.bad() ? FileStatus::DeviceIo : FileStatus::Ok;
}

// Accepts LF and CR LF endings and stops at the DOS end mark or at the line and byte limits. A
// file cut by a limit still returns Ok with the lines read so far.
FileStatus Files::ReadLines(std::string_view dos_path, std::vector<std::string>& lines) const {
  lines.clear();
  fs::path host;
  if (auto status = Locate(dos_path, host); status != FileStatus::Ok) return status;
  std::error_code ec;
  if (!fs::is_regular_file(host, ec)) return FileStatus::NotFound;
  std::ifstream in(host, std::ios::binary);
  if (!in) return FileStatus::NotFound;
  // Read in pieces, so that a huge file never sits in memory whole.
  std::string line;
  size_t kept = 0;
  bool cut = false;
  bool done = false;
  bool eof_mark = false;
  auto finish_line = [&] {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    kept += line.size();
    lines.push_back(std::move(line));
    line.clear();
    cut = false;
    // Tested only when a line is finished, so the kept text may pass kMaxFileBytes by part of one
    // line.
    done = lines.size() >= kMaxFileLines || kept >= kMaxFileBytes;
  };
  std::string chunk(1 << 16, '\0');
  while (!done && in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    auto got = static_cast<size_t>(in.gcount());
    for (size_t i = 0; i < got && !done; ++i) {
      char c = chunk[i];
      if (c == '\n') {
        finish_line();
      } else if (c == 26) {  // DOS end-of-file mark
        // Recorded apart from `done`, so that text before the mark is still kept as a last line
        // below.
        eof_mark = done = true;
      } else if (line.size() < kMaxLineLength) {
        line += c;
      } else if (!cut) {
        cut = true;  // the rest of an over-long line is dropped
      }
    }
    if (got == 0) break;
  }
  if (in.bad()) return FileStatus::DeviceIo;
  if (!done || eof_mark) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A file that ends in a newline leaves nothing here, so no extra empty line is added.
    if (!line.empty()) lines.push_back(std::move(line));
  }
  return FileStatus::Ok;
}

FileStatus Files::WriteBytes(std::string_view dos_path, std::string_view bytes) {
  fs::path host;
  if (auto status = Locate(dos_path, host); status != FileStatus::Ok) return status;
  return WriteAtomically(host, bytes);
}

FileStatus Files::WriteLines(std::string_view dos_path, const std::vector<std::string>& lines) {
  return WriteBytes(dos_path, JoinLines(lines));
}

FileStatus Files::AppendLines(std::string_view dos_path, const std::vector<std::string>& lines) {
  fs::path host;
  if (auto status = Locate(dos_path, host); status != FileStatus::Ok) return status;
  // O_APPEND puts the text at the end even if another program has lengthened the file meanwhile. A
  // missing file is created.
  int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return WriteFailure(errno);
  std::string text = JoinLines(lines);
  ssize_t n = ::write(fd, text.data(), text.size());
  // A short write sets no error number and is reported as a full disk.
  int err = n < 0 ? errno : ENOSPC;
  bool ok = n == static_cast<ssize_t>(text.size());
  // An error from close counts only when the write succeeded, so the first failure is the one
  // reported.
  if (::close(fd) != 0 && ok) ok = false, err = errno;
  return ok ? FileStatus::Ok : WriteFailure(err);
}

FileStatus Files::Remove(std::string_view dos_path) {
  fs::path host;
  if (auto status = Locate(dos_path, host); status != FileStatus::Ok) return status;
  std::error_code ec;
  // A missing file and one that cannot be removed both come back as NotFound.
  return fs::remove(host, ec) ? FileStatus::Ok : FileStatus::NotFound;
}

FileStatus Files::MakeDirectory(std::string_view dos_path) {
  fs::path host;
  if (auto status = Locate(dos_path, host); status != FileStatus::Ok) return status;
  std::error_code ec;
  fs::create_directory(host, ec);
  // Judged by what exists afterwards, so a directory that was already there is a success. Only the
  // last level is made.
  return fs::is_directory(host, ec) ? FileStatus::Ok : FileStatus::PathNotFound;
}

std::vector<std::string> Files::List(std::string_view dos_pattern) const {
  std::string pattern(dos_pattern);
  std::replace(pattern.begin(), pattern.end(), '/', '\\');
  // "MAPS\*.MAP" splits into directory "MAPS" and pattern "*.MAP". Wildcards work in the last part
  // only, as Locate refuses them in directory names.
  auto slash = pattern.rfind('\\');
  std::string dir = slash == std::string::npos ? "" : pattern.substr(0, slash);
  std::string name = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  fs::path host = program_dir_;
  if (!dir.empty() && Locate(dir, host) != FileStatus::Ok) return {};
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(host, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && WildcardMatch(name, it->path().filename().string()))
      names.push_back(it->path().filename().string());
  // Directory order is arbitrary on the host; sorting in upper case gives a steady list that
  // ignores case.
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return UCase(a) < UCase(b); });
  return names;
}

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  // "*.*" matches names without a dot too, as it does on DOS.
  if (pattern == "*.*" || pattern == "*") return true;
  // `star` is the last asterisk met and `mark` the place in the name up to which it has swallowed
  // characters.
  size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  auto same = [](char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) ==
           std::toupper(static_cast<unsigned char>(b));
  };
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
      ++p, ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++, mark = n;
    } else if (star != std::string_view::npos) {
      // On a mismatch the last asterisk takes one more character and matching resumes behind it.
      // With "*.MAP" and "A.B.MAP" the first dot fits but 'B' is not 'M', so the asterisk grows
      // until it covers "A.B".
      p = star + 1, n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Whatever is left besides asterisks needs a character: "A?" does not match "A", while "A*"
  // does.
  return p == pattern.size();
}

}  // namespace core
