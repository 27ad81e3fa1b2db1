#pragma once
// A mixer: a tree of groups whose volumes (in decibels) scale the players routed into them, named
// parameters that scripts set, and snapshots of the group volumes with timed transitions.
//
//   auto mixer = AudioMixer::Create("Master");                 // has the group "Master"
//   AudioMixerGroup sfx = mixer->AddGroup("SFX");             // under Master
//   mixer->ExposeVolume("MasterVol", mixer->master());
//   AudioMixerSnapshot paused = mixer->AddSnapshot("Paused", {{"SFX", -20.0f}});
//   source->outputAudioMixerGroup = sfx;
//   mixer->SetFloat("MasterVol", -80.0f);                      // silence everything
//   paused.TransitionTo(0.5f);                                 // glide there over half a second
//
// A parameter that was set overrides the snapshots for its group until ClearFloat. Transitions run
// in unscaled time (sound goes on while the game is slowed or paused). -80 dB and below is silence.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class AudioMixer;

inline constexpr float kSilentDb = -80.0f;
float DecibelsToGain(float db);

// A group of a mixer (a small handle; empty when default-made).
class AudioMixerGroup {
  public:
    AudioMixerGroup() = default;
    bool valid() const { return mixer_ != nullptr; }
    explicit operator bool() const { return valid(); }
    const std::string& name() const;
    AudioMixer* audioMixer() const { return mixer_.get(); }
    // Linear gain now: this group's volume times its parents'. 1 for an empty handle.
    float gain() const;
    bool operator==(const AudioMixerGroup& o) const { return mixer_ == o.mixer_ && index_ == o.index_; }

  private:
    friend class AudioMixer;
    AudioMixerGroup(std::shared_ptr<AudioMixer> m, int index) : mixer_(std::move(m)), index_(index) {}
    std::shared_ptr<AudioMixer> mixer_;
    int index_ = -1;
};

// A stored set of group volumes.
class AudioMixerSnapshot {
  public:
    AudioMixerSnapshot() = default;
    bool valid() const { return mixer_ != nullptr; }
    explicit operator bool() const { return valid(); }
    const std::string& name() const;
    AudioMixer* audioMixer() const { return mixer_.get(); }
    // Glides the mixer's groups from where they are now to this snapshot over `seconds`.
    void TransitionTo(float seconds) const;
    bool operator==(const AudioMixerSnapshot& o) const { return mixer_ == o.mixer_ && index_ == o.index_; }

  private:
    friend class AudioMixer;
    AudioMixerSnapshot(std::shared_ptr<AudioMixer> m, int index) : mixer_(std::move(m)), index_(index) {}
    std::shared_ptr<AudioMixer> mixer_;
    int index_ = -1;
};

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
  public:
    // A mixer with the group "Master" and the snapshot "Snapshot" (every group at 0 dB), which is
    // where it starts.
    static std::shared_ptr<AudioMixer> Create(std::string name);

    const std::string& name() const { return name_; }
    AudioMixerGroup master() { return {shared_from_this(), 0}; }
    // A new group under `parent` (the master when empty), at 0 dB in every snapshot.
    AudioMixerGroup AddGroup(std::string name, const AudioMixerGroup& parent = {});
    // The first group with this name; empty when none.
    AudioMixerGroup FindGroup(std::string_view name);

    // Names the volume of `group` as a parameter. False when the name is taken or the group is not
    // of this mixer.
    bool ExposeVolume(std::string parameter, const AudioMixerGroup& group);
    // Sets a parameter in decibels; false for an unknown name.
    bool SetFloat(std::string_view parameter, float db);
    // The parameter's value now: what was set, else what the snapshots give. False for an unknown name.
    bool GetFloat(std::string_view parameter, float& db) const;
    // Hands the parameter back to the snapshots.
    bool ClearFloat(std::string_view parameter);

    // A snapshot: the named groups at their volumes, every other group at 0 dB.
    AudioMixerSnapshot AddSnapshot(std::string name,
                                   const std::vector<std::pair<std::string, float>>& volumesDb);
    AudioMixerSnapshot FindSnapshot(std::string_view name);
    void TransitionToSnapshot(const AudioMixerSnapshot& snapshot, float seconds);
    // The snapshot last transitioned to.
    AudioMixerSnapshot currentSnapshot() { return {shared_from_this(), target_}; }

    // A group's volume and its gain (with its parents') at this moment.
    float GroupVolumeDb(int group) const;
    float GroupGain(int group) const;
    const std::string& GroupName(int group) const { return groups_[static_cast<size_t>(group)].name; }
    const std::string& SnapshotName(int snapshot) const {
        return snapshots_[static_cast<size_t>(snapshot)].name;
    }

    explicit AudioMixer(std::string name);

  private:
    struct Group {
        std::string name;
        int parent = -1;
        bool overridden = false;
        float overrideDb = 0.0f;
    };
    struct Snapshot {
        std::string name;
        std::vector<float> volumesDb;  // one per group
    };
    struct Parameter {
        std::string name;
        int group = 0;
    };
    float SnapshotDb(int group, double now) const;
    const Parameter* FindParameter(std::string_view name) const;

    std::string name_;
    std::vector<Group> groups_;
    std::vector<Snapshot> snapshots_;
    std::vector<Parameter> parameters_;
    // The transition under way: from these volumes to snapshot `target_`.
    std::vector<float> fromDb_;
    int target_ = 0;
    double transitionStart_ = 0.0;
    double transitionSeconds_ = 0.0;
};

}  // namespace engine
