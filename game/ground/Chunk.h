#pragma once
// One piece of the endless ground. It watches the observer (the camera's ground marker) and says so
// once when the observer walks into its rectangle; the streamer makes that cell the new centre.
#include "engine/core/Event.h"
#include "engine/scene/World.h"

class Chunk : public engine::Component {
  public:
    // Setting of the template: the kind used for cell (0, 0) at every rebuild.
    bool isFirstChunk = false;

    // The observer entered chunk (x, z).
    static inline engine::Event<int, int> OnInsideRegion;
    // Leaving a chunk; nothing raises it.
    static inline engine::Event<int, int> OnOutsideRegion;

    // The observer; found on the first frame (the camera rig's ground marker) unless set before.
    engine::Ref<engine::GameObject> player;

    void Start() override;
    void FixedUpdate() override;

    // Gives the chunk its cell; the first chunk of a rebuild starts as holding the observer.
    void InitChunk(bool isFirstLoadedChunk, int x, int z);
    bool IsInsideRegion() const { return _insideRegion; }
    int x() const { return _x; }
    int z() const { return _z; }
    bool initialised() const { return _init; }

    // Whether `point` lies in the rectangle of half-widths CHUNKSIZE / 2 (truncated) around
    // `centre`, edges included.
    static bool Contains(const engine::Vector3& centre, const engine::Vector3& point);

  private:
    // The chunk's rectangle (Contains' bounds around its world position), kept until it or its
    // parent moves or the cell size changes (chunks move only when the streamer places them), since
    // every chunk looks every physics step.
    void Recentre(const engine::Transform& t);
    float minX_ = 0.0f, maxX_ = 0.0f, minZ_ = 0.0f, maxZ_ = 0.0f;
    int sizeX_ = 0, sizeZ_ = 0;
    const engine::Transform* centreParent_ = nullptr;
    unsigned centreVersion_ = 0;
    unsigned centreParentVersion_ = 0;
    bool centreKnown_ = false;

    bool _insideRegion = false;
    bool _init = false;
    int _x = 0;
    int _z = 0;
};
