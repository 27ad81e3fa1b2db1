#pragma once
// A cell of the endless ground, by its integer coordinates along X and Z.

struct Grid {
    int x = 0;
    int z = 0;

    friend bool operator==(const Grid& a, const Grid& b) { return a.x == b.x && a.z == b.z; }
};

// How far the loaded neighbourhood reaches from its centre cell: towards +Z, -Z, -X and +X.
struct ChunkCount {
    int forward = 0;
    int backward = 0;
    int left = 0;
    int right = 0;
};
