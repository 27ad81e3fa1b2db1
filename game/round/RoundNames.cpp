/*
 * Turns the round's enum values into fixed text, such as the grade name that GetCurrMeterType
 * logs. The results are string literals, so callers never free them.
 */
#include "game/round/GameManager.h"

const char* GamePlayStateName(GameManager::GamePlayState state) {
    using S = GameManager::GamePlayState;
    // There is no default case, so compilers that check switches over enums can warn when a new
    // state has no name here.
    switch (state) {
        case S::START:
            return "START";
        case S::METERTAP:
            return "METERTAP";
        case S::BallCOME:
            return "BallCOME";
        case S::BALLHIT:
            return "BALLHIT";
        case S::BALLDISTANCEUI:
            return "BALLDISTANCEUI";
        case S::RESULTUI:
            return "RESULTUI";
        case S::LEVEL_UPGRADE:
            return "LEVEL_UPGRADE";
        case S::ONBOARDING_UI:
            return "ONBOARDING_UI";
        case S::ONBOARDING:
            return "ONBOARDING";
    }
    // Reached only by a value that matches no case, such as one cast from an arbitrary integer.
    return "?";
}

const char* MetertapTypeName(MetertapType type) {
    switch (type) {
        case MetertapType::PERFECT:
            return "PERFECT";
        case MetertapType::YELLOW:
            return "YELLOW";
        case MetertapType::GREEN:
            return "GREEN";
    }
    return "?";
}

const char* TextTypeName(TextType type) {
    switch (type) {
        case TextType::None:
            return "None";
        case TextType::WhatAShot:
            return "WhatAShot";
        case TextType::Nice:
            return "Nice";
        case TextType::Good:
            return "Good";
        case TextType::AlmostThere:
            return "AlmostThere";
    }
    return "?";
}
