/*
 * Sends a clip to the listeners registered for this record type through QVNEventManager.
 */
#pragma once
// A sound-effect event on the studio's bus.
#include <memory>

#include "game/toolkit/QVNEvents.h"

namespace engine {
class AudioClip;
}

namespace Quorvane::Tools {

struct QVNSfxEvent {
    std::shared_ptr<const engine::AudioClip> ClipToPlay;

    static inline QVNSfxEvent* e = nullptr;

    static void Trigger(std::shared_ptr<const engine::AudioClip> clipToPlay) {
        // The record is static, so e stays valid after the call and the last clip is held until
        // the next Trigger.
        static QVNSfxEvent shared;
        e = &shared;
        e->ClipToPlay = std::move(clipToPlay);
        QVNEventManager::TriggerEvent<QVNSfxEvent>(*e);
    }
};

}  // namespace Quorvane::Tools
