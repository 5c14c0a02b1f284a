#pragma once

#include <string>

#include "app/editing/status_message.h"
#include "app/files/town_document.h"

// What the status line says of the town's files: a success names the file, a failure says why (the
// exact texts "World saved!", "World loaded!", "Failed to save!" and "Failed to load!" keep their line,
// the name or the reason going to the second).

// Ctrl+S: "World saved!" over the file's path, or "Failed to save!" over why.
StatusNote saveNote(const FileOutcome& outcome, const std::string& path);
// Ctrl+L (and, with other texts, Ctrl+R): the line for done or failed, over the file's path, where it
// is damaged ("world.json is damaged at line 7: loaded what could be read"), or why it was not read
// ("Not a town file: world.json (no "tiles" or "buildings")").
StatusNote loadNote(const FileOutcome& outcome, const std::string& path, const char* done, const char* failed);
// An open: "Opened harbour.json" (over where the unsaved town was kept, if it was), "Not a town file:
// package.json (no "tiles" or "buildings")", or "Failed to open harbour.json!" over why.
StatusNote openNote(const FileOutcome& outcome, const std::string& path);
// Save As: "Saved as harbour.json", or "Failed to save!" over why.
StatusNote saveAsNote(const FileOutcome& outcome, const std::string& path);
// Ctrl+E: "Picture saved: town.png", or "Failed to save picture!" over why.
StatusNote pictureNote(bool saved, const std::string& path, const std::string& problem);
// Ctrl+T: "Map saved: town.tmj" over where it went, or "Failed to save map!" over why.
StatusNote mapNote(bool saved, const std::string& path, const std::string& problem);

// Left Control + G: "Moving picture saved: town.gif" over the file's path, or "Failed to save moving
// picture!" over why.
StatusNote movieNote(bool saved, const std::string& path, const std::string& problem);

// The name of the file at path, as the status line gives it.
std::string fileNameOf(const std::string& path);
