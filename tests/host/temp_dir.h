// A scratch directory under /tmp, removed with everything in it at the end.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace qm::test {

class TempDir {
 public:
  // mkdtemp replaces the X's in place, so the array must be writable and afterwards holds the real
  // path.
  TempDir() {
    char pattern[] = "/tmp/qm_host_XXXXXX";
    path_ = ::mkdtemp(pattern) ? pattern : "";
  }
  // The error_code overload keeps a failed removal from throwing out of the destructor, which
  // would end the program.
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // Two owners of one path would remove it while the other still used it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(*this / name, std::ios::binary) << bytes;
  }
  std::string Get(const std::string& name) const {
    std::ifstream in(*this / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::string path_;
};

}  // namespace qm::test
