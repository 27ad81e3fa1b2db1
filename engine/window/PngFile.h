#pragma once
// PNG files through libpng: screenshots out, test pictures in.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// `rgba` holds width * height pixels of four bytes, rows from the top. False with a message that
// names the file when it cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error);
// Reads any PNG as 8-bit RGBA, rows from the top.
bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba,
             std::string& error);

}  // namespace engine
