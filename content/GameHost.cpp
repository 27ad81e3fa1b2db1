// The game's host for the runners. Until the game's scenes exist it boots an empty world.
#include "app/GameHost.h"

namespace {

class SixerHost : public app::GameHost {
public:
    bool Boot(engine::World&, const app::Options&, std::string&) override { return true; }
};

}  // namespace

namespace app {
std::unique_ptr<GameHost> MakeGameHost() { return std::make_unique<SixerHost>(); }
}  // namespace app
