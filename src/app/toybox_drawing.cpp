/*
 * Draws the chosen toy box picture untinted, its corner truncated to whole pixels.
 */
#include "app/toybox.h"

void drawToybox(const ToyboxFrame& shown) {
    DrawTexture(shown.picture, static_cast<int>(shown.corner.x), static_cast<int>(shown.corner.y), WHITE);
}
