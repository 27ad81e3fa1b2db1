// The game's host for the runners. Until the game's scenes exist it boots an empty world.
#include "app/GameHost.h"

#include "content/data/DesignData.h"

namespace {

class SixerHost : public app::GameHost {
public:
    bool Boot(engine::World&, const app::Options& options, std::string& error) override {
        // A broken design file stops the game here rather than on an empty row mid-round.
        designData_ = LoadDesignData(options.contentDir, error);
        return designData_ != nullptr;
    }

private:
    std::shared_ptr<GameDataScriptable> designData_;
};

}  // namespace

namespace app {
std::unique_ptr<GameHost> MakeGameHost() { return std::make_unique<SixerHost>(); }
}  // namespace app
