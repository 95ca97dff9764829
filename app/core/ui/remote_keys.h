#pragma once

// The key groups of a remote control (and of a keyboard standing in for
// one), shared by every TV screen so they all answer the same keys.

namespace quorvinel {

// Select, Enter and Return (the keypad's Enter carries the same code),
// Space, and the media play and play/pause keys.
bool isRemoteSelectKey(int key);
// Escape and the Back key (remotes and browsers send the same code).
bool isBackKey(int key);
// The four arrows.
bool isArrowKey(int key);

}  // namespace quorvinel
