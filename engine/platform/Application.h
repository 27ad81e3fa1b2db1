#pragma once
// What the game may ask of the machine it runs on: where its files live, which version is
// installed, and whether a network is there.
#include <string>

namespace engine {

// How the machine reaches the internet, as phones report it.
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

namespace Application {

// The folder that survives restarts and updates: saves, preferences, analytics. Set once by the
// program at start (the --data-dir folder, already created). Empty until then: files are then kept
// in memory only, which is what most tests want.
const std::string& persistentDataPath();
void SetPersistentDataPath(std::string path);
// Called by SetPersistentDataPath before the folder changes to another: the save writer
// (engine/persist) sets it, to finish in the old folder the writes it was handed.
void SetBeforeDataPathChange(void (*hook)());

// The folder the game's content is read from (design data, fonts). Set once by the program at
// start; until then the source tree's content (in the browser: /content, packed with the page).
const std::string& contentPath();
void SetContentPath(std::string path);

// `persistentDataPath()` joined with a file name by one separator; empty when there is no folder.
std::string DataFilePath(const std::string& fileName);

// Whether the program runs in a browser page (it then has its canvas for a display); false natively
// and under node.
bool inBrowserPage();

// Says that a file in the data folder was written. In the browser the folder lives in memory and
// this asks the page to store it (IndexedDB) soon; elsewhere the disk already has it.
void PersistentDataWritten();

// The installed build's version code: major * 10000 + minor * 100 + patch.
int versionCode();

// Asked of the network interfaces on every call: any interface that is up, not loopback and has an
// address counts as a local area network. A desktop has no carrier network.
NetworkReachability internetReachability();

}  // namespace Application

}  // namespace engine
