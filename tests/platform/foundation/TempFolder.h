#pragma once
// A fresh folder for one test, removed afterwards; ScopedDataRoot also makes
// it the data root of the settings in force and restores them at the end.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/Settings.h"

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zavo-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

  // Writes `bytes` to the relative path, making its folders.
  std::string write(const std::string& relative, const std::string& bytes) const {
    const std::string full = *this / relative;
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    std::ofstream(full, std::ios::binary) << bytes;
    return full;
  }
  static void write_to(const std::string& full, const std::string& bytes) {
    std::ofstream(full, std::ios::binary | std::ios::trunc) << bytes;
  }
  static std::string read(const std::string& full) {
    std::ifstream in(full, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::string path_;
};

class ScopedDataRoot : public TempFolder {
 public:
  ScopedDataRoot() : saved_(Settings::shared()) {
    Settings s = saved_;
    s.dataRoot = path();
    Settings::set(s);
    NSUserDefaults::resetStandardUserDefaults();
  }
  ~ScopedDataRoot() {
    NSUserDefaults::resetStandardUserDefaults();
    Settings::set(saved_);
  }

 private:
  Settings saved_;
};
