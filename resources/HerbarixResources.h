#pragma once

// Registers the images compiled into the program (":/icons/…"). A static library's resources
// are not registered on their own; call this once before the first image is loaded. Calling it
// again does nothing.
void initHerbarixResources();
