/*
 * Registers the destroy call by name in Awake, so Start can schedule it.
 */
#include "game/ui/DestroyMe.h"

#include "engine/scene/World.h"

void DestroyMe::Awake() {
    RegisterMethod("DestroyThis", [this] { DestroyThis(); });
}

void DestroyMe::Start() {
    Invoke("DestroyThis", _Time);
}

void DestroyMe::DestroyThis() {
    world().Destroy(gameObject());
}
