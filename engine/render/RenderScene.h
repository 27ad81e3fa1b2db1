#pragma once
// The world's list of what there is to draw: enabled cameras, renderers and lights register here
// themselves, so drawing a frame walks short lists instead of the whole object tree.
#include <vector>

#include "engine/scene/World.h"

namespace engine {

class Camera;
class Renderer;
class Light;

class RenderScene : public Service {
  public:
    explicit RenderScene(World&) {}

    // In the order they were enabled.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Renderer*>& renderers() const { return renderers_; }
    const std::vector<Light*>& lights() const { return lights_; }

    void Add(Camera* c) { cameras_.push_back(c); }
    void Add(Renderer* r) { renderers_.push_back(r); }
    void Add(Light* l) { lights_.push_back(l); }
    void Remove(Camera* c) { Erase(cameras_, c); }
    void Remove(Renderer* r) { Erase(renderers_, r); }
    void Remove(Light* l) { Erase(lights_, l); }

  private:
    template <typename T>
    static void Erase(std::vector<T*>& list, T* item) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == item) {
                list.erase(list.begin() + static_cast<long>(i));
                return;
            }
    }

    std::vector<Camera*> cameras_;
    std::vector<Renderer*> renderers_;
    std::vector<Light*> lights_;
};

}  // namespace engine
