// The galleries' shared command line (see gallery_args.hpp).
#include "gallery_args.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace testsupport {

// Checks a gallery's arguments and hands back its folder, or ends the process, so a caller that
// gets a result can write there at once. The optional argument is only counted here; its value is
// left to the caller.
std::string GalleryFolder(int argc, char** argv, const char* name, const char* what, const char* optional) {
    auto usage = [&](std::FILE* to) {
        std::fprintf(to, "Usage: %s OUTPUT_FOLDER%s%s\n%s\nThe folder is created if missing; PNG files are written into it.\n",
                     name, *optional ? " " : "", optional, what);
    };
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        usage(stdout);
        std::exit(0);
    }
    const int most = *optional ? 3 : 2;
    // A leading dash is refused so that a mistyped option does not become a folder name.
    if (argc < 2 || argc > most || argv[1][0] == '\0' || argv[1][0] == '-') {
        usage(stderr);
        std::exit(2);
    }
    std::error_code ec;
    std::filesystem::create_directories(argv[1], ec);
    // Also asks for a directory, so a plain file at that path is refused.
    if (ec || !std::filesystem::is_directory(argv[1])) {
        std::fprintf(stderr, "%s: cannot make the folder %s: %s\n", name, argv[1], ec.message().c_str());
        std::exit(2);
    }
    return argv[1];
}

}  // namespace testsupport
