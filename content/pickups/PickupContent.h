#pragma once
// The coin, diamond and trampoline templates, and the spawner that lays them along each shot.
#include <string_view>

#include "engine/scene/Template.h"
#include "engine/scene/World.h"

class DiamondSpwaner;

const engine::Template& CoinTemplate();
const engine::Template& DiamondTemplate();
// Trampolines by rarity: "Trampoline", "BigTrampoline", "SuperTrampoline".
const engine::Template& TrampolineTemplate();
const engine::Template& BigTrampolineTemplate();
const engine::Template& SuperTrampolineTemplate();

// The design data names booster templates; an unknown name gives an empty template.
engine::Template FindPickupTemplate(std::string_view name);

DiamondSpwaner* BuildDiamondSpwaner(engine::World& world, engine::Transform* parent = nullptr);
