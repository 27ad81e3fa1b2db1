// Until the engine's persistence lands the store keeps nothing: every start is a first start.
#include "game/data/SaveGameSystem.h"

std::string SaveGameSystem::GetSavePath(const std::string& name) { return name + ".sav"; }

bool SaveGameSystem::SaveGame(const UserModel&, const std::string&) { return true; }

std::optional<UserModel> SaveGameSystem::LoadGame(const std::string&, std::string* reason) {
    if (reason) *reason = "no file";
    return std::nullopt;
}

bool SaveGameSystem::DoesSaveGameExist(const std::string&) { return false; }

bool SaveGameSystem::DeleteSaveGame(const std::string&) { return true; }

bool SaveGameSystem::SetAsideSaveGame(const std::string&, std::string&) { return false; }
