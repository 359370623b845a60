/*
 * Tells a program directory by the folders in it, works out where the user's own and the installed
 * one lie, and copies one tree into another without replacing files.
 */
#include "platform/program_dir.h"

#include <cctype>
#include <cstdlib>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The program reads its paths without regard to case, so "Maps" serves as "MAPS".
bool HasFolder(const fs::path& dir, const std::string& name) {
  // `name` must come in upper case, as only the entry's name is folded. An unreadable directory
  // sets `ec`, which skips the loop and gives false.
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (Upper(it->path().filename().string()) == name && it->is_directory(ec)) return true;
  return false;
}

}  // namespace

bool IsProgramDir(const fs::path& dir) {
  for (const char* name : {"SYSTEM", "MAPS", "MAPLISTS"})
    if (!HasFolder(dir, name)) return false;
  return true;
}

fs::path UserProgramDir() {
  // A relative XDG_DATA_HOME is passed over, as the XDG rules ask, and HOME is tried.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
    return fs::path(xdg) / "vorn";
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".local" / "share" / "vorn";
  return {};
}

fs::path TemplateDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // A binary at /opt/x/bin/vorn leads to /opt/x/share/vorn.
    fs::path beside = exe.parent_path().parent_path() / "share" / "vorn";
    if (IsProgramDir(beside)) return beside;
  }
#ifdef VORN_INSTALL_DATADIR
  if (IsProgramDir(VORN_INSTALL_DATADIR)) return VORN_INSTALL_DATADIR;
#endif
  return {};
}

bool CopyTemplate(const fs::path& from, const fs::path& dir, std::string& error) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    error = "cannot make " + dir.string() + ": " + ec.message();
    return false;
  }
  // A folder is visited before its contents, so a file's target folder is already made when the
  // file is copied.
  for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
    fs::path target = dir / fs::relative(it->path(), from, ec);
    if (it->is_directory(ec)) {
      fs::create_directories(target, ec);
    } else if (!fs::exists(target, ec)) {
      fs::copy_file(it->path(), target, ec);
    }
    if (ec) break;
    // The template is read-only; the station's own copy must take its saves.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                    ec);
    // Without the execute bit the owner could not create files inside the new folder, so it is
    // added before the entries below are copied.
    if (it->is_directory())
      fs::permissions(target, fs::perms::owner_exec, fs::perm_options::add, ec);
    if (ec) break;
  }
  // This also catches an error of the iterator itself, which ends the loop. Whatever was copied
  // before it stays.
  if (ec) {
    error = "cannot copy " + from.string() + " to " + dir.string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace platform
