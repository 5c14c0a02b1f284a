#pragma once

struct PathNetwork;
struct PixelBox;
struct View;

// The network over the scene: a yellow line for every run, then a green dot on every node.
void drawPathNetwork(const PathNetwork& network, const View& view);

// What drawPathNetwork draws into the box, and no more than it needs: only the lines and dots that
// reach into it. The caller clips to the box.
void drawPathNetworkWithin(const PathNetwork& network, const View& view, const PixelBox& box);
