/*
 * Polls the switch each frame and resets it after erasing.
 */
#include "game/toolkit/DeleterPlayerPrefs.h"

#include "engine/persist/PlayerPrefs.h"

void DeleterPlayerPrefs::Update() {
    if (!deletePrefs) return;
    engine::PlayerPrefs::DeleteAll();
    deletePrefs = false;
}
