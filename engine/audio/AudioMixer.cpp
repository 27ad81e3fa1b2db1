/*
 * Turns a tree of groups into linear gains, worked out afresh from the current time on each query.
 * A group's decibels come from its override when a parameter set one, else from the glide between
 * fromDb_ and the target snapshot, and the gains are multiplied up to the master, group 0. fromDb_
 * and each snapshot's volumes hold one entry per group, so adding a group extends them too.
 * Handles share ownership of the mixer and name groups and snapshots by index, which stays valid
 * because neither is removed or reordered.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/World.h"

namespace engine {

namespace {
double Now() {
    const World* w = World::Current();
    return w ? w->time().unscaledTime : 0.0;
}
}  // namespace

float DecibelsToGain(float db) {
    // The negated comparison also turns NaN into silence. Above the floor, -20 dB gives 10^-1 =
    // 0.1 and 0 dB gives 1.
    if (!(db > kSilentDb)) return 0.0f;
    return std::pow(10.0f, db / 20.0f);
}

const std::string& AudioMixerGroup::name() const {
    static const std::string none;
    return mixer_ ? mixer_->GroupName(index_) : none;
}

float AudioMixerGroup::gain() const {
    return mixer_ ? mixer_->GroupGain(index_) : 1.0f;
}

const std::string& AudioMixerSnapshot::name() const {
    static const std::string none;
    return mixer_ ? mixer_->SnapshotName(index_) : none;
}

void AudioMixerSnapshot::TransitionTo(float seconds) const {
    if (mixer_) mixer_->TransitionToSnapshot(*this, seconds);
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
    groups_.push_back({"Master"});
    snapshots_.push_back({"Snapshot", {0.0f}});
    fromDb_.push_back(0.0f);
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
    return std::make_shared<AudioMixer>(std::move(name));
}

AudioMixerGroup AudioMixer::AddGroup(std::string name, const AudioMixerGroup& parent) {
    // An empty handle or one from another mixer falls back to the master. The parent's index is
    // below the new group's, so the walk in GroupGain always ends.
    const int p = parent.mixer_.get() == this ? parent.index_ : 0;
    groups_.push_back({std::move(name), p});
    for (Snapshot& s : snapshots_) s.volumesDb.push_back(0.0f);
    fromDb_.push_back(0.0f);
    return {shared_from_this(), static_cast<int>(groups_.size()) - 1};
}

AudioMixerGroup AudioMixer::FindGroup(std::string_view name) {
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == name) return {shared_from_this(), static_cast<int>(i)};
    return {};
}

const AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) const {
    for (const Parameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

bool AudioMixer::ExposeVolume(std::string parameter, const AudioMixerGroup& group) {
    // Two parameters may name the same group. They then share its one override, and the last
    // SetFloat wins.
    if (group.mixer_.get() != this || FindParameter(parameter)) return false;
    parameters_.push_back({std::move(parameter), group.index_});
    return true;
}

bool AudioMixer::SetFloat(std::string_view parameter, float db) {
    const Parameter* p = FindParameter(parameter);
    if (!p) return false;
    Group& g = groups_[static_cast<size_t>(p->group)];
    g.overridden = true;
    g.overrideDb = db;
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& db) const {
    const Parameter* p = FindParameter(parameter);
    if (!p) return false;
    db = GroupVolumeDb(p->group);
    return true;
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
    const Parameter* p = FindParameter(parameter);
    if (!p) return false;
    groups_[static_cast<size_t>(p->group)].overridden = false;
    return true;
}

AudioMixerSnapshot AudioMixer::AddSnapshot(std::string name,
                                           const std::vector<std::pair<std::string, float>>& volumesDb) {
    Snapshot s{std::move(name), std::vector<float>(groups_.size(), 0.0f)};
    // Names that match no group are skipped, groups sharing a name all get the volume, and a later
    // pair for the same name replaces an earlier one.
    for (const auto& [group, db] : volumesDb)
        for (size_t i = 0; i < groups_.size(); ++i)
            if (groups_[i].name == group) s.volumesDb[i] = db;
    snapshots_.push_back(std::move(s));
    return {shared_from_this(), static_cast<int>(snapshots_.size()) - 1};
}

AudioMixerSnapshot AudioMixer::FindSnapshot(std::string_view name) {
    for (size_t i = 0; i < snapshots_.size(); ++i)
        if (snapshots_[i].name == name) return {shared_from_this(), static_cast<int>(i)};
    return {};
}

void AudioMixer::TransitionToSnapshot(const AudioMixerSnapshot& snapshot, float seconds) {
    if (snapshot.mixer_.get() != this) return;
    const double now = Now();
    // Must run before target_ and the start time change, so that a transition begun halfway
    // through another starts from the volumes reached by then. Overrides do not enter into it, as
    // SnapshotDb ignores them.
    for (size_t i = 0; i < groups_.size(); ++i) fromDb_[i] = SnapshotDb(static_cast<int>(i), now);
    target_ = snapshot.index_;
    transitionStart_ = now;
    transitionSeconds_ = std::max(0.0f, seconds);
}

float AudioMixer::SnapshotDb(int group, double now) const {
    const float to = snapshots_[static_cast<size_t>(target_)].volumesDb[static_cast<size_t>(group)];
    // A zero length jumps straight to the target and keeps the division below from dividing by
    // zero.
    if (transitionSeconds_ <= 0.0) return to;
    // The blend is linear in decibels: going from 0 to -20 dB over 0.5 s, at 0.25 s t is 0.5 and
    // the result -10 dB.
    const double t = std::clamp((now - transitionStart_) / transitionSeconds_, 0.0, 1.0);
    const float from = fromDb_[static_cast<size_t>(group)];
    return from + (to - from) * static_cast<float>(t);
}

float AudioMixer::GroupVolumeDb(int group) const {
    const Group& g = groups_[static_cast<size_t>(group)];
    return g.overridden ? g.overrideDb : SnapshotDb(group, Now());
}

float AudioMixer::GroupGain(int group) const {
    float gain = 1.0f;
    // Stops after the master, whose parent is -1. A group at -20 dB under a master at -20 dB gets
    // 0.1 * 0.1 = 0.01, and one silent ancestor makes the result 0.
    for (int g = group; g >= 0; g = groups_[static_cast<size_t>(g)].parent)
        gain *= DecibelsToGain(GroupVolumeDb(g));
    return gain;
}

}  // namespace engine
