#pragma once
// Which feedback word a tap earned; None shows no word.
#include <cstdint>

enum class TextType : int32_t { None = 0, WhatAShot = 1, Nice = 2, Good = 3, AlmostThere = 4 };
