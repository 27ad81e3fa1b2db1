/*
 * Dresses the character for an id by restoring the cached colours, switching props and then
 * applying that id's own colours. The cache is one flat list matched by position, so the renderers
 * and their material counts must keep the order they had in Awake.
 */
#include "game/round/PlayerCutomization.h"

#include <algorithm>

#include "engine/core/Log.h"

void PlayerCutomization::Awake() {
    CacheAllColor();
}

void PlayerCutomization::CacheAllColor() {
    _defaultColoeList.clear();
    for (const engine::Ref<engine::Renderer>& r : _allMateraiList) {
        if (!r) continue;
        for (const engine::Material& m : r->materials) _defaultColoeList.push_back(m.color);
    }
}

void PlayerCutomization::AssignDefaultColor() {
    size_t i = 0;
    for (const engine::Ref<engine::Renderer>& r : _allMateraiList) {
        if (!r) continue;
        for (engine::Material& m : r->materials) {
            // Stops when the cache runs out, so materials beyond it keep their current colour.
            if (i >= _defaultColoeList.size()) return;
            m.color = _defaultColoeList[i++];
        }
    }
}

void PlayerCutomization::UpdateCharacter(int32_t myId_) {
    // Comes first so that the previous character's colours do not linger; an unknown id therefore
    // still resets colours but leaves the props as they were.
    AssignDefaultColor();
    const auto found = std::find_if(characterInfoContainerList.begin(), characterInfoContainerList.end(),
                                    [&](const CharacterInfoContainer& c) { return c.myId == myId_; });
    if (found == characterInfoContainerList.end()) {
        engine::Debug::LogError("Plz Fill cahracter Data For id :- " + std::to_string(myId_));
        return;
    }
    for (const engine::Ref<engine::GameObject>& part : _allPropList) {
        if (!part) continue;
        const bool wanted = std::find(found->requireObjectList.begin(), found->requireObjectList.end(),
                                      part) != found->requireObjectList.end();
        part->SetActive(wanted);
    }
    for (const CharactermaterialColorHolder& holder : found->charactermaterialColorHolderList) {
        if (!holder.render) continue;
        auto& materials = holder.render->materials;
        // An index outside the renderer's materials is skipped without a message.
        if (holder.materiaid >= 0 && static_cast<size_t>(holder.materiaid) < materials.size())
            materials[static_cast<size_t>(holder.materiaid)].color = holder.color;
    }
}
