// quorvanta-save: look at and write the game's save file from the command line.
//   quorvanta-save show FILE    prints the profile record as one JSON object
//                               exit 0; 1 if the file is unreadable, not a valid stream or an unusable record;
//                               2 if it is a valid stream without a profile record at its root
//   quorvanta-save write FILE   reads such a JSON object from stdin and writes FILE (atomically); exit 0 or 1
#include <CLI/CLI.hpp>
#include <iostream>
#include <iterator>
#include <string>

#include "game_data_json.hpp"
#include "host/platform/file.hpp"
#include "profile/save_codec.hpp"

namespace {

constexpr const char* kTool = "quorvanta-save";

int Show(const std::string& path) {
    auto file = host::platform::ReadFile(path);
    if (file.status == host::platform::ReadResult::Status::Missing) {
        std::cerr << kTool << ": " << path << ": no such file\n";
        return 1;
    }
    if (file.status != host::platform::ReadResult::Status::Ok) {
        std::cerr << kTool << ": " << path << ": cannot read: " << file.error << "\n";
        return 1;
    }
    auto result = game::save::DecodeGameData(file.bytes);
    switch (result.status) {
        case game::save::DecodeStatus::Ok:
            std::cout << game::save::GameDataToJson(*result.data).dump() << "\n";
            return 0;
        case game::save::DecodeStatus::NotGameData:
            std::cerr << kTool << ": " << path << ": no profile record: " << result.error << "\n";
            return 2;
        case game::save::DecodeStatus::Malformed:
            std::cerr << kTool << ": " << path << ": not a valid save stream: " << result.error << "\n";
            return 1;
        case game::save::DecodeStatus::Invalid:
            std::cerr << kTool << ": " << path << ": unusable profile record: " << result.error << "\n";
            return 1;
    }
    return 1;
}

int Write(const std::string& path) {
    std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    auto json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) {
        std::cerr << kTool << ": standard input is not JSON\n";
        return 1;
    }
    std::string error;
    auto data = game::save::GameDataFromJson(json, &error);
    if (!data) {
        std::cerr << kTool << ": bad profile JSON: " << error << "\n";
        return 1;
    }
    if (auto why = game::save::ValidateGameData(*data)) {
        std::cerr << kTool << ": unusable profile record: " << *why << "\n";
        return 1;
    }
    auto bytes = game::save::EncodeGameData(*data);
    if (!host::platform::WriteFileAtomic(path, bytes, &error)) {
        std::cerr << kTool << ": " << path << ": " << error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Shows and writes Quorvanta save files"};
    app.require_subcommand(1);
    std::string showPath, writePath;
    auto* show = app.add_subcommand("show", "Print the save file's profile record as JSON");
    show->add_option("FILE", showPath, "Save file")->required();
    auto* write = app.add_subcommand("write", "Write a save file from a JSON profile record on stdin");
    write->add_option("FILE", writePath, "Save file")->required();
    CLI11_PARSE(app, argc, argv);
    if (*show) return Show(showPath);
    return Write(writePath);
}
