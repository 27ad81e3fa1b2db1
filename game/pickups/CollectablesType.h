#pragma once
// What a pickup pays into the wallet.
#include <cstdint>

enum class CollectablesType : int32_t { DIAMOND = 0, COIN = 1 };
