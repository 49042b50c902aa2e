// Shared helpers for the platform tests: a scratch folder that cleans itself up, and small file helpers.
#pragma once
#include <string>
#include <vector>

namespace qvtest {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::string ReadText(const std::string& path);  // empty if missing
void WriteText(const std::string& path, const std::string& text);
std::vector<std::string> ListDir(const std::string& dir);  // file names, sorted

// The folder every test's data dir points at (set up once for the whole binary).
const std::string& TestDataDir();

}  // namespace qvtest
