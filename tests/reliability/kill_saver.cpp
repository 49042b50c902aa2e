// Saves the profile and the preferences over and over for kill_loop.sh, which kills it at a random moment.
// Save number i writes a record derived from i (coins i, pending list and skin from i) and the preferences
// presentSec=i, timestamp=-i; the number is printed once both are on disk. A start continues after the
// number in the save file it finds, so every round of the loop goes on from the last one.
//   qv_kill_saver DATA_DIR
#include <unistd.h>

#include <cstdio>
#include <string>

#include "host/platform/paths.hpp"
#include "host/platform/prefs.hpp"
#include "profile/game_data_obj.hpp"
#include "profile/save_system.hpp"

namespace {

void Say(const std::string& line) {
    const std::string text = line + "\n";
    if (::write(STDOUT_FILENO, text.data(), text.size()) < 0) _exit(5);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qv_kill_saver DATA_DIR\n");
        return 2;
    }
    namespace pf = host::platform;
    pf::SetDataDirOverride(argv[1]);
    pf::Prefs().Open(pf::DataPath("prefs.txt"));
    game::SaveSystem::LoadOutcome loaded = game::SaveSystem::LoadGameChecked();
    if (loaded.status != game::SaveSystem::LoadStatus::Loaded && loaded.status != game::SaveSystem::LoadStatus::NoFile)
        return 3;
    const int start = loaded.data ? loaded.data->coinNo + 1 : 0;
    Say("start " + std::to_string(start));
    game::GameDataObj p;  // a detached profile: saving needs no scene
    p.characterUnlocked[0] = true;
    for (int i = start;; ++i) {
        p.coinNo = i;
        p.characterSelected = i % 22;
        p.PendingUnlockNo = i % 4;
        p.PendingUnlock.assign(static_cast<std::size_t>(i % 4), 18 + i % 4);
        if (!game::SaveSystem::SaveGame(p)) return 4;
        pf::Prefs().SetInt("presentSec", i);
        pf::Prefs().SetInt("timestamp", -i);
        if (!pf::Prefs().Flush()) return 4;
        Say(std::to_string(i));
    }
}
