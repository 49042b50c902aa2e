// The galleries' command line: `NAME OUTPUT_FOLDER [OPTIONAL]` (the folder created if missing), or `--help`.
#pragma once
#include <optional>
#include <string>

namespace testsupport {

// The output folder, created. On --help prints the usage and exits 0; on a missing or extra argument or a
// folder that cannot be made, prints the usage (or the reason) on stderr and exits 2.
// `optional` names one optional argument after the folder (e.g. "[SEED]"); empty: none allowed.
std::string GalleryFolder(int argc, char** argv, const char* name, const char* what, const char* optional = "");

}  // namespace testsupport
