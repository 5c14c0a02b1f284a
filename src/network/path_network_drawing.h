#pragma once

struct PathNetwork;
struct View;

// The network over the scene: a yellow line for every run, then a green dot on every node.
void drawPathNetwork(const PathNetwork& network, const View& view);
