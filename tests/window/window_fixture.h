#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "raylib.h"
#include "support/temp_folder.h"

// Window tests share one real raylib window, opened before the first test and closed after the last.
constexpr int TestWindowWidth = 640;
constexpr int TestWindowHeight = 480;

// Draws one frame (cleared to black first) and returns what it put on the screen, top row first.
// The caller unloads the image.
Image renderFrame(const std::function<void()>& draw);

// The colour of one pixel of a captured frame.
Color pixelAt(const Image& image, int x, int y);

// A test whose working folder is a fresh scratch folder holding resources/raw/, for reading pictures
// from files as the program does.
class ScratchWorkingFolder : public ::testing::Test {
protected:
    void SetUp() override {
        previous = std::filesystem::current_path();
        std::filesystem::create_directories(folder.path() / "resources" / "raw");
        std::filesystem::current_path(folder.path());
    }
    void TearDown() override { std::filesystem::current_path(previous); }

    TempFolder folder;
    std::filesystem::path previous;
};
